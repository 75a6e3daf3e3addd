#pragma once
// Internal to the physics module: the simulation's side of PrismCollider.
//
// A prism stands on a simple polygon (x, z), convex or not, between two
// heights of its own frame. Bodies meet it through an algorithm of ours
// instead of a triangle mesh: a capsule or sphere whose axis is above the top
// (a car on an island) is tested against the top face and the rim edges
// near it, found through a grid over the outline, which is exact and costs
// a few edges per car. Anything else goes the library's concave way over the
// prism's triangles. Local scaling changes the prism in place: nothing is
// rebuilt when an island shrinks.
#include <memory>
#include <optional>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace engine {

// The outline and its grid, built once and shared by every scaled shape.
struct PrismOutline {
    std::vector<glm::vec2> points;   // counter-clockwise in (x, z): outside is to the right of each edge
    std::vector<int> caps;           // index triples of the top (and bottom) face
    glm::vec2 origin{0.f};           // the grid's lower corner
    glm::vec2 cell{1.f};
    int columns = 0, rows = 0;
    std::vector<std::uint8_t> centreInside;   // per cell: whether its centre is inside the outline
    std::vector<int> cellStart;               // per cell, into cellEdges (one more entry than cells)
    std::vector<int> cellEdges;               // edge i runs from points[i] to points[i + 1]

    // Nullptr when the outline encloses no area.
    static std::shared_ptr<const PrismOutline> Build(const std::vector<glm::vec2>& outline);

    bool Inside(glm::vec2 p) const;   // unscaled outline coordinates
    // Calls f(edge) for the edges that may cross the box (unscaled), each once.
    template <class F>
    void ForEdgesNear(glm::vec2 lo, glm::vec2 hi, F&& f) const {
        int c0, r0, c1, r1;
        if (!CellRange(lo, hi, c0, r0, c1, r1)) return;
        int seen[48];
        int count = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const int cell = r * columns + c;
                for (int k = cellStart[size_t(cell)]; k < cellStart[size_t(cell) + 1]; ++k) {
                    const int e = cellEdges[size_t(k)];
                    bool again = false;
                    for (int i = 0; i < count && !again; ++i) again = seen[i] == e;
                    if (again) continue;
                    if (count < 48) seen[count++] = e;   // past that, an edge may come twice: callers take the nearest
                    f(e);
                }
            }
    }
    bool CellRange(glm::vec2 lo, glm::vec2 hi, int& c0, int& r0, int& c1, int& r1) const;
};

class PrismShape : public btConcaveShape {
public:
    PrismShape(std::shared_ptr<const PrismOutline> outline, float bottom, float top);

    const PrismOutline& outline() const { return *outline_; }
    btScalar bottom() const { return bottom_ * scaling_.y(); }
    btScalar top() const { return top_ * scaling_.y(); }
    glm::vec2 Point(int i) const;            // outline point i, scaled
    bool Inside(const btVector3& p) const;   // a point of the shape's frame inside the solid

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;
    const btVector3& getLocalScaling() const override { return scaling_; }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "Prism"; }
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

private:
    std::shared_ptr<const PrismOutline> outline_;
    float bottom_, top_;
    btVector3 scaling_{1.f, 1.f, 1.f};
    btVector3 localMin_, localMax_;   // scaled
};

inline bool IsPrism(const btCollisionShape* s) { return s->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE; }

// Bodies against prisms go through our algorithm (see above).
void RegisterPrismAlgorithms(btCollisionDispatcher& dispatcher);

// The distance between a convex shape and a prism object, negative when they
// overlap, exact up to `reach` (farther is any larger number). Decided here for
// an upright box (an exit marker), a level capsule (a car's body), a sphere,
// and any shape whose centre is inside;
// nothing (nullopt) otherwise: the caller then measures against the prism's
// boundary triangles.
std::optional<float> PrismDistance(const btCollisionObject* prism, const btConvexShape* shape, const btTransform& world,
                                   float reach);

}   // namespace engine
