// Index: designs table · body shapes · eyes · decorations · meshes · templates
#include "content/CarModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Visuals.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshBuilder.h"

namespace content {
using engine::Colour;
using engine::MeshBuilder;

namespace {

// Builds low-poly cars from a table of designs and registers two node templates for each, one for
// the round and one for the garage. A design picks a shell shape, an eye style and a set of
// decoration flags. The shell is built first because it returns the Profile that places the
// canopy, eyes and decorations. The finished meshes go into a static cache indexed by design, so
// both templates of a car share one set. Car space has y up, the nose towards -z and the wheels
// resting on y = 0.
enum class Shape { Bubble, Boxy, Wedge, Tall, Flat, Round };
enum class Eyes { Round, Big, Sleepy, Robot, Angry, Lashes };
// One bit per decoration, so a design can combine them with |. The enum is unscoped with an
// unsigned base, which lets the result go into Design::extras without a cast.
enum Extra : unsigned {
    kNone = 0,
    kSpoiler = 1 << 0,
    kHorns = 1 << 1,
    kCatEars = 1 << 2,
    kCrown = 1 << 3,
    kAntenna = 1 << 4,
    kBunnyEars = 1 << 5,
    kFin = 1 << 6,
    kPropeller = 1 << 7,
    kUnicorn = 1 << 8,
    kMohawk = 1 << 9,
    kFlower = 1 << 10,
    kWings = 1 << 11,
    kGem = 1 << 12,
    kBearEars = 1 << 13,
    kStripe = 1 << 14,
    kSpots = 1 << 15,
    kBigSpoiler = 1 << 16,
    kSideFins = 1 << 17,
};

// The table fills this struct by position, so a field that is added or moved here must be added or
// moved in every row too.
struct Design {
    std::uint32_t body, accent, bumper, trim;   // trim colours the decorations
    Shape shape;
    Eyes eyes;
    unsigned extras;
};

// Cars 1-12 are also the in-round models; every design differs in colours,
// shape and details.
constexpr std::array<Design, kCarDesignCount> kDesigns = {{
    {0xFF4B4B, 0xFFD93D, 0x3A3A48, 0xFFFFFF, Shape::Bubble, Eyes::Round, kNone},                  // 1 cherry
    {0x3D8BFF, 0xFFFFFF, 0x24324F, 0xFF5A5A, Shape::Boxy, Eyes::Big, kSpoiler | kStripe},         // 2 racer
    {0xFFC928, 0xFF8A00, 0x5A3A10, 0xFFE066, Shape::Round, Eyes::Lashes, kCrown},                 // 3 little king
    {0xFF8FC8, 0xFFFFFF, 0x7A3660, 0xFF5FA8, Shape::Bubble, Eyes::Lashes, kCatEars},              // 4 kitty
    {0x5BD65B, 0xC6F56B, 0x2C5A2C, 0xFFF3A0, Shape::Tall, Eyes::Round, kHorns | kSpots},          // 5 dino
    {0xFF9A3D, 0xFFFFFF, 0x5A3218, 0xFF3D6E, Shape::Boxy, Eyes::Round, kAntenna},                 // 6 pumpkin
    {0xB07CFF, 0xFFE4FF, 0x4A2E78, 0xFFFFFF, Shape::Round, Eyes::Sleepy, kBunnyEars},             // 7 bunny
    {0x3FD4E0, 0xE8FBFF, 0x1F5A66, 0x2E8FA0, Shape::Wedge, Eyes::Angry, kFin},                    // 8 shark
    {0xB6E83A, 0x45A0FF, 0x3E5A14, 0xFF4B4B, Shape::Bubble, Eyes::Big, kPropeller},               // 9 copter
    {0xF4F4F4, 0x262626, 0x262626, 0x262626, Shape::Round, Eyes::Round, kBearEars},               // 10 panda
    {0x6EE7C8, 0xFFD6F0, 0x2C6658, 0xFFD93D, Shape::Tall, Eyes::Lashes, kUnicorn},                // 11 unicorn
    {0xFF7A1A, 0x2B2B2B, 0x3A2414, 0x2B2B2B, Shape::Flat, Eyes::Angry, kMohawk | kStripe},        // 12 tiger
    {0x24348F, 0xFFD93D, 0x141B45, 0xFFD93D, Shape::Wedge, Eyes::Angry, kBigSpoiler | kStripe},   // 13 night racer
    {0xA8F0C6, 0xFFFFFF, 0x3C7A58, 0xFF7AB6, Shape::Bubble, Eyes::Sleepy, kFlower},               // 14 blossom
    {0x2E2E38, 0xFFC928, 0x14141A, 0xFFC928, Shape::Boxy, Eyes::Angry, kHorns | kSpoiler},        // 15 imp
    {0xD9C2FF, 0xFFF1A8, 0x5A4A7A, 0xFFD93D, Shape::Tall, Eyes::Big, kAntenna | kSpots},          // 16 star gazer
    {0xFFD700, 0xFFFFFF, 0x8A6A00, 0xFF4B4B, Shape::Round, Eyes::Big, kCrown | kWings},           // 17 champion
    {0xF2F2F2, 0xFF2E2E, 0x2A2A2A, 0xFF2E2E, Shape::Flat, Eyes::Robot, kBigSpoiler | kStripe},    // 18 grand prix
    {0xC8ECFF, 0xFFFFFF, 0x4A7A99, 0x9FDCFF, Shape::Round, Eyes::Sleepy, kGem | kSideFins},       // 19 ice
    {0xB8C2CC, 0x49E0FF, 0x3C4650, 0xFF4B4B, Shape::Boxy, Eyes::Robot, kAntenna | kSideFins},     // 20 robot
    {0xFF7F6E, 0xFFE0C2, 0x7A3A30, 0x3FD4E0, Shape::Wedge, Eyes::Round, kSideFins | kFin},        // 21 coral
    {0x4B2466, 0xD14BFF, 0x200F2E, 0xD14BFF, Shape::Tall, Eyes::Angry, kWings | kCatEars},        // 22 bat
    {0x4BE3FF, 0xFFFFFF, 0x1E5A80, 0xB8F4FF, Shape::Bubble, Eyes::Big, kGem | kCrown},            // 23 diamond
}};

constexpr std::uint32_t kGlass = 0xCFF2FF, kWhite = 0xFFFFFF, kPupil = 0x1B1B24, kTyre = 0x2A2A30, kBlush = 0xFF9DB5;

// Where a shape's top and nose are, so eyes and decorations sit on it.
struct Profile {
    float top;     // height of the roof
    float noseZ;   // z of the front face (negative)
    float eyeY;    // height of the eye line
    float halfW;   // half width at the eyes
};

// Adds the skirt and the painted shell, then returns the anchor points for that shape. The numbers
// in each Profile are written by hand from the sizes just above them, so a change to a shell needs
// the same change in its return line.
Profile BuildShell(MeshBuilder& m, const Design& d) {
    glm::vec4 body = Colour(d.body), accent = Colour(d.accent);
    m.RoundedBox({0.f, 0.42f, 0.f}, {0.98f, 0.17f, 1.3f}, 0.17f, Colour(d.bumper));   // the rubber skirt
    switch (d.shape) {
    case Shape::Bubble:
        m.Ellipsoid({0.f, 0.78f, 0.05f}, {0.88f, 0.5f, 1.2f}, body, 20, 12);
        // The top is the centre plus the half height: 0.78 + 0.5 = 1.28. The ellipsoid's tip is at
        // 0.05 - 1.2 = -1.15, but noseZ stops at -1.12 because the surface curves away from the
        // tip towards the eyes. The other ellipsoid shells are inset in the same way, while the
        // boxes use their exact front face.
        return {1.28f, -1.12f, 0.98f, 0.8f};
    case Shape::Boxy:
        m.RoundedBox({0.f, 0.82f, 0.f}, {0.86f, 0.38f, 1.16f}, 0.3f, body);
        return {1.2f, -1.16f, 0.98f, 0.8f};
    case Shape::Wedge:
        m.RoundedBox({0.f, 0.7f, -0.1f}, {0.86f, 0.26f, 1.12f}, 0.24f, body);
        // The raised cab sets the roof height, 0.98 + 0.3 = 1.28, while the low front box sets the
        // nose, -0.1 - 1.12 = -1.22.
        m.RoundedBox({0.f, 0.98f, 0.42f}, {0.74f, 0.3f, 0.62f}, 0.28f, body);
        return {1.28f, -1.22f, 0.86f, 0.78f};
    case Shape::Tall:
        m.Ellipsoid({0.f, 0.95f, 0.05f}, {0.84f, 0.66f, 1.08f}, body, 20, 12);
        return {1.6f, -1.0f, 1.12f, 0.74f};
    case Shape::Flat:
        m.RoundedBox({0.f, 0.68f, 0.f}, {0.95f, 0.26f, 1.24f}, 0.24f, body);
        // The hood is the highest part of this shell, 0.92 + 0.22 = 1.14, and its centre at z =
        // 0.2 is where BuildDecorations puts the roof of a flat car.
        m.Ellipsoid({0.f, 0.92f, 0.2f}, {0.6f, 0.22f, 0.7f}, accent);
        return {1.14f, -1.24f, 0.82f, 0.85f};
    case Shape::Round:
    default: m.Ellipsoid({0.f, 0.9f, 0.f}, {0.92f, 0.64f, 0.98f}, body, 22, 14); return {1.54f, -0.94f, 1.08f, 0.78f};
    }
}

void BuildCanopy(MeshBuilder& m, const Design& d, const Profile& p) {
    if (d.shape == Shape::Flat) return;   // the flat racer has its accent hood instead
    // The glass reaches p.top + 0.18, so Profile::top is the roof of the painted shell and not the
    // highest point of the car.
    m.Ellipsoid({0.f, p.top - 0.12f, 0.42f}, {0.5f, 0.3f, 0.5f}, Colour(kGlass), 16, 8);
    m.Ellipsoid({0.f, p.top - 0.3f, 0.42f}, {0.56f, 0.1f, 0.56f}, Colour(d.accent));   // the canopy's rim
}

// Builds both eyes, the cheeks and the smile into a mesh of their own. Parts are layered towards
// -z, each reaching a little further forward than the one it must cover. The ends of the smile are
// lifted by 2 * 0.025 = 0.05 over its middle.
void BuildEyes(MeshBuilder& m, const Design& d, const Profile& p) {
    const glm::vec4 white = Colour(kWhite), pupil = Colour(kPupil), body = Colour(d.body);
    // Scales the white and the pupil together. At 1.25 the white is 0.3 wide on each side of a
    // centre 0.34 from the middle, which leaves 0.04 to the midline; a factor above about 1.4
    // would make the eyes run into each other.
    const float size = d.eyes == Eyes::Big ? 1.25f : 1.f;
    for (float side : {-1.f, 1.f}) {
        // The centre lies 0.08 behind the nose, so a normal eye with depth 0.14 is sunk into the
        // shell and still stands out by 0.06.
        glm::vec3 c(side * 0.34f, p.eyeY, p.noseZ + 0.08f);
        if (d.eyes == Eyes::Robot) {
            m.RoundedBox(c, glm::vec3(0.24f, 0.2f, 0.1f), 0.06f, white);
            // The coloured square is centred on the front face of the white block, so 0.02 of it
            // stands out.
            m.Box(c + glm::vec3(0.f, 0.f, -0.1f), glm::vec3(0.1f, 0.1f, 0.02f), Colour(d.accent));
            // Skips the cheeks as well as the round eye parts; the smile comes after the loop and
            // is still drawn.
            continue;
        }
        glm::vec3 r = glm::vec3(0.24f, 0.27f, 0.14f) * size;
        m.Ellipsoid(c, r, white, 14, 8);
        // The pupil is shifted towards the middle of the car. Its front lies at 0.105 + 0.07 =
        // 0.175 against 0.14 for the white, so it is not swallowed by it.
        m.Ellipsoid(c + glm::vec3(side * -0.03f, -0.03f, -r.z * 0.75f), glm::vec3(0.12f, 0.14f, 0.07f) * size, pupil,
                    12, 6);
        m.Ellipsoid(c + glm::vec3(side * -0.07f + 0.04f, 0.06f, -r.z * 1.2f), glm::vec3(0.04f), white, 6, 4);
        if (d.eyes == Eyes::Sleepy)   // a lid over the top half
            m.Ellipsoid(c + glm::vec3(0.f, 0.1f, -0.01f), r * glm::vec3(1.08f, 0.62f, 1.1f), body, 14, 8);
        if (d.eyes == Eyes::Angry) {   // a slanted brow
            // The brow is modelled round the origin and moved by the transform, so it turns about
            // its own centre just over the eye. The transform has to be reset afterwards, or the
            // cheek and all later parts would be placed relative to the brow.
            glm::mat4 t = glm::translate(glm::mat4(1.f), c + glm::vec3(0.f, r.y + 0.04f, -0.06f));
            m.SetTransform(glm::rotate(t, glm::radians(side * -18.f), glm::vec3(0, 0, 1)));
            m.RoundedBox({0.f, 0.f, 0.f}, {0.22f, 0.05f, 0.06f}, 0.04f, Colour(kPupil));
            m.ResetTransform();
        }
        if (d.eyes == Eyes::Lashes)
            for (int k = -1; k <= 1; ++k) {
                // The three lashes start along the top of the eye and fan out with k, while the
                // side term leans the whole set outwards.
                glm::vec3 a = c + glm::vec3(k * 0.1f, r.y * 0.92f, -0.04f);
                m.Cylinder(a, a + glm::vec3(k * 0.05f + side * 0.03f, 0.1f, -0.02f), 0.018f, 0.012f, pupil, 5);
            }
        m.Ellipsoid({side * 0.62f, p.eyeY - 0.24f, p.noseZ + 0.26f}, {0.1f, 0.06f, 0.06f}, Colour(kBlush), 8, 4);
    }
    // A small smile under the eyes.
    for (int k = -2; k <= 2; ++k)
        m.Ellipsoid({k * 0.06f, p.eyeY - 0.3f + std::abs(k) * 0.025f, p.noseZ + 0.06f}, glm::vec3(0.035f), pupil, 6, 4);
}

// Adds every decoration whose bit is set. The blocks are independent, so flags combine freely.
// Everything goes into the body mesh, so no decoration can be moved or spun on its own. Most parts
// start slightly below the surface to leave no gap on a curved shell.
void BuildDecorations(MeshBuilder& m, const Design& d, const Profile& p) {
    const glm::vec4 trim = Colour(d.trim), accent = Colour(d.accent), body = Colour(d.body);
    // The middle of the roof: the hood on a flat car, the glass canopy on the others.
    const float roofZ = d.shape == Shape::Flat ? 0.2f : 0.42f;
    const float headZ = p.noseZ + 0.45f;   // ears and horns sit above the face
    const float headY = p.eyeY + 0.22f;
    if (d.extras & kStripe) {
        m.RoundedBox({0.f, p.top - 0.04f, -0.2f}, {0.14f, 0.06f, 0.85f}, 0.05f, accent);
    }
    // The spot heights are written for a roof at 1.4 and scaled to the real one: on a Tall shell,
    // 0.95 becomes 0.95 * 1.6 / 1.4, about 1.09.
    if (d.extras & kSpots)
        for (glm::vec3 s : {glm::vec3(0.55f, 0.95f, 0.3f), glm::vec3(-0.6f, 0.85f, -0.2f), glm::vec3(0.3f, 1.1f, 0.75f),
                            glm::vec3(-0.35f, 1.15f, 0.6f)})
            m.Ellipsoid(s * glm::vec3(1.f, p.top / 1.4f, 1.f), glm::vec3(0.16f, 0.1f, 0.16f), accent, 10, 6);
    if (d.extras & (kSpoiler | kBigSpoiler)) {
        // The big spoiler wins if both flags are set. The struts run from p.top - 0.3 up by h, so
        // the wing sits at p.top + 0.05, or at p.top + 0.25 for the big one.
        float w = (d.extras & kBigSpoiler) ? 0.95f : 0.75f, h = (d.extras & kBigSpoiler) ? 0.55f : 0.35f;
        for (float side : {-1.f, 1.f})
            m.Box({side * w * 0.6f, p.top - 0.3f + h * 0.5f, 1.05f}, {0.05f, h * 0.5f, 0.06f}, Colour(d.bumper));
        m.RoundedBox({0.f, p.top - 0.3f + h, 1.08f}, {w, 0.06f, 0.22f}, 0.05f, trim);
    }
    if (d.extras & kHorns)
        for (float side : {-1.f, 1.f}) {
            glm::vec3 a(side * 0.42f, headY, headZ);
            // An end radius of 0 turns the cylinder into a cone; ears, crown points and the mohawk
            // use the same trick, with four sides where a pyramid is wanted.
            m.Cylinder(a, a + glm::vec3(side * 0.18f, 0.38f, 0.05f), 0.11f, 0.f, trim, 10);
        }
    if (d.extras & kCatEars)
        for (float side : {-1.f, 1.f}) {
            glm::vec3 a(side * 0.45f, headY - 0.05f, headZ);
            m.Cylinder(a, a + glm::vec3(side * 0.08f, 0.36f, 0.f), 0.2f, 0.f, body, 4);
            // The inner ear is a smaller pyramid pushed forward, so that it shows through the
            // front of the outer one.
            m.Cylinder(a + glm::vec3(0.f, 0.04f, -0.06f), a + glm::vec3(side * 0.07f, 0.28f, -0.09f), 0.11f, 0.f, trim,
                       4);
        }
    if (d.extras & kBearEars)
        for (float side : {-1.f, 1.f}) {
            // The patches below reach only to noseZ + 0.02 while the eyes reach noseZ - 0.06, so
            // the eyes stay in front. Being 0.3 by 0.33 against 0.24 by 0.27, the patches show as
            // a dark ring round them.
            m.Ellipsoid({side * 0.52f, headY + 0.08f, headZ + 0.1f}, {0.2f, 0.2f, 0.09f}, trim, 12, 8);
            // The panda's eye patches.
            m.Ellipsoid({side * 0.34f, p.eyeY, p.noseZ + 0.12f}, {0.3f, 0.33f, 0.1f}, trim, 12, 8);
        }
    if (d.extras & kBunnyEars)
        for (float side : {-1.f, 1.f}) {
            // With a half height of 0.42 the ear's foot is at p.top - 0.07, just inside the roof.
            glm::vec3 c(side * 0.28f, p.top + 0.35f, roofZ - 0.15f);
            m.Ellipsoid(c, {0.13f, 0.42f, 0.08f}, body, 12, 8);
            m.Ellipsoid(c + glm::vec3(0.f, 0.02f, -0.05f), {0.07f, 0.32f, 0.05f}, Colour(kBlush), 10, 6);
        }
    if (d.extras & kCrown) {
        glm::vec3 c(0.f, p.top - 0.06f, roofZ);
        glm::vec4 gold = Colour(0xFFD23F);
        m.Cylinder(c, c + glm::vec3(0.f, 0.16f, 0.f), 0.3f, 0.3f, gold, 16);
        for (int k = 0; k < 5; ++k) {
            float a = k * 6.2831853f / 5.f;
            // Five points, 72 degrees apart. They start at 0.14, below the band's rim at 0.16, and
            // stand at 0.26 inside its radius of 0.3, so they grow out of the band.
            glm::vec3 b = c + glm::vec3(std::sin(a) * 0.26f, 0.14f, std::cos(a) * 0.26f);
            m.Cylinder(b, b + glm::vec3(0.f, 0.2f, 0.f), 0.07f, 0.f, gold, 6);
            m.Ellipsoid(b + glm::vec3(0.f, 0.22f, 0.f), glm::vec3(0.04f), Colour(0xFF3D6E), 6, 4);
        }
    }
    if (d.extras & kAntenna) {
        glm::vec3 a(0.3f, p.top - 0.1f, roofZ + 0.2f);
        m.Cylinder(a, a + glm::vec3(0.f, 0.55f, 0.f), 0.025f, 0.025f, Colour(0x555560), 6);
        m.Ellipsoid(a + glm::vec3(0.f, 0.6f, 0.f), glm::vec3(0.09f), trim, 10, 6);
    }
    if (d.extras & kFin) {
        glm::vec3 base(0.f, p.top - 0.15f, roofZ + 0.1f);
        // The tip is almost above the rear end of the base, 0.3 against 0.35, so the front edge
        // slopes backwards. A second sheet lies 0.03 beside the first.
        m.Triangle(base + glm::vec3(0.f, 0.f, -0.35f), base + glm::vec3(0.f, 0.f, 0.35f),
                   base + glm::vec3(0.f, 0.55f, 0.3f), trim);
        m.Triangle(base + glm::vec3(0.03f, 0.f, -0.35f), base + glm::vec3(0.03f, 0.f, 0.35f),
                   base + glm::vec3(0.03f, 0.55f, 0.3f), trim);
    }
    if (d.extras & kPropeller) {
        glm::vec3 c(0.f, p.top + 0.02f, roofZ);
        m.Cylinder(c - glm::vec3(0, 0.1f, 0), c + glm::vec3(0.f, 0.18f, 0.f), 0.04f, 0.04f, Colour(0x555560), 6);
        m.Ellipsoid(c + glm::vec3(0.f, 0.2f, 0.f), {0.55f, 0.03f, 0.09f}, trim, 12, 4);
        // The crossing blade is 0.031 thick instead of 0.03, so the two surfaces do not coincide
        // at the hub and flicker.
        m.Ellipsoid(c + glm::vec3(0.f, 0.2f, 0.f), {0.09f, 0.031f, 0.55f}, accent, 12, 4);
        m.Ellipsoid(c + glm::vec3(0.f, 0.23f, 0.f), glm::vec3(0.06f), Colour(0xFFD93D), 8, 4);
    }
    if (d.extras & kUnicorn) {
        glm::vec3 a(0.f, headY + 0.05f, headZ - 0.05f);
        m.Cylinder(a, a + glm::vec3(0.f, 0.55f, -0.12f), 0.11f, 0.f, trim, 10);
        m.Ellipsoid({0.f, p.top - 0.05f, roofZ + 0.35f}, {0.1f, 0.2f, 0.35f}, accent, 10, 6);   // the mane
    }
    if (d.extras & kMohawk)
        for (int k = 0; k < 4; ++k) {
            glm::vec3 a(0.f, p.top - 0.08f, -0.6f + k * 0.35f);
            m.Cylinder(a, a + glm::vec3(0.f, 0.3f, 0.1f), 0.12f, 0.f, trim, 4);
        }
    if (d.extras & kFlower) {
        glm::vec3 c(0.35f, p.top + 0.02f, roofZ - 0.1f);
        for (int k = 0; k < 5; ++k) {
            float a = k * 6.2831853f / 5.f;
            // Neighbouring petal centres are about 0.15 apart and each petal is 0.2 across, so
            // they overlap into a closed ring lying flat on the roof.
            m.Ellipsoid(c + glm::vec3(std::sin(a) * 0.13f, 0.f, std::cos(a) * 0.13f), {0.1f, 0.04f, 0.1f}, trim, 8, 4);
        }
        m.Ellipsoid(c + glm::vec3(0.f, 0.03f, 0.f), glm::vec3(0.07f), Colour(0xFFD93D), 8, 4);
    }
    if (d.extras & kWings)
        for (float side : {-1.f, 1.f}) {
            glm::vec3 root(side * 0.75f, p.eyeY, 0.35f);
            // The two triangles share the edge from the root to (0.55, -0.05, 0.45). Move that
            // corner in both calls or the wing splits.
            m.Triangle(root, root + glm::vec3(side * 0.65f, 0.5f, 0.25f), root + glm::vec3(side * 0.55f, -0.05f, 0.45f),
                       trim);
            m.Triangle(root, root + glm::vec3(side * 0.55f, -0.05f, 0.45f), root + glm::vec3(side * 0.3f, -0.2f, 0.5f),
                       trim);
        }
    if (d.extras & kGem) {
        glm::vec3 c(0.f, p.top + 0.18f, roofZ);
        // A cone standing on its point, then a cut-off cone above it. Both have six sides and
        // radius 0.2 where they meet, so the facets line up.
        m.Cylinder(c - glm::vec3(0.f, 0.2f, 0.f), c, 0.f, 0.2f, trim, 6);
        m.Cylinder(c, c + glm::vec3(0.f, 0.1f, 0.f), 0.2f, 0.12f, trim, 6);
    }
    if (d.extras & kSideFins)
        for (float side : {-1.f, 1.f}) {
            // Placed at fixed coordinates on the flank, not from the Profile, so it does not
            // follow a change of shell shape.
            glm::vec3 a(side * 0.9f, 0.75f, 0.5f);
            m.Triangle(a, a + glm::vec3(side * 0.32f, 0.1f, 0.35f), a + glm::vec3(0.f, 0.f, 0.55f), trim);
        }
}

// Needs no Profile: the lamps and the exhaust sit at the back of the skirt, which is the same for
// every shape.
void BuildTail(MeshBuilder& m, const Design& d) {
    for (float side : {-1.f, 1.f})
        m.RoundedBox({side * 0.5f, 0.68f, 1.22f}, {0.15f, 0.08f, 0.06f}, 0.05f, Colour(0xFF3030));
    m.Cylinder({0.f, 0.5f, 1.25f}, {0.f, 0.5f, 1.45f}, 0.1f, 0.12f, Colour(0x8A8A96), 10);
    // A dark disc over the pipe's end, smaller than its 0.12 radius, so a metal rim stays visible
    // and the pipe looks hollow.
    m.Ellipsoid({0.f, 0.5f, 1.46f}, {0.08f, 0.08f, 0.02f}, Colour(d.bumper), 8, 4);
}

// The wheel is centred on the origin with its axle along x, so its node can be placed at a wheel
// position and spun about x. Hub caps on both sides let one mesh serve left and right.
void BuildWheel(MeshBuilder& m, const Design& d) {
    m.Cylinder({-0.12f, 0.f, 0.f}, {0.12f, 0.f, 0.f}, 0.3f, 0.3f, Colour(kTyre), 14);
    for (float side : {-1.f, 1.f})
        m.Cylinder({side * 0.12f, 0.f, 0.f}, {side * 0.14f, 0.f, 0.f}, 0.15f, 0.13f, Colour(d.accent), 10);
    // At a half width of 0.125 the block stands 0.005 out of the tyre's sides, and it starts at
    // 0.16, just outside the hub cap.
    m.Box({0.f, 0.2f, 0.f}, {0.125f, 0.04f, 0.04f}, Colour(0x4A4A52));   // a tread block shows the spin
}

// Keeps the parts in separate meshes so that the templates can put each on its own node.
// BuildShell must run before the canopy, decorations and eyes, which all need its Profile.
std::unique_ptr<CarMeshes> MakeMeshes(const Design& d) {
    auto out = std::make_unique<CarMeshes>();
    MeshBuilder body, eyes, tail, wheel, glow;
    Profile p = BuildShell(body, d);
    BuildCanopy(body, d, p);
    BuildDecorations(body, d, p);
    BuildEyes(eyes, d, p);
    BuildTail(tail, d);
    BuildWheel(wheel, d);
    // A translucent hull, longer and wider than the skirt, so it surrounds the car as a halo.
    glow.Ellipsoid({0.f, 0.8f, 0.f}, {1.25f, 0.9f, 1.6f}, Colour(0xFFF6A0, 0.35f), 20, 12);
    out->body = body.Build();
    out->eyes = eyes.Build();
    out->tail = tail.Build();
    out->wheel = wheel.Build();
    out->glow = glow.Build();
    // Front left, rear left, front right, rear right, seen with the nose at -z. The height equals
    // the tyre radius of 0.3, so the wheels touch y = 0. The templates number their wheel nodes in
    // this order, starting from 1.
    out->wheelPositions[0] = {-0.86f, 0.3f, -0.78f};
    out->wheelPositions[1] = {-0.86f, 0.3f, 0.78f};
    out->wheelPositions[2] = {0.86f, 0.3f, -0.78f};
    out->wheelPositions[3] = {0.86f, 0.3f, 0.78f};
    return out;
}

}   // namespace

// Builds a design's meshes on first request and returns the stored ones after that. Entries are
// never replaced, so the reference stays valid for callers to keep.
const CarMeshes& CarDesignMeshes(int id) {
    static std::array<std::unique_ptr<CarMeshes>, kCarDesignCount> cache;   // main thread only, like all templates
    // Ids count from 1 and the table from 0. An id out of range gives the nearest design instead
    // of a bad index: 0 becomes the first car, too high a number the last.
    int i = std::clamp(id, 1, kCarDesignCount) - 1;
    if (!cache[i]) cache[i] = MakeMeshes(kDesigns[i]);
    return *cache[i];
}

// The round's model: face at -z, with the wheels beside the body under the root, so moving or
// tilting "Box001" carries the eyes and tail but leaves the wheels in place.
engine::TemplatePtr MakeRoundCarModel(int n) {
    return engine::MakeTemplate("GTACar_q" + std::to_string(n), [n](engine::Node& root) {
        const CarMeshes& m = CarDesignMeshes(n);
        engine::Node* box = MeshChild(root, "Box001", m.body);
        MeshChild(*box, "Eyes", m.eyes, glm::vec4(1.f), false);
        MeshChild(*box, "Tail", m.tail, glm::vec4(1.f), false);
        for (int w = 0; w < 4; ++w) {
            engine::Node* wheel = MeshChild(root, ("Car_Wheel_" + std::to_string(w + 1)).c_str(), m.wheel);
            wheel->SetLocalPosition(m.wheelPositions[w]);
        }
    });
}

// The garage turns each model's parts half round "to face the viewer", so
// its models are built the other way from the round ones: face at +z.
engine::TemplatePtr MakeGarageCarModel(int id) {
    return engine::MakeTemplate("CarModel_" + std::to_string(id), [id](engine::Node& root) {
        const CarMeshes& m = CarDesignMeshes(id);
        engine::Node* body = MeshChild(root, "Car_body", m.body);
        // Here the wheels hang under the body, unlike in the round model, so the half turn below
        // carries them along.
        for (int w = 0; w < 4; ++w) {
            engine::Node* wheel = MeshChild(*body, ("Wheel_" + std::to_string(w + 1)).c_str(), m.wheel);
            wheel->SetLocalPosition(m.wheelPositions[w]);
        }
        engine::Node* glow = MeshChild(*body, "Car_Glow", m.glow, glm::vec4(1.f), false);
        glow->SetActive(false);   // the garage lights it on the middle car only
        MeshChild(root, "Car_Eyes", m.eyes, glm::vec4(1.f), false);
        MeshChild(root, "Car_Tail", m.tail, glm::vec4(1.f), false);
        // Half a turn about y sends (x, y, z) to (-x, y, -z), so a nose at -1.16 ends up at +1.16.
        // Only these three nodes are turned, as the wheels and the glow follow the body. Find's
        // result is used unchecked, so the names must match those given above.
        for (const char* part : {"Car_body", "Car_Eyes", "Car_Tail"})
            root.Find(part)->SetLocalEulerAngles({0.f, 180.f, 0.f});
    });
}

// Registers both models of every design under the paths they are looked up by; id 7, for example,
// becomes "Prefab/Game/CarModel/GTACar_q7" and "Prefab/Game/CarModel_7".
void RegisterCarModels() {
    for (int id = 1; id <= kCarDesignCount; ++id) {
        engine::Resources::RegisterTemplate("Prefab/Game/CarModel/GTACar_q" + std::to_string(id),
                                            MakeRoundCarModel(id));
        engine::Resources::RegisterTemplate("Prefab/Game/CarModel_" + std::to_string(id), MakeGarageCarModel(id));
    }
}

}   // namespace content
