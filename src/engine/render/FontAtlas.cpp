/*
 * Keeps a glyph atlas that grows with the characters texts ask for, and turns UTF-8 text into
 * textured quads measured in ems. Require and Layout add missing characters to the sorted list
 * wanted_ and set dirty_. Build then rasterises the list again and raises version_. A character
 * met for the first time in Layout is drawn as a question mark, so the text has to be laid out
 * again after the next Build to show it.
 */
#include "engine/render/FontAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr std::uint32_t kMaxCodepoint = 0xFFFF;   // the atlas keys glyphs by 16-bit characters
}   // namespace

std::vector<std::string> FontSearchPaths() {
    // A font named on purpose is the one wanted: a wrong name is reported, not papered over.
    if (const char* env = std::getenv("SD_FONT"); env && *env) return {env};
    std::vector<std::string> paths;
#ifdef __EMSCRIPTEN__
    paths.emplace_back(FontAtlas::kPagePath);   // under node the desktop's paths serve
#endif
    for (const char* p : {FontAtlas::kDefaultFontPath, "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                          "/usr/local/share/fonts/wqy-microhei.ttc"})
        paths.emplace_back(p);
    return paths;
}

// The font is chosen once, on the first call: the first path that is a regular file wins. The list
// always has at least one entry, so front() is valid even when no file is found.
FontAtlas& FontAtlas::Shared() {
    static FontAtlas shared([] {
        std::error_code ec;
        const std::vector<std::string> paths = FontSearchPaths();
        for (const std::string& p : paths)
            if (std::filesystem::is_regular_file(p, ec)) return p;
        return paths.front();   // missing: reported when the atlas loads
    }());
    return shared;
}

FontAtlas::FontAtlas(std::string fontPath) : path_(std::move(fontPath)) {
    atlas_ = IM_NEW(ImFontAtlas)();
    // Room around each glyph for the distance field of the 3D text.
    atlas_->TexGlyphPadding = 16;
    atlas_->TexDesiredWidth = 1024;
    std::string basic;
    for (char c = 0x20; c < 0x7F; ++c) basic += c;
    Require(basic);
    Require("\xc2\xa0\xc2\xb7\xc3\x97\xe2\x80\xa6\xe2\x80\x9c\xe2\x80\x9d\xef\xbf\xbd");   // nbsp · × … “ ” and the
                                                                                           // replacement mark
    Load();
}

FontAtlas::~FontAtlas() { IM_DELETE(atlas_); }

void FontAtlas::Load() {
    ImFontConfig cfg;
    cfg.OversampleH = 1;   // the distance field does the smoothing; oversampling would only widen the atlas
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    // The library reads pairs of first and last character ended by a zero, and keeps the pointer
    // instead of copying the array, so the ranges live in a member.
    ranges_ = {0x20, 0x7E, 0};
    std::error_code ec;
    if (std::filesystem::exists(path_, ec))
        font_ = atlas_->AddFontFromFileTTF(path_.c_str(), kTextPixelSize, &cfg, ranges_.data());
    loaded_ = font_ != nullptr;
    if (!loaded_) {
        Log::Error("[FontAtlas] cannot read the font " + path_ + ": install the Debian package " + kFontPackage +
                   " (texts fall back to a small Latin-only face)");
        cfg.SizePixels = 13.f;
        font_ = atlas_->AddFontDefault(&cfg);
    }
    dirty_ = true;
}

void FontAtlas::Require(std::string_view utf8) {
    static thread_local std::vector<std::uint32_t> cps;
    DecodeUtf8(utf8, cps);
    for (std::uint32_t cp : cps) {
        // Control characters, line feeds included, need no glyph; larger codepoints do not fit the
        // 16-bit key.
        if (cp < 0x20 || cp > kMaxCodepoint) continue;
        // Inserting in place keeps wanted_ sorted and free of duplicates, which the run search in
        // Build and the binary search in Layout depend on.
        auto it = std::lower_bound(wanted_.begin(), wanted_.end(), cp);
        if (it != wanted_.end() && *it == cp) continue;
        wanted_.insert(it, cp);
        dirty_ = true;
    }
}

bool FontAtlas::Build() {
    if (!dirty_) return false;
    dirty_ = false;
    if (loaded_) {
        ranges_.clear();
        // Neighbouring codepoints merge into one range: 0x41, 0x42, 0x43, 0x50 become the pairs
        // 0x41-0x43 and 0x50-0x50.
        for (size_t i = 0; i < wanted_.size();) {
            size_t j = i;
            while (j + 1 < wanted_.size() && wanted_[j + 1] == wanted_[j] + 1) ++j;
            ranges_.push_back(std::uint16_t(wanted_[i]));
            ranges_.push_back(std::uint16_t(wanted_[j]));
            i = j + 1;
        }
        // Refilling ranges_ may have moved its storage, so the font's configuration is given the
        // pointer again before the atlas is built.
        ranges_.push_back(0);
        // The font object stays (the UI's context points at it); only its glyphs are redone.
        atlas_->ConfigData[0].GlyphRanges = reinterpret_cast<const ImWchar*>(ranges_.data());
    }
    atlas_->ClearTexData();
    atlas_->Build();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas_->GetTexDataAsRGBA32(&pixels, &w, &h);   // the UI back end uploads this form
    // Glyphs may land elsewhere in the new texture, so quads laid out under an earlier version
    // hold stale texture coordinates.
    ++version_;
    return true;
}

bool FontAtlas::Has(std::uint32_t cp) const {
    // The range test comes before the narrowing cast; with 16-bit keys 0x10041 would otherwise be
    // looked up as 0x41, the letter A.
    if (!font_ || cp > kMaxCodepoint) return false;
    return font_->FindGlyphNoFallback(ImWchar(cp)) != nullptr;
}

// The pixels belong to the atlas: the caller must not free them, nor keep them across a Build.
const std::uint8_t* FontAtlas::alpha(int& width, int& height) const {
    unsigned char* pixels = nullptr;
    atlas_->GetTexDataAsAlpha8(&pixels, &width, &height);
    return pixels;
}

glm::vec2 FontAtlas::Layout(std::string_view utf8, float alignX, float lineSpacing, std::vector<GlyphQuad>& out) {
    out.clear();
    if (!font_ || !atlas_->IsBuilt()) Build();
    static thread_local std::vector<std::uint32_t> cps;
    DecodeUtf8(utf8, cps);
    // Dividing by the size of the face in use gives ems, so the small fallback face yields the
    // same scale of result.
    const float em = font_->FontSize;
    const ImFontGlyph* question = font_->FindGlyph(ImWchar('?'));
    // Lines first, to know their widths for the alignment.
    lineStarts_.clear();
    float widest = 0.f, pen = 0.f;
    std::vector<float>& widths = lineWidths_;
    widths.clear();
    lineStarts_.push_back(0);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            widths.push_back(pen);
            widest = std::max(widest, pen);
            pen = 0.f;
            lineStarts_.push_back(std::uint32_t(i + 1));
            continue;
        }
        // The same choice of glyph as in the second pass, so the measured widths match the quads.
        const ImFontGlyph* g = Has(cps[i]) ? font_->FindGlyphNoFallback(ImWchar(cps[i])) : question;
        if (g) pen += g->AdvanceX;
    }
    // The last line has no line feed to close it; empty text therefore counts as one line of width
    // 0.
    widths.push_back(pen);
    widest = std::max(widest, pen);

    for (size_t line = 0; line < lineStarts_.size(); ++line) {
        // Leaves out the line feed: "ab\ncd" has starts 0 and 3, so its lines cover 0 to 1 and 3
        // to 4.
        const size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 1 : cps.size();
        // With a widest line of 100, a line of 60 and alignX 0.5, the line starts at 20.
        float x = (widest - widths[line]) * alignX;
        const float top = float(line) * em * lineSpacing;
        for (size_t i = lineStarts_[line]; i < end; ++i) {
            const std::uint32_t cp = cps[i];
            const ImFontGlyph* g = nullptr;
            if (Has(cp)) {
                g = font_->FindGlyphNoFallback(ImWchar(cp));
            } else {
                g = question;
                // A character the font lacks stays in wanted_, so it asks for a rebuild once and
                // not at every layout.
                if (cp >= 0x20 && cp <= kMaxCodepoint && !std::binary_search(wanted_.begin(), wanted_.end(), cp)) {
                    wanted_.insert(std::lower_bound(wanted_.begin(), wanted_.end(), cp), cp);
                    dirty_ = true;
                }
            }
            if (!g) continue;
            // Blank glyphs such as the space give no quad but still move the pen.
            if (g->Visible)
                out.push_back({glm::vec2(x + g->X0, top + g->Y0) / em,
                               glm::vec2(x + g->X1, top + g->Y1) / em,
                               {g->U0, g->V0},
                               {g->U1, g->V1}});
            x += g->AdvanceX;
        }
    }
    // The last line counts as a full em whatever the spacing: three lines at 1.2 are 3.4 high.
    const float lines = float(lineStarts_.size());
    return {widest / em, (lines - 1.f) * lineSpacing + 1.f};
}

}   // namespace engine
