// National flags for the drivers' calling codes: simplified but true to each
// country's colours and main emblem, at 96 x 64 pixels (3 : 2).
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

#include "content/Sprites.h"

namespace content {
namespace {

// One unit is the flag's height on both axes, so equal numbers give true squares and circles. The
// origin is the top left corner and y grows downwards.
constexpr float W = 1.5f;   // canvas width in units (height is 1)

constexpr Rgba kWhite = Hex(0xFFFFFF), kBlack = Hex(0x111111), kRed = Hex(0xD52B1E), kYellow = Hex(0xFCD116);
constexpr Rgba kGreen = Hex(0x009A44), kBlue = Hex(0x0039A6), kNavy = Hex(0x012169), kGold = Hex(0xF6B40E);

// Bands are painted from an opaque ground, each running to the far edge, so
// every seam is one anti-aliased edge over solid colour and no pixel is left
// partly transparent.
void Horizontal(PixelCanvas& c, std::initializer_list<Rgba> colours) {
    // Later bands paint over earlier ones, so the colours are listed from top to bottom. Three
    // colours give rectangles starting at 0, 1/3 and 2/3.
    float h = 1.f / float(colours.size()), y = 0.f;
    for (Rgba col : colours) {
        c.Rect({0.f, y}, {W, 1.f}, col);
        y += h;
    }
}
void Vertical(PixelCanvas& c, std::initializer_list<Rgba> colours) {
    float w = W / float(colours.size()), x = 0.f;
    for (Rgba col : colours) {
        c.Rect({x, 0.f}, {W, 1.f}, col);
        x += w;
    }
}
void Stripes(PixelCanvas& c, int n, Rgba a, Rgba b) {
    // Even stripes take a and odd ones b, so an odd count begins and ends with a: 13 stripes are
    // seven of a and six of b.
    for (int i = 0; i < n; ++i) c.Rect({0.f, i / float(n)}, {W, 1.f}, i % 2 ? b : a);
}
void Sun(PixelCanvas& c, glm::vec2 at, float r, Rgba col) {
    c.Star(at, r, col, 16, 0.6f);
    c.Disc(at, r * 0.55f, col);
}

// The union flag, drawn into the box (x0, y0)-(x1, y1); also the canton of Australia.
void UnionFlag(PixelCanvas& c, glm::vec2 lo, glm::vec2 hi) {
    // The thicknesses are fractions of the box's height, so the design scales with it: the white
    // cross is 0.34 thick on a full flag and 0.17 in a canton half as high.
    float h = hi.y - lo.y;
    c.Rect(lo, hi, kNavy);
    // The painting order matters: white diagonals, the thinner red ones on them, then the upright
    // cross, white before red, which covers the place where the diagonals meet.
    c.Band(lo, hi, h * 0.1f, kWhite);
    c.Band({lo.x, hi.y}, {hi.x, lo.y}, h * 0.1f, kWhite);
    c.Band(lo, hi, h * 0.035f, kRed);
    c.Band({lo.x, hi.y}, {hi.x, lo.y}, h * 0.035f, kRed);
    glm::vec2 mid = (lo + hi) * 0.5f;
    c.Rect({lo.x, mid.y - h * 0.17f}, {hi.x, mid.y + h * 0.17f}, kWhite);
    c.Rect({mid.x - h * 0.17f, lo.y}, {mid.x + h * 0.17f, hi.y}, kWhite);
    c.Rect({lo.x, mid.y - h * 0.1f}, {hi.x, mid.y + h * 0.1f}, kRed);
    c.Rect({mid.x - h * 0.1f, lo.y}, {mid.x + h * 0.1f, hi.y}, kRed);
}

void UnitedStates(PixelCanvas& c) {
    Stripes(c, 13, Hex(0xB22234), kWhite);
    // Seven thirteenths high, so the lower edge falls exactly on the seam below the seventh
    // stripe.
    c.Rect({0.f, 0.f}, {0.6f, 7.f / 13.f}, Hex(0x3C3B6E));
    // Rows hold six and five stars in turn, 28 in all. Odd rows start half a step further right:
    // row 0 begins at x 0.06, row 1 at 0.11.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6 - row % 2; ++col)
            c.Star({0.06f + col * 0.1f + (row % 2) * 0.05f, 0.06f + row * 0.1f}, 0.035f, kWhite);
}

void Greece(PixelCanvas& c) {
    Rgba blue = Hex(0x0D5EAF);
    Stripes(c, 9, blue, kWhite);
    // The canton is a square five stripes high, and the arms of its cross are one stripe thick.
    c.Rect({0.f, 0.f}, {5.f / 9.f, 5.f / 9.f}, blue);
    c.Rect({0.f, 2.f / 9.f}, {5.f / 9.f, 3.f / 9.f}, kWhite);
    c.Rect({2.f / 9.f, 0.f}, {3.f / 9.f, 5.f / 9.f}, kWhite);
}

void Spain(PixelCanvas& c) {
    Rgba red = Hex(0xAA151B);
    c.Fill(red);
    // The middle band is twice as high as the outer ones, which Horizontal cannot do, since its
    // bands are equal.
    c.Rect({0.f, 0.25f}, {W, 0.75f}, Hex(0xF1BF00));
    c.RoundedRect({0.34f, 0.36f}, {0.52f, 0.64f}, 0.05f, red);   // the arms, reduced to a shield
    c.Rect({0.36f, 0.33f}, {0.5f, 0.37f}, Hex(0xC8A400));
}

void Switzerland(PixelCanvas& c) {
    c.Fill(Hex(0xDA291C));
    // Both bars are 0.6 long and 0.2 thick, so the four arms come out equal.
    c.Rect({W / 2 - 0.1f, 0.2f}, {W / 2 + 0.1f, 0.8f}, kWhite);
    c.Rect({W / 2 - 0.3f, 0.4f}, {W / 2 + 0.3f, 0.6f}, kWhite);
}

void Mexico(PixelCanvas& c) {
    Vertical(c, {Hex(0x006847), kWhite, Hex(0xCE1126)});
    c.Ellipse({W / 2, 0.52f}, {0.12f, 0.15f}, Hex(0x8C5A2B));   // the eagle on its cactus
    c.Ellipse({W / 2 - 0.03f, 0.42f}, {0.05f, 0.05f}, Hex(0x5A3A1A));
    c.Rect({W / 2 - 0.12f, 0.66f}, {W / 2 + 0.12f, 0.69f}, Hex(0x2E7D32));
}

void Argentina(PixelCanvas& c) {
    Horizontal(c, {Hex(0x74ACDF), kWhite, Hex(0x74ACDF)});
    Sun(c, {W / 2, 0.5f}, 0.13f, kGold);
}

void Brazil(PixelCanvas& c) {
    c.Fill(Hex(0x009C3B));
    c.Polygon({{W / 2, 0.08f}, {W - 0.1f, 0.5f}, {W / 2, 0.92f}, {0.1f, 0.5f}}, Hex(0xFFDF00));
    c.Disc({W / 2, 0.5f}, 0.25f, Hex(0x002776));
    // Fills the points of the box that pass the test. The white arc is the part of a ring, 0.46 to
    // 0.52 from a centre low on the flag, that also lies within the blue disc. At x 0.7 it covers
    // y 0.33 to 0.39.
    c.Shape(
        {W / 2 - 0.25f, 0.25f}, {W / 2 + 0.25f, 0.75f},
        [](glm::vec2 p) {
            float d = glm::length(p - glm::vec2(W / 2 - 0.05f, 0.85f));
            return glm::length(p - glm::vec2(W / 2, 0.5f)) <= 0.25f && d > 0.46f && d < 0.52f;
        },
        kWhite);
}

void Chile(PixelCanvas& c) {
    Horizontal(c, {kWhite, Hex(0xD52B1E)});
    // A square as high as the white band, so its lower edge meets the red.
    c.Rect({0.f, 0.f}, {0.5f, 0.5f}, Hex(0x0039A6));
    c.Star({0.25f, 0.26f}, 0.13f, kWhite);
}

void Australia(PixelCanvas& c) {
    c.Fill(kNavy);
    // Half the flag's width and half its height, so the small union flag keeps the 3 : 2 shape.
    UnionFlag(c, {0.f, 0.f}, {0.75f, 0.5f});
    c.Star({0.375f, 0.76f}, 0.12f, kWhite, 7, 0.45f);
    c.Star({1.12f, 0.82f}, 0.07f, kWhite, 7, 0.45f);
    c.Star({0.92f, 0.45f}, 0.06f, kWhite, 7, 0.45f);
    c.Star({1.12f, 0.18f}, 0.06f, kWhite, 7, 0.45f);
    c.Star({1.32f, 0.4f}, 0.06f, kWhite, 7, 0.45f);
    // The smallest star has five points, where the others have seven.
    c.Star({1.2f, 0.56f}, 0.035f, kWhite, 5);
}

void Japan(PixelCanvas& c) {
    c.Fill(kWhite);
    c.Disc({W / 2, 0.5f}, 0.3f, Hex(0xBC002D));
}

void SouthKorea(PixelCanvas& c) {
    c.Fill(kWhite);
    glm::vec2 o(W / 2, 0.5f);
    const float r = 0.25f;
    Rgba red = Hex(0xCD2E3A), blue = Hex(0x0047A0);
    // The two commas: the upper half red, the lower blue, each swelling into the other.
    c.Shape(
        o - r, o + r,
        [=](glm::vec2 p) {
            // Within the circle the middle line divides the colours, but two circles of half the
            // radius, centred on that line, are tested first: the left one is all red and the
            // right one has no red. The point (0.625, 0.55) lies below the line, yet it is red
            // because it is only 0.05 from the left centre.
            glm::vec2 d = p - o;
            if (glm::length(d) > r) return false;
            glm::vec2 left(o.x - r / 2, o.y), right(o.x + r / 2, o.y);
            if (glm::length(p - left) <= r / 2) return true;
            if (glm::length(p - right) <= r / 2) return false;
            return d.y < 0.f;
        },
        red);
    c.Shape(
        o - r, o + r,
        [=](glm::vec2 p) {
            // The mirror of the red test, so the two together fill the circle. A change to one
            // must be made in the other, or gaps and overlaps appear. Only the very centre, where
            // the small circles touch, passes both, and blue is painted last there.
            glm::vec2 d = p - o;
            if (glm::length(d) > r) return false;
            glm::vec2 left(o.x - r / 2, o.y), right(o.x + r / 2, o.y);
            if (glm::length(p - right) <= r / 2) return true;
            if (glm::length(p - left) <= r / 2) return false;
            return d.y >= 0.f;
        },
        blue);
    // The four trigrams, three bars each, on the diagonals.
    const glm::vec2 corners[4] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    for (auto k : corners) {
        // The signs in k choose the quadrant and 0.66 leans the direction towards the flag's own
        // diagonal. Normalising makes the distances below true units, and along is the same
        // direction turned a quarter, so the bars lie across the diagonal.
        glm::vec2 dir = glm::normalize(k * glm::vec2(1.f, 0.66f));
        glm::vec2 along(-dir.y, dir.x);
        for (int bar = 0; bar < 3; ++bar) {
            // The bars sit 0.36, 0.415 and 0.47 from the centre, clear of the circle's 0.25, and
            // each is 0.18 long.
            glm::vec2 centre = o + dir * (0.36f + bar * 0.055f);
            c.Band(centre - along * 0.09f, centre + along * 0.09f, 0.018f, kBlack);
        }
    }
}

void China(PixelCanvas& c) {
    c.Fill(Hex(0xEE1C25));
    Rgba y = Hex(0xFFFF00);
    c.Star({0.25f, 0.25f}, 0.15f, y);
    // Points and inner ratio are written out because the angle follows them in the argument list;
    // it tilts the small stars differently.
    c.Star({0.5f, 0.1f}, 0.05f, y, 5, 0.382f, 20.f);
    c.Star({0.6f, 0.2f}, 0.05f, y, 5, 0.382f, 45.f);
    c.Star({0.6f, 0.35f}, 0.05f, y, 5, 0.382f, 0.f);
    c.Star({0.5f, 0.45f}, 0.05f, y, 5, 0.382f, 20.f);
}

void Iran(PixelCanvas& c) {
    Rgba red = Hex(0xDA0000);
    Horizontal(c, {Hex(0x239F40), kWhite, red});
    c.Ring({W / 2, 0.5f}, 0.11f, 0.07f, red);
    // The bar is 0.24 high against the ring's 0.22, so it shows 0.01 beyond the ring above and
    // below.
    c.Rect({W / 2 - 0.015f, 0.38f}, {W / 2 + 0.015f, 0.62f}, red);
    // White dashes of 0.06 with gaps as long, painted on the coloured bands right beside their
    // seams with the white: above the one at 1/3 and below the one at 2/3.
    for (float x = 0.04f; x < W; x += 0.12f) {
        c.Rect({x, 0.3f}, {x + 0.06f, 0.33f}, kWhite);
        c.Rect({x, 0.667f}, {x + 0.06f, 0.7f}, kWhite);
    }
}

void Algeria(PixelCanvas& c) {
    c.Fill(kWhite);
    c.Rect({0.f, 0.f}, {W / 2, 1.f}, Hex(0x006233));
    Rgba red = Hex(0xD21034);
    // The crescent is a disc of radius 0.25 with a smaller one of 0.2 cut out, shifted 0.06 to the
    // right. That leaves 0.11 at the left and an opening at the right, where the cut reaches 1.01
    // and the disc ends at 1.
    c.Shape(
        {0.5f, 0.25f}, {1.f, 0.75f},
        [](glm::vec2 p) {
            return glm::length(p - glm::vec2(0.75f, 0.5f)) <= 0.25f && glm::length(p - glm::vec2(0.81f, 0.5f)) > 0.2f;
        },
        red);
    c.Star({0.86f, 0.5f}, 0.11f, red, 5, 0.382f, -90.f);
}

void Portugal(PixelCanvas& c) {
    c.Fill(Hex(0xDA291C));
    c.Rect({0.f, 0.f}, {0.6f, 1.f}, Hex(0x006600));
    // The ring is centred on the seam at 0.6, so both fields have to be painted before it.
    c.Ring({0.6f, 0.5f}, 0.2f, 0.13f, Hex(0xFFE900));
    c.RoundedRect({0.5f, 0.37f}, {0.7f, 0.64f}, 0.06f, Hex(0xDA291C));
    c.RoundedRect({0.54f, 0.42f}, {0.66f, 0.6f}, 0.04f, kWhite);
    c.Disc({0.6f, 0.51f}, 0.025f, Hex(0x003399));
}

void Croatia(PixelCanvas& c) {
    Rgba red = Hex(0xFF0000);
    Horizontal(c, {red, kWhite, Hex(0x171796)});
    // The chequered shield across the white band.
    const float cell = 0.06f, x0 = W / 2 - 2.5f * cell, y0 = 0.3f;
    // A red ground with a rim of 0.01 round the five by six cells, which run from (0.6, 0.3) to
    // (0.9, 0.66).
    c.RoundedRect({x0 - 0.01f, y0 - 0.01f}, {x0 + 5 * cell + 0.01f, y0 + 6 * cell + 0.01f}, 0.03f, red);
    // Only cells with an odd sum of row and column are painted, 15 of the 30; the ground shows as
    // the red ones, the top left cell among them.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 5; ++col)
            if ((row + col) % 2 == 1)
                c.Rect({x0 + col * cell, y0 + row * cell}, {x0 + (col + 1) * cell, y0 + (row + 1) * cell}, kWhite);
}

void Bosnia(PixelCanvas& c) {
    c.Fill(Hex(0x002395));
    c.Polygon({{0.4f, 0.f}, {1.15f, 0.f}, {1.15f, 1.f}}, Hex(0xFECB00));
    // Each star is 0.1 right of and 0.13 below the last, which keeps the row nearly parallel to
    // the triangle's long side. The last one is centred at (1, 0.93).
    for (int i = 0; i < 8; ++i) c.Star({0.3f + i * 0.1f, 0.02f + i * 0.13f}, 0.05f, kWhite);
}

void Honduras(PixelCanvas& c) {
    Rgba blue = Hex(0x0073CF);
    Horizontal(c, {blue, kWhite, blue});
    // Offsets from the flag's centre, small enough that the five stars stay inside the white band.
    const glm::vec2 at[5] = {{-0.2f, -0.07f}, {-0.2f, 0.07f}, {0.f, 0.f}, {0.2f, -0.07f}, {0.2f, 0.07f}};
    for (auto p : at) c.Star(glm::vec2(W / 2, 0.5f) + p, 0.045f, blue);
}

void Uruguay(PixelCanvas& c) {
    Stripes(c, 9, kWhite, Hex(0x0038A8));
    // Covers the first five stripes and is white like the first of them; the stripe that follows
    // below is blue, so the canton's edge shows.
    c.Rect({0.f, 0.f}, {5.f / 9.f, 5.f / 9.f}, kWhite);
    Sun(c, {2.5f / 9.f, 2.5f / 9.f}, 0.17f, Hex(0xFCD116));
}

void CostaRica(PixelCanvas& c) {
    Rgba blue = Hex(0x002B7F);
    // Each rectangle is painted inside the one before, which gives bands of 1, 1, 2, 1 and 1
    // sixths.
    c.Fill(blue);
    c.Rect({0.f, 1.f / 6.f}, {W, 5.f / 6.f}, kWhite);
    c.Rect({0.f, 2.f / 6.f}, {W, 4.f / 6.f}, Hex(0xCE1126));
}

void Ghana(PixelCanvas& c) {
    Horizontal(c, {Hex(0xCE1126), kYellow, Hex(0x006B3F)});
    // An upright five-pointed star reaches its full radius upwards but only about 0.81 of it
    // downwards. Centred at 0.52 it spans 0.36 to 0.65 and so looks centred.
    c.Star({W / 2, 0.52f}, 0.16f, kBlack);
}

void BurkinaFaso(PixelCanvas& c) {
    Horizontal(c, {Hex(0xEF2B2D), Hex(0x009E49)});
    c.Star({W / 2, 0.52f}, 0.17f, kYellow);
}

void UnitedKingdom(PixelCanvas& c) { UnionFlag(c, {0.f, 0.f}, {W, 1.f}); }

using Painter = void (*)(PixelCanvas&);

// Maps a calling code to the function that paints its flag. Flags of plain bands are lambdas
// without captures, which convert to the Painter pointer; one that captured something would not
// compile here.
const std::map<int, Painter>& Painters() {
    // clang-format off
    static const std::map<int, Painter> m = {
        {1, UnitedStates},
        {7, [](PixelCanvas& c) { Horizontal(c, {kWhite, Hex(0x0039A6), Hex(0xD52B1E)}); }},
        {30, Greece},
        {31, [](PixelCanvas& c) { Horizontal(c, {Hex(0xAE1C28), kWhite, Hex(0x21468B)}); }},
        {32, [](PixelCanvas& c) { Vertical(c, {kBlack, Hex(0xFDDA24), Hex(0xEF3340)}); }},
        {33, [](PixelCanvas& c) { Vertical(c, {Hex(0x0055A4), kWhite, Hex(0xEF4135)}); }},
        {34, Spain},
        {39, [](PixelCanvas& c) { Vertical(c, {Hex(0x009246), kWhite, Hex(0xCE2B37)}); }},
        {41, Switzerland},
        {44, UnitedKingdom},
        {49, [](PixelCanvas& c) { Horizontal(c, {kBlack, Hex(0xDD0000), Hex(0xFFCE00)}); }},
        {52, Mexico},
        {54, Argentina},
        {55, Brazil},
        {56, Chile},
        {61, Australia},
        {81, Japan},
        {82, SouthKorea},
        {86, China},
        {98, Iran},
        {213, Algeria},
        {225, [](PixelCanvas& c) { Vertical(c, {Hex(0xF77F00), kWhite, Hex(0x009E60)}); }},
        {226, BurkinaFaso},
        {233, Ghana},
        {234, [](PixelCanvas& c) { Vertical(c, {Hex(0x008751), kWhite, Hex(0x008751)}); }},
        {351, Portugal},
        {385, Croatia},
        {387, Bosnia},
        {504, Honduras},
        {506, CostaRica},
        {598, Uruguay},
    };
    // clang-format on
    return m;
}

}   // namespace

// Taken from the painters' table on the first call, so a new entry there is listed without a
// change here. The map is sorted, so the codes come in ascending order: 1, 7, 30 and so on.
const std::vector<int>& FlagCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> v;
        for (auto& [code, paint] : Painters()) v.push_back(code);
        return v;
    }();
    return codes;
}

// A code without a painter is no error: the canvas comes back at the usual size with nothing
// painted on it. FlagCodes tells a caller which codes do have a flag.
PixelCanvas DrawFlag(int callingCode) {
    PixelCanvas c(kFlagWidth, kFlagHeight);
    auto it = Painters().find(callingCode);
    if (it != Painters().end()) it->second(c);
    return c;
}

}   // namespace content
