/*
 * Produces all random values from one shared four-word state: every call advances it, so the order
 * of calls matters as much as the seed. Seed spreads 64 bits over the state, and the ranges scale
 * what NextU32 returns.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}   // namespace

void Random::Seed(std::uint64_t seed) {
    const std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s[0] = std::uint32_t(a);
    s[1] = std::uint32_t(a >> 32);
    s[2] = std::uint32_t(b);
    s[3] = std::uint32_t(b >> 32);
    // An all-zero state would only ever produce zeros.
    if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits, as hi - lo can overflow an int. For Range(0, 6), a draw of 2147483648
    // gives 6 * 2^31 >> 32 = 3.
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo);
    return int(lo + std::int64_t((std::uint64_t(NextU32()) * span) >> 32));
}

// 24 bits fit a float exactly; the largest, 16777215, gives 1.
float Random::Value() { return float(NextU32() >> 8) / float((1u << 24) - 1); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

glm::vec3 Random::InsideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in volume.
    for (;;) {
        glm::vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}   // namespace engine
