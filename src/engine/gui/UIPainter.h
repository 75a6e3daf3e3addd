#pragma once
// Turns the canvases of a world into 2D draw commands (an immediate-mode draw
// list), back to front: each canvas's tree in order, a node before its
// children. No GL here: sprites become texture ids through the resolver that
// the GL back end supplies, so a headless run paints the same lists.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

struct ImDrawList;

namespace engine {

class Font;
class World;

using TextureResolver = std::function<void*(const Sprite&)>;

class UIPainter {
public:
    // Asks the font for every character that the canvases will draw, so it can bake them first.
    static void RequireTexts(World& world, Font& font);
    // displayScale: the frame's units per drawable pixel (window points on a
    // high-density screen; 1 elsewhere).
    static void Paint(World& world, ImDrawList& list, const TextureResolver& textures, float displayScale = 1.f);
};

}   // namespace engine
