// The single-precision trigonometry of every program of the game, the same on
// every platform. The C libraries disagree in the last bit of sinf, cosf,
// atan2f and the like (the desktop's and the browser's take different
// algorithms), and one bit in one car's heading is enough for a seeded round
// to play out differently. Their double-precision versions agree, and
// rounding those to float gives the nearest float as good as always, so these
// definitions replace the library's: for the game's own code, for the physics
// library (a shared library on the desktop binds to the program's definitions
// first) and for glm.
//
// Linked into every program as objects, not from an archive, so they win
// whether or not the program's own code calls them first.
#include <cmath>

extern "C" {

float sinf(float x) { return float(std::sin(double(x))); }
float cosf(float x) { return float(std::cos(double(x))); }
float tanf(float x) { return float(std::tan(double(x))); }
float asinf(float x) { return float(std::asin(double(x))); }
float acosf(float x) { return float(std::acos(double(x))); }
float atanf(float x) { return float(std::atan(double(x))); }
float atan2f(float y, float x) { return float(std::atan2(double(y), double(x))); }

// Compilers join a sinf and a cosf of one angle into this call.
void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}

}   // extern "C"
