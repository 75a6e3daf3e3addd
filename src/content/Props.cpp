/*
 * Builds low-poly props by adding coloured primitives to a MeshBuilder and turning them into a
 * mesh with Build. Apart from RingMesh, each function keeps its result in a local static: the
 * first call builds it, and later calls return the same pointer, so a change made through one
 * pointer shows wherever that mesh is used. RingMesh depends on its arguments and therefore builds
 * a new mesh on each call.
 */
#include "content/Props.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace content {
using engine::Colour;
using engine::MeshBuilder;

engine::MeshPtr PalmMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        // A gently leaning trunk of rings, each a little narrower.
        glm::vec3 p(0.f);
        for (int k = 0; k < 5; ++k) {
            glm::vec3 q = p + glm::vec3(0.06f + k * 0.025f, 0.6f, 0.f);
            // The radii are chosen to meet: ring 0 ends at 0.2 and ring 1 starts at 0.22 - 0.02 =
            // 0.2. Change both numbers together or the trunk gets steps.
            m.Cylinder(p, q, 0.22f - k * 0.02f, 0.2f - k * 0.02f, Colour(k % 2 ? 0xA0703C : 0x8C5E30), 8);
            p = q;
        }
        for (int leaf = 0; leaf < 6; ++leaf) {
            float a = leaf * 6.2831853f / 6.f;
            // After the loop p is the trunk's top, (0.55, 3, 0). The transforms act on a leaf in
            // reverse order: it is tilted so its outer end droops, turned to its place around the
            // trunk, then moved to the top.
            glm::mat4 t = glm::translate(glm::mat4(1.f), p);
            t = glm::rotate(t, a, glm::vec3(0, 1, 0));
            t = glm::rotate(t, glm::radians(-20.f), glm::vec3(0, 0, 1));
            m.SetTransform(t);
            m.Ellipsoid({0.75f, 0.f, 0.f}, {0.8f, 0.06f, 0.26f}, Colour(leaf % 2 ? 0x3FBF4F : 0x2FA046), 10, 4);
        }
        // The coconuts below are placed from p, which already is in mesh space; under the last
        // leaf's transform they would be turned and moved a second time.
        m.ResetTransform();
        for (int c = 0; c < 3; ++c) {
            // 2.1 radians is about 120 degrees, so three coconuts go evenly round the trunk.
            float a = c * 2.1f;
            m.Ellipsoid(p + glm::vec3(std::cos(a) * 0.16f, -0.12f, std::sin(a) * 0.16f), glm::vec3(0.12f),
                        Colour(0x6B4423), 8, 5);
        }
        return m.Build();
    }();
    return mesh;
}

engine::MeshPtr RockMesh(int variant) {
    // The first call builds both rocks, whichever variant it asks for.
    static const engine::MeshPtr meshes[2] = {
        [] {
            MeshBuilder m;
            m.Ellipsoid({0.f, 0.25f, 0.f}, {0.8f, 0.5f, 0.65f}, Colour(0x9AA3AD), 7, 4);
            m.Ellipsoid({0.5f, 0.15f, 0.35f}, {0.4f, 0.3f, 0.35f}, Colour(0x7D8791), 6, 4);
            return m.Build();
        }(),
        [] {
            MeshBuilder m;
            m.Ellipsoid({0.f, 0.35f, 0.f}, {0.55f, 0.7f, 0.5f}, Colour(0x8E8A84), 6, 4);
            m.Ellipsoid({-0.45f, 0.15f, -0.2f}, {0.35f, 0.25f, 0.3f}, Colour(0xA8A39B), 6, 4);
            m.Ellipsoid({0.f, 0.75f, 0.f}, {0.25f, 0.08f, 0.22f}, Colour(0x6CC24A), 6, 3);   // a tuft of moss
            return m.Build();
        }(),
    };
    // The low bit picks the mesh, so any int is a valid variant: even numbers give the first rock,
    // odd ones the second, and -1 gives the second too.
    return meshes[variant & 1];
}

engine::MeshPtr HutMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        m.Cylinder({0.f, 0.f, 0.f}, {0.f, 1.2f, 0.f}, 0.8f, 0.75f, Colour(0xE8C27A), 12);
        // An end radius of 0 closes the cylinder into a cone. The roof starts at 1.1, below the
        // wall's top at 1.2, so the overlap leaves no gap.
        m.Cylinder({0.f, 1.1f, 0.f}, {0.f, 2.3f, 0.f}, 1.15f, 0.f, Colour(0xC9973F), 12);
        m.Cylinder({0.f, 1.1f, 0.f}, {0.f, 1.25f, 0.f}, 1.18f, 1.05f, Colour(0xB5832F), 12);
        m.RoundedBox({0.f, 0.45f, -0.74f}, {0.25f, 0.45f, 0.05f}, 0.05f, Colour(0x6B4423));   // the door
        return m.Build();
    }();
    return mesh;
}

engine::MeshPtr SharkMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        const glm::vec4 grey = Colour(0x6F8FA6), belly = Colour(0xDDE8EE);
        m.Ellipsoid({0.f, 0.f, 0.f}, {1.5f, 0.45f, 0.5f}, grey, 16, 8);
        m.Ellipsoid({0.2f, -0.15f, 0.f}, {1.2f, 0.3f, 0.42f}, belly, 14, 6);
        // The dorsal fin reaches above the water while the body swims below.
        // A wedge, not a flat sheet: the round's camera looks almost straight
        // down, and a sheet seen edge-on from there is hardly a line.
        const glm::vec3 tip{-0.55f, 1.95f, 0.f};
        // Both sides of the wedge lean from z = -0.16 and z = 0.16 to the shared tip; the next two
        // triangles close its front and back.
        for (float side : {-1.f, 1.f}) m.Triangle({-0.45f, 0.3f, side * 0.16f}, {0.55f, 0.3f, side * 0.16f}, tip, grey);
        m.Triangle({0.55f, 0.3f, 0.16f}, {0.55f, 0.3f, -0.16f}, tip, grey);
        m.Triangle({-0.45f, 0.3f, 0.16f}, {-0.45f, 0.3f, -0.16f}, tip, grey);
        m.Triangle({-1.3f, 0.f, 0.f}, {-2.1f, 0.7f, 0.f}, {-2.0f, -0.5f, 0.f}, grey);   // tail
        for (float side : {-1.f, 1.f})
            m.Triangle({0.3f, -0.2f, side * 0.35f}, {-0.3f, -0.3f, side * 0.4f}, {-0.1f, -0.45f, side * 0.95f}, grey);
        return m.Build();
    }();
    return mesh;
}

engine::MeshPtr BuoyMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        // The float starts below y = 0 and each later section begins at the height where the
        // previous one ends, so moving one joint means changing two numbers.
        m.Cylinder({0.f, -0.4f, 0.f}, {0.f, 0.3f, 0.f}, 0.35f, 0.3f, Colour(0xFF5A3C), 10);
        m.Cylinder({0.f, 0.3f, 0.f}, {0.f, 0.55f, 0.f}, 0.3f, 0.3f, Colour(0xFFFFFF), 10);
        m.Cylinder({0.f, 0.55f, 0.f}, {0.f, 1.f, 0.f}, 0.08f, 0.08f, Colour(0x555560), 6);
        m.Ellipsoid({0.f, 1.05f, 0.f}, glm::vec3(0.12f), Colour(0xFFE14D), 8, 5);
        return m.Build();
    }();
    return mesh;
}

}   // namespace content

namespace content {

engine::MeshPtr CrownMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        const glm::vec4 gold = Colour(0xFFD23F);
        m.Cylinder({0.f, 0.f, 0.f}, {0.f, 0.22f, 0.f}, 0.35f, 0.37f, gold, 16);
        for (int k = 0; k < 5; ++k) {
            float a = k * 6.2831853f / 5.f;
            // Each spike starts at 0.2, just under the band's top at 0.22, so it is rooted in the
            // band. Its tip reaches 0.48 and the gem is centred at 0.5, which hides the point.
            glm::vec3 b(std::sin(a) * 0.31f, 0.2f, std::cos(a) * 0.31f);
            m.Cylinder(b, b + glm::vec3(0.f, 0.28f, 0.f), 0.09f, 0.f, gold, 6);
            m.Ellipsoid(b + glm::vec3(0.f, 0.3f, 0.f), glm::vec3(0.05f), Colour(k % 2 ? 0xFF3D6E : 0x3DC8FF), 6, 4);
        }
        return m.Build();
    }();
    return mesh;
}

engine::MeshPtr ArrowMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        const glm::vec4 yellow = Colour(0xFFE14D), edge = Colour(0xFF9F1C);
        // The wide end comes first and the radius falls to 0 at the origin, so the node's position
        // is exactly where the arrow points. The shaft runs down to 0.5, inside the head.
        m.Cylinder({0.f, 0.55f, 0.f}, {0.f, 0.f, 0.f}, 0.45f, 0.f, yellow, 4);
        m.Cylinder({0.f, 1.25f, 0.f}, {0.f, 0.5f, 0.f}, 0.18f, 0.18f, yellow, 4);
        m.Cylinder({0.f, 0.56f, 0.f}, {0.f, 0.52f, 0.f}, 0.48f, 0.46f, edge, 4);
        return m.Build();
    }();
    return mesh;
}

engine::MeshPtr RingMesh(float outer, float inner, std::uint32_t rgb, float alpha) {
    MeshBuilder m;
    m.Ring({0.f, 0.f, 0.f}, outer, inner, Colour(rgb, alpha), 48);
    return m.Build();
}

}   // namespace content

namespace content {

engine::MeshPtr FrogMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        // Set before any part is added, so the sizes below are in unscaled units: a body depth of
        // 0.42 becomes 0.63. Scaling about the origin keeps y = 0 in place.
        m.SetTransform(
            glm::scale(glm::mat4(1.f), glm::vec3(kFrogScale)));   // big enough to spot from the round's camera
        const glm::vec4 green = Colour(0x5CCB3C), dark = Colour(0x3E9A2A), belly = Colour(0xE8F5A0);
        m.Ellipsoid({0.f, 0.3f, 0.f}, {0.36f, 0.28f, 0.42f}, green, 14, 8);
        m.Ellipsoid({0.f, 0.22f, 0.1f}, {0.28f, 0.18f, 0.3f}, belly, 12, 6);
        for (float side : {-1.f, 1.f}) {
            // Lid, white and pupil are nested so that each smaller one stands further forward:
            // their fronts reach z = 0.32, 0.365 and 0.38. Moving one alone can bury it in
            // another.
            m.Ellipsoid({side * 0.17f, 0.55f, 0.2f}, glm::vec3(0.12f), green, 10, 6);
            m.Ellipsoid({side * 0.17f, 0.57f, 0.29f}, glm::vec3(0.075f), Colour(0xFFFFFF), 8, 5);
            m.Ellipsoid({side * 0.17f, 0.58f, 0.34f}, glm::vec3(0.04f), Colour(0x1B1B24), 6, 4);
            m.Ellipsoid({side * 0.33f, 0.1f, -0.18f}, {0.12f, 0.09f, 0.22f}, dark, 8, 5);   // back legs
            m.Ellipsoid({side * 0.2f, 0.06f, 0.34f}, {0.07f, 0.05f, 0.1f}, dark, 6, 4);     // front feet
        }
        m.Ellipsoid({0.f, 0.36f, 0.4f}, {0.14f, 0.025f, 0.03f}, Colour(0x2E6B1E), 8, 3);   // the smile
        return m.Build();
    }();
    return mesh;
}

}   // namespace content
