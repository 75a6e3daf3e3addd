#include "engine/gui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/gui/InputField.h"
#include "engine/render/FontAtlas.h"

namespace engine {

namespace {
// Baked sizes in pixels; larger texts scale the largest step up.
constexpr float kSteps[] = {16.f, 24.f, 36.f, 52.f, 72.f, 100.f};
}   // namespace

Font& Font::Default() {
    static Font font;
    return font;
}

Font::Font() : Font(SearchPaths()) {}

Font::Font(std::vector<std::filesystem::path> searchPaths) : atlas_(std::make_unique<ImFontAtlas>()) {
    steps_.assign(std::begin(kSteps), std::end(kSteps));
    for (char32_t c = 0x20; c < 0x7F; ++c) wanted_.insert(c);   // what a player may type on a Latin keyboard
    wanted_.insert(U'\u2026');                                  // the ellipsis a fitted text ends in when cut
    Load(searchPaths);
}

Font::~Font() { ReleaseFontData(); }

// The atlas frees the font data of every size it owns when it is cleared or
// destroyed; the data is ours (fontData_), shared by all the sizes.
void Font::ReleaseFontData() {
    for (ImFontConfig& cfg : atlas_->ConfigData)
        if (cfg.FontData == fontData_.data()) cfg.FontDataOwnedByAtlas = false;
}

std::vector<std::filesystem::path> Font::SearchPaths() {
    std::vector<std::filesystem::path> paths;
    for (const std::string& p : FontSearchPaths()) paths.emplace_back(p);
    return paths;
}

void Font::Load(const std::vector<std::filesystem::path>& paths) {
    for (const auto& p : paths) {
        // In one read: the font is megabytes, and a window waits for it.
        std::ifstream in(p, std::ios::binary | std::ios::ate);
        if (!in) continue;
        const std::streamoff size = in.tellg();
        if (size <= 0) continue;
        fontData_.resize(size_t(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(fontData_.data()), size)) {
            fontData_.clear();
            continue;
        }
        path_ = p;
        return;
    }
    error_ = "[Font] WenQuanYi Micro Hei not found; install the package " + std::string(kPackage) +
             " (or point SD_FONT at a TTF/TTC file). Texts are measured roughly and not drawn.";
    Log::Error(error_);
}

void Font::Require(const std::string& utf8) {
    // Every painted text passes here each frame: decode into a reused buffer.
    static thread_local std::vector<std::uint32_t> cps;
    DecodeUtf8(std::string_view(utf8), cps);
    for (char32_t c : cps) {
        if (c < 0x20 || c > 0xFFFF) continue;   // the atlas holds the basic plane only
        if (wanted_.insert(c).second) dirty_ = true;
    }
}

bool Font::Has(char32_t c) const { return baked_.count(c) != 0; }

bool Font::Build() {
    if (!loaded()) {
        // Without the font the immediate-mode windows still need some font.
        if (!atlas_->Fonts.empty()) return false;
        atlas_->AddFontDefault();
        atlas_->Build();
        fonts_.assign(1, atlas_->Fonts[0]);
        steps_.assign(1, 13.f);
        ++version_;
        return true;
    }
    if (!dirty_) return false;
    dirty_ = false;
    ReleaseFontData();
    atlas_->Clear();
    fonts_.clear();
    ImVector<ImWchar> ranges;
    for (char32_t c : wanted_) {   // a range pair per character: the set is small
        ranges.push_back(ImWchar(c));
        ranges.push_back(ImWchar(c));
    }
    ranges.push_back(0);
    for (float px : steps_) {
        ImFontConfig cfg;
        // Said to be the atlas's, or it copies the megabytes for every size;
        // taken back before the atlas would free it (ReleaseFontData).
        cfg.FontDataOwnedByAtlas = true;
        cfg.OversampleH = cfg.OversampleV = 1;   // glyphs are drawn at or below their baked size
        cfg.PixelSnapH = true;
        cfg.FontNo = 0;
        fonts_.push_back(atlas_->AddFontFromMemoryTTF(fontData_.data(), int(fontData_.size()), px, &cfg, ranges.Data));
    }
    atlas_->TexDesiredWidth = 2048;
    atlas_->Build();   // copies what it needs from the ranges
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas_->GetTexDataAsAlpha8(&pixels, &w, &h);
    baked_.clear();
    for (char32_t c : wanted_)
        if (fonts_.front()->FindGlyphNoFallback(ImWchar(c))) baked_.insert(c);
    ++version_;
    return true;
}

ImFont* Font::FontFor(float pixelSize) const {
    if (fonts_.empty() || !loaded()) return nullptr;
    for (size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i] >= pixelSize) return fonts_[i];
    return fonts_.back();
}

glm::vec2 Font::Measure(const std::string& utf8, float pixelSize, float wrapWidth) const {
    ImFont* f = FontFor(pixelSize);
    if (!f) return {0.5f * pixelSize * float(DecodeUtf8(utf8).size()), pixelSize};   // no font: a rough guess
    ImVec2 s = f->CalcTextSizeA(pixelSize, 1e9f, wrapWidth, utf8.data(), utf8.data() + utf8.size());
    return {s.x, s.y};
}

glm::ivec2 Font::atlasSize() const { return {atlas_->TexWidth, atlas_->TexHeight}; }

}   // namespace engine
