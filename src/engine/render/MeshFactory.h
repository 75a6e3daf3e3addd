#pragma once
// Procedural low-poly meshes. Every shape is centred on the origin (Extrude
// stands on y = 0) with y up, its triangles wound so that cross(b - a, c - a)
// points out of the solid, and its vertices shared between faces: normals are
// left empty, so renderers shade each face flat and colliders and navigation
// builds get a closed, welded surface. A colour, when given, fills the
// vertex colours; without one the mesh takes its renderer's colour alone.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Mesh.h"

namespace engine {

class MeshFactory {
public:
    using Color = std::optional<glm::vec4>;

    static MeshPtr Box(const glm::vec3& size, Color color = {});
    static MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 2,
                              Color color = {});   // segments per rounded edge
    static MeshPtr Cylinder(float radius, float height, int segments = 12, Color color = {});   // axis y
    static MeshPtr Capsule(float radius, float height, int segments = 12,
                           Color color = {});   // axis y, height end to end
    static MeshPtr Sphere(float radius, int segments = 12,
                          Color color = {});   // segments around, half as many from pole to pole
    static MeshPtr Cone(float radius, float height, int segments = 12, Color color = {});   // base down, apex up
    static MeshPtr Plane(const glm::vec2& size, int subdivisions = 1,
                         Color color = {});   // in x-z, facing +y; size.y along z
    // A prism from a simple polygon given as (x, z) points in either winding,
    // from y = 0 up to y = height; concave outlines are fine.
    static MeshPtr Extrude(const std::vector<glm::vec2>& outline, float height, Color color = {});

    // Several meshes in one, each moved by its matrix; parts without colours
    // get `fill`, so one renderer with vertex colours draws a whole model.
    struct Part {
        MeshPtr mesh;
        glm::mat4 transform{1.f};
        glm::vec4 fill{1.f};
    };
    static MeshPtr Merge(const std::vector<Part>& parts);
};

}   // namespace engine
