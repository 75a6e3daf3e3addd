#pragma once
// The GL calls and the one line that differs between the two shader
// dialects. The desktop loads OpenGL 3.3 core through libepoxy; the browser
// has WebGL 2, which is OpenGL ES 3.0 (the phone's GL too). Every shader body
// is written once in the common subset and gets its version line from here.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#define SD_GLES 1
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef SD_GLES
// ES has no default float precision in fragment shaders; the shadow sampler needs one too.
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
inline constexpr const char* kImGuiVersion = "#version 300 es";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kImGuiVersion = "#version 330 core";
#endif

}   // namespace engine::gl
