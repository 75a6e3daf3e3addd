#pragma once
// The game's menu icon, a car on an island in the sea, described once as a
// list of flat shapes so the bitmaps at every size and the scalable picture
// are the same drawing. Shape coordinates are on the unit square, y down.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/Sprites.h"

namespace content {

struct IconShape {
    enum class Kind { Ellipse, RoundedRect, Polygon };
    Kind kind;
    std::vector<glm::vec2> points;   // Ellipse: centre, radii; RoundedRect: min, max; Polygon: outline
    float radius = 0.f;              // RoundedRect's corner radius
    Rgba colour;
};

const std::vector<IconShape>& AppIconShapes();   // back to front
PixelCanvas DrawAppIcon(int size);               // size x size pixels, transparent around the sea
std::string AppIconSvg();                        // a complete SVG document of the same shapes

}   // namespace content
