#pragma once
// The one seedable generator of the game. Its own algorithm (xoshiro128**)
// and range mapping, so that a seed gives the same run on every platform.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);   // minInclusive if the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value();                  // [0, 1]
    static glm::vec3 InsideUnitSphere();   // uniform in the ball of radius 1
    static std::uint32_t NextU32();
};

}   // namespace engine
