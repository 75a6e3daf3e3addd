#pragma once
// PNG files of what was drawn, for tests and the README's pictures.
#include <string>
#include <vector>

namespace engine {

// Writes RGBA rows (top to bottom) as a PNG; false, with a logged reason, on failure.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);

}   // namespace engine
