#pragma once
// The game's one font (a TTF with Latin and CJK glyphs, found at run time)
// baked into one small atlas shared by the canvases and the immediate-mode
// windows. Glyphs are baked only for what is shown: Latin, plus every
// character of every text that has been asked for (Require), so the atlas
// stays a few MiB yet holds every glyph the game draws. Sizes are baked in a
// few steps and a text is drawn from the nearest step at or above its size,
// scaled down, which keeps it sharp.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class Font {
public:
    static constexpr const char* kPackage = "fonts-wqy-microhei";

    static Font& Default();   // loads on first use

    bool loaded() const { return !fontData_.empty(); }
    const std::string& error() const { return error_; }   // why the font is missing, naming the package
    const std::filesystem::path& path() const { return path_; }

    void Require(const std::string& utf8);          // makes sure its characters are baked by the next Build
    bool Has(char32_t c) const;                     // baked in the current atlas
    bool Build();                                   // rebuilds when characters were added; true if rebuilt
    unsigned version() const { return version_; }   // changes on each rebuild (the GL side re-uploads)

    ImFontAtlas* atlas() const { return atlas_.get(); }
    ImFont* FontFor(float pixelSize) const;   // the baked step to draw that size from (nullptr unloaded)
    glm::vec2 Measure(const std::string& utf8, float pixelSize, float wrapWidth = 0.f) const;
    glm::ivec2 atlasSize() const;

    static std::vector<std::filesystem::path> SearchPaths();   // engine::FontSearchPaths()

    Font();   // looks in SearchPaths()
    explicit Font(std::vector<std::filesystem::path> searchPaths);
    ~Font();

private:
    void Load(const std::vector<std::filesystem::path>& paths);
    void ReleaseFontData();

    std::filesystem::path path_;
    std::string error_;
    std::vector<unsigned char> fontData_;
    std::unique_ptr<ImFontAtlas> atlas_;
    std::set<char32_t> wanted_, baked_;
    std::vector<float> steps_;
    std::vector<ImFont*> fonts_;
    bool dirty_ = true;
    unsigned version_ = 0;
};

}   // namespace engine
