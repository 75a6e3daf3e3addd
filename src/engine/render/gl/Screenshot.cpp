/*
 * Refuses a buffer smaller than width x height RGBA pixels, since stb_image_write reads that many
 * bytes unchecked, then writes unpadded rows; either failure is logged and returns false.
 */
#include "engine/render/gl/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("[Screenshot] nothing to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("[Screenshot] cannot write " + path);
        return false;
    }
    return true;
}

}   // namespace engine
