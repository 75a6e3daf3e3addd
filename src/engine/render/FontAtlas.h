#pragma once
// The font of the 3D text: the game's CJK-capable TrueType face rasterised on
// the CPU, at one size with wide gaps between glyphs, into an immediate-mode
// font atlas that the GL back end turns into a distance field. The atlas holds
// only the characters asked for (the game shows a handful of Chinese strings,
// not the whole script), so it is rebuilt between frames whenever new text
// brings new characters; `version()` tells back ends when to upload again.
// It needs no GL: headless runs lay text out too. (The UI bakes its own sizes
// from the same face, see engine/gui/Font.h.)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Utf8.h"   // DecodeUtf8, which the atlas's users share

struct ImFontAtlas;
struct ImFont;

namespace engine {

// Where the game's font is looked for: $SD_FONT alone when it is set, else the package's places.
// The UI's font and the 3D text's read the same list, so one setting moves both.
std::vector<std::string> FontSearchPaths();

class FontAtlas {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The browser build's page carries the game's own glyphs cut from the same
    // font (scripts/web_font.sh), packed with the module at this path.
    static constexpr const char* kPagePath = "/fonts/wqy-microhei-game.ttf";
    static constexpr const char* kFontPackage = "fonts-wqy-microhei";
    static constexpr float kTextPixelSize = 48.f;   // the size the 3D text is rasterised at

    static FontAtlas& Shared();   // built on first use from the first of FontSearchPaths() that exists

    explicit FontAtlas(std::string fontPath);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool hasFont() const { return loaded_; }   // false: the built-in fallback face is in use
    const std::string& fontPath() const { return path_; }

    // --- glyphs -----------------------------------------------------------------
    void Require(std::string_view utf8);   // characters to have from the next Build on
    bool Build();                          // rebuilds if characters were added; true when the texture changed
    bool Has(std::uint32_t codepoint) const;
    unsigned version() const { return version_; }   // grows with every rebuild

    // --- for back ends ------------------------------------------------------------
    ImFontAtlas* imgui() const { return atlas_; }
    ImFont* font() const { return font_; }
    // One byte of coverage per texel, rows top to bottom; valid until the next Build.
    const std::uint8_t* alpha(int& width, int& height) const;

    // --- layout --------------------------------------------------------------------
    struct GlyphQuad {
        glm::vec2 min, max;   // in line heights, x right, y down from the top of the block
        glm::vec2 uvMin, uvMax;
    };
    // Lays out `utf8` with lines aligned by `alignX` (0 left, 0.5 centre, 1 right);
    // returns the block size in line heights. Characters not in the atlas are
    // drawn as '?' and required for the next build.
    glm::vec2 Layout(std::string_view utf8, float alignX, float lineSpacing, std::vector<GlyphQuad>& out);

private:
    void Load();

    std::string path_;
    ImFontAtlas* atlas_ = nullptr;
    ImFont* font_ = nullptr;
    bool loaded_ = false;
    bool dirty_ = true;
    unsigned version_ = 0;
    std::vector<std::uint32_t> wanted_;       // sorted code points
    std::vector<std::uint16_t> ranges_;       // what the atlas was last built with (pairs, 0-terminated)
    std::vector<std::uint32_t> lineStarts_;   // layout scratch, reused
    std::vector<float> lineWidths_;
};

}   // namespace engine
