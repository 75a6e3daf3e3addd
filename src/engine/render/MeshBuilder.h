#pragma once
// Builds one mesh out of many simple solids, each with its own colour baked
// into the vertex colours: a car body with its bumper, eyes and horns is one
// mesh and one draw. Shapes are placed by a transform; curved solids get
// smooth normals, flat faces hard edges.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Mesh.h"
#include "engine/render/PixelCanvas.h"

namespace engine {

glm::vec4 Colour(std::uint32_t rgb, float alpha = 1.f);

class MeshBuilder {
public:
    // Every shape below is appended through the current transform.
    void SetTransform(const glm::mat4& m) { transform_ = m; }
    void ResetTransform() { transform_ = glm::mat4(1.f); }

    void Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec4 colour, int segments = 16, int rings = 10);
    // A box whose edges are rounded with the given radius (radius <= the smallest half size).
    void RoundedBox(glm::vec3 centre, glm::vec3 halfSize, float radius, glm::vec4 colour, int steps = 3);
    void Box(glm::vec3 centre, glm::vec3 halfSize, glm::vec4 colour);
    // A cylinder or truncated cone from a to b; rB = 0 makes a cone.
    void Cylinder(glm::vec3 a, glm::vec3 b, float rA, float rB, glm::vec4 colour, int segments = 14, bool caps = true);
    void Torus(glm::vec3 centre, float ringRadius, float tubeRadius, glm::vec4 colour, int segments = 24,
               int sides = 8);
    // A vertical prism over a star-shaped outline (x, z around the origin) from yBottom to yTop.
    void Prism(const std::vector<glm::vec2>& outline, float yBottom, float yTop, glm::vec4 colour, bool top = true,
               bool sides = true, bool bottom = false);
    // A flat disc or ring lying in the y = height plane, facing up.
    void Ring(glm::vec3 centre, float outer, float inner, glm::vec4 colour, int segments = 40);
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour);   // flat, both sides

    bool empty() const { return mesh_.positions.empty(); }
    engine::MeshPtr Build() const;   // a copy; the builder can go on
    const engine::Mesh& mesh() const { return mesh_; }

private:
    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec4 c);
    void Tri(uint32_t a, uint32_t b, uint32_t c);
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    glm::mat4 transform_{1.f};
    engine::Mesh mesh_;
};

}   // namespace engine
