// Writes the menu icon into an icon theme tree, for the install step:
//   splashderby_icons DIR NAME SIZE...
// gives DIR/<SIZE>x<SIZE>/apps/NAME.png for each size and DIR/scalable/apps/NAME.svg.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "content/AppIcon.h"

namespace fs = std::filesystem;

namespace {

// Draws the icon at the requested size rather than scaling a larger one, then packs it row by row
// as RGBA bytes without padding. That is why the stride passed to the PNG writer is size * 4: a 48
// pixel icon has 192 bytes a row and 9216 in all.
bool WriteIcon(const fs::path& file, int size) {
    const engine::PixelCanvas icon = content::DrawAppIcon(size);
    std::vector<unsigned char> rgba;
    rgba.reserve(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const engine::Rgba p = icon.At(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    return stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

// Tests the error code, not the return value: create_directories returns false for a directory
// that already exists, which is no failure here.
bool MakeDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "splashderby_icons: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

}   // namespace

// Exits with 2 for bad arguments and 1 when a directory or file cannot be made. Sizes are taken in
// order, so icons written before a bad size stay on disk.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: splashderby_icons DIR NAME SIZE...\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // Rejects an empty argument and trailing text, as in "48px", where end stops at the p. An
        // overflowing number comes back as the largest or smallest long and fails the range test,
        // which also makes the cast to int lossless.
        if (*argv[i] == '\0' || *end != '\0' || size < 8 || size > 1024) {
            std::fprintf(stderr, "splashderby_icons: %s is not a size from 8 to 1024\n", argv[i]);
            return 2;
        }
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = root / dim / "apps";
        if (!MakeDir(dir)) return 1;
        if (!WriteIcon(dir / (name + ".png"), int(size))) {
            std::fprintf(stderr, "splashderby_icons: cannot write %s\n", (dir / (name + ".png")).c_str());
            return 1;
        }
    }
    const fs::path dir = root / "scalable" / "apps";
    if (!MakeDir(dir)) return 1;
    std::ofstream svg(dir / (name + ".svg"), std::ios::binary);
    svg << content::AppIconSvg();
    svg.close();
    // One test after close covers a failed open, write or final flush, since each leaves the
    // stream in a failed state.
    if (!svg) {
        std::fprintf(stderr, "splashderby_icons: cannot write %s\n", (dir / (name + ".svg")).c_str());
        return 1;
    }
    return 0;
}
