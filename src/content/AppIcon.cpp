// The menu icon: drawn big and simple so that at 16 pixels it still reads as
// a red car on sand in blue water.
#include "content/AppIcon.h"

#include <cstdio>

namespace content {
namespace {

using Kind = IconShape::Kind;

IconShape Ellipse(glm::vec2 centre, glm::vec2 radii, Rgba c) { return {Kind::Ellipse, {centre, radii}, 0.f, c}; }
IconShape Disc(glm::vec2 centre, float r, Rgba c) { return Ellipse(centre, {r, r}, c); }
IconShape Box(glm::vec2 min, glm::vec2 max, float radius, Rgba c) { return {Kind::RoundedRect, {min, max}, radius, c}; }
IconShape Outline(std::vector<glm::vec2> pts, Rgba c) { return {Kind::Polygon, std::move(pts), 0.f, c}; }

// The order of the list is the painting order and later shapes cover earlier ones: the glass has
// to follow the cabin, and each hub its tyre, or they would vanish. Sizes are fractions of the
// icon's side, so nothing here depends on pixels.
std::vector<IconShape> Build() {
    const Rgba body = Hex(0xE53935), glass = Hex(0xD6ECFF), tyre = Hex(0x263238), hub = Hex(0xB0BEC5);
    return {
        Disc({0.5f, 0.5f}, 0.48f, Hex(0x1565C0)),                                        // deep water
        Disc({0.5f, 0.52f}, 0.41f, Hex(0x2E9BE8)),                                       // shallows
        Ellipse({0.5f, 0.67f}, {0.37f, 0.15f}, Hex(0xF3D58E)),                           // sand
        Ellipse({0.5f, 0.645f}, {0.29f, 0.095f}, Hex(0x7CB342)),                         // grass
        Ellipse({0.5f, 0.655f}, {0.3f, 0.04f}, Hex(0x1B3A12, 110)),                      // the car's shadow
        Outline({{0.33f, 0.45f}, {0.4f, 0.29f}, {0.61f, 0.29f}, {0.7f, 0.45f}}, body),   // cabin
        Box({0.19f, 0.42f}, {0.81f, 0.61f}, 0.07f, body),
        Outline({{0.37f, 0.44f}, {0.425f, 0.325f}, {0.495f, 0.325f}, {0.495f, 0.44f}}, glass),
        Outline({{0.53f, 0.44f}, {0.53f, 0.325f}, {0.6f, 0.325f}, {0.655f, 0.44f}}, glass),
        Box({0.22f, 0.445f}, {0.78f, 0.48f}, 0.015f, Hex(0xFF7A72)),   // a highlight along the flank
        Disc({0.77f, 0.505f}, 0.028f, Hex(0xFFE082)),                  // headlight
        Disc({0.335f, 0.61f}, 0.085f, tyre),
        Disc({0.665f, 0.61f}, 0.085f, tyre),
        Disc({0.335f, 0.61f}, 0.035f, hub),
        Disc({0.665f, 0.61f}, 0.035f, hub),
        Disc({0.13f, 0.4f}, 0.035f, Hex(0xFFFFFF, 230)),   // a splash
        Disc({0.09f, 0.5f}, 0.025f, Hex(0xFFFFFF, 230)),
        Disc({0.88f, 0.34f}, 0.03f, Hex(0xFFFFFF, 230)),
    };
}

}   // namespace

const std::vector<IconShape>& AppIconShapes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good and the bitmap and the SVG read the same list.
    static const std::vector<IconShape> shapes = Build();
    return shapes;
}

PixelCanvas DrawAppIcon(int size) {
    PixelCanvas c(size, size);
    for (const IconShape& s : AppIconShapes()) {
        // The points go to the canvas as fractions, not pixels. A new kind needs a case here and
        // in AppIconSvg, or its shapes are left out of the picture.
        switch (s.kind) {
        case Kind::Ellipse: c.Ellipse(s.points[0], s.points[1], s.colour); break;
        case Kind::RoundedRect: c.RoundedRect(s.points[0], s.points[1], s.radius, s.colour); break;
        case Kind::Polygon: c.Polygon(s.points, s.colour); break;
        }
    }
    return c;
}

std::string AppIconSvg() {
    constexpr float kScale = 256.f;   // the viewBox is 256 units square
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    char buf[160];
    // num and the fill text share buf, so each result is copied into a string before the next
    // snprintf overwrites it. The copy also lets one expression call num several times in whatever
    // order. 0.5 comes out as 128.00.
    auto num = [&](float v) {
        std::snprintf(buf, sizeof buf, "%.2f", v * kScale);
        return std::string(buf);
    };
    for (const IconShape& s : AppIconShapes()) {
        std::snprintf(buf, sizeof buf, "fill=\"#%02x%02x%02x\"", s.colour.r, s.colour.g, s.colour.b);
        std::string fill = buf;
        // SVG fills are opaque by default, so only see-through shapes need this. The car's shadow,
        // with an alpha of 110, gets 110 / 255 = 0.431.
        if (s.colour.a != 255) {
            std::snprintf(buf, sizeof buf, " fill-opacity=\"%.3f\"", s.colour.a / 255.f);
            fill += buf;
        }
        // Read before the kind is looked at, so every shape must have at least two points,
        // polygons included.
        const glm::vec2 a = s.points[0], b = s.points[1];
        switch (s.kind) {
        case Kind::Ellipse:
            out += "  <ellipse cx=\"" + num(a.x) + "\" cy=\"" + num(a.y) + "\" rx=\"" + num(b.x) + "\" ry=\"" +
                   num(b.y) + "\" " + fill + "/>\n";
            break;
        case Kind::RoundedRect:
            // SVG wants a width and height where the shape holds the opposite corner: the car's
            // body, 0.19 to 0.81 across, becomes x 48.64 and width 158.72. With only rx given, SVG
            // rounds by the same amount vertically.
            out += "  <rect x=\"" + num(a.x) + "\" y=\"" + num(a.y) + "\" width=\"" + num(b.x - a.x) + "\" height=\"" +
                   num(b.y - a.y) + "\" rx=\"" + num(s.radius) + "\" " + fill + "/>\n";
            break;
        case Kind::Polygon: {
            std::string pts;
            for (const glm::vec2& p : s.points) {
                // The space goes before each point but the first, so the list has no stray
                // separator.
                if (!pts.empty()) pts += ' ';
                pts += num(p.x) + "," + num(p.y);
            }
            out += "  <polygon points=\"" + pts + "\" fill-rule=\"evenodd\" " + fill + "/>\n";
            break;
        }
        }
    }
    return out + "</svg>\n";
}

}   // namespace content
