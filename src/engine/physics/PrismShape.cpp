/*
 * Finds contacts and distances between convex bodies and an extruded polygon. Build cleans and
 * triangulates the outline and sorts its edges into a grid; PrismShape adds heights and a scale to
 * that shared data. The dispatcher creates a PrismAlgorithm for a pair, which on each call either
 * makes contacts from the top face and rim or lets the library walk the prism's triangles.
 * PrismDistance answers separately, without contacts. Grid queries take unscaled coordinates while
 * Point returns scaled ones, so callers divide by the scale first. RegisterPrismAlgorithms must
 * run before a dispatcher meets its first prism.
 */
#include "engine/physics/PrismShape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Polygon.h"

namespace engine {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether two segments cross. Each end exactly on the other's line counts as
// on one fixed side, so a path through a vertex crosses one of its edges.
bool Crosses(glm::vec2 p0, glm::vec2 p1, glm::vec2 q0, glm::vec2 q1) {
    // Zero counts as the negative side. A path from (0,-1) to (0,1) meets the edges (-1,0)-(0,0)
    // and (0,0)-(1,0) at their shared vertex; the side values of the three points are 2, 0 and -2,
    // so only the first edge is crossed and a parity count flips once. A path of no length crosses
    // nothing.
    const glm::vec2 q = q1 - q0, p = p1 - p0;
    return (Cross(q, p0 - q0) > 0.f) != (Cross(q, p1 - q0) > 0.f) &&
           (Cross(p, q0 - p0) > 0.f) != (Cross(p, q1 - p0) > 0.f);
}

float PointSegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping holds the foot of the perpendicular on the segment: for (6,0) against (0,0)-(4,0),
    // 24 / 16 becomes 1 and the distance is 2. A segment of no length is measured as the point a.
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::distance(p, a + t * ab);
}

// Even-odd test along a horizontal ray; used once per grid cell when building.
bool InsideSlow(const std::vector<glm::vec2>& pts, glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const glm::vec2 a = pts[j], b = pts[i];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

// The closest points of segments p1-q1 and p2-q2.
void ClosestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                       btVector3& c1, btVector3& c2) {
    constexpr float kEps = 1e-12f;
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    float s = 0.f, t = 0.f;
    if (a <= kEps && e <= kEps) {
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = d1.dot(r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = d1.dot(d2), denom = a * e - b * b;
            // Parallel segments leave denom near zero and start from s = 0; the clamping of t then
            // moves s. For (0,0,0)-(4,0,0) and (6,1,0)-(10,1,0), t comes out as -1.5 and is set to
            // 0, and s is found again as 1.5, cut to 1: the points are (4,0,0) and (6,1,0).
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) t = 0.f, s = std::clamp(-c / a, 0.f, 1.f);
            else if (t > 1.f) t = 1.f, s = std::clamp((b - c) / a, 0.f, 1.f);
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The outline is two-dimensional, so the y of a glm vector here is a z of the prism's frame.
glm::vec2 Xz(const btVector3& v) { return {v.x(), v.z()}; }

// A capsule's or sphere's axis in the prism's frame; false for other shapes.
bool AxisOf(const btCollisionShape* shape, const btTransform& rel, btVector3& a, btVector3& b, float& radius) {
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        btVector3 half(0.f, 0.f, 0.f);
        half[capsule->getUpAxis()] = capsule->getHalfHeight();
        a = rel(half);
        b = rel(-half);
        radius = capsule->getRadius();
        return true;
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        a = b = rel.getOrigin();
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
        return true;
    }
    return false;
}

// The contacts of a segment swept by a radius, wholly above the top, with the
// prism: the top face under the parts of the axis over the outline (at the
// ends of those parts, which is where a straight axis comes lowest), and the
// rim edges nearest to the parts outside it. Each as (point on the prism,
// normal out of the prism, distance), all in the prism's frame.
template <class Report>
void AboveTopContacts(const PrismShape& prism, const btVector3& a, const btVector3& b, float radius, float threshold,
                      Report&& report) {
    const PrismOutline& outline = prism.outline();
    const btVector3& scaling = prism.getLocalScaling();
    const glm::vec2 scale(scaling.x(), scaling.z());
    const float top = prism.top(), reach = radius + threshold;
    const glm::vec2 p0 = Xz(a), p1 = Xz(b);
    const glm::vec2 lo = (glm::min(p0, p1) - reach) / scale, hi = (glm::max(p0, p1) + reach) / scale;
    float along[24];
    int candidates = 0;
    along[candidates++] = 0.f;
    if (a != b) along[candidates++] = 1.f;
    const int ends = candidates;
    const btVector3 up(0.f, 1.f, 0.f);
    outline.ForEdgesNear(lo, hi, [&](int e) {
        const glm::vec2 q0 = prism.Point(e), q1 = prism.Point(e + 1);
        if (candidates < 24 && Crosses(p0, p1, q0, q1)) {
            const float denom = Cross(p1 - p0, q1 - q0);
            if (denom != 0.f) along[candidates++] = std::clamp(Cross(q0 - p0, q1 - q0) / denom, 0.f, 1.f);
        }
        btVector3 onAxis, onRim;
        ClosestOnSegments(a, b, btVector3(q0.x, top, q0.y), btVector3(q1.x, top, q1.y), onAxis, onRim);
        // The gap runs from rim to axis, so it gives the outward normal and, less the radius, the
        // distance: 0.4 with a radius of 0.5 is 0.1 deep. With the axis on the rim it has no
        // direction, and up is used.
        const btVector3 gap = onAxis - onRim;
        const float d = gap.length();
        if (d >= reach || outline.Inside(Xz(onAxis) / scale)) return;   // over the top: the face below is nearer
        report(onRim, d > 1e-6f ? gap / d : up, d - radius);
    });
    for (int k = 0; k < candidates; ++k) {
        const btVector3 x = a + (b - a) * along[k];
        if (k < ends && !outline.Inside(Xz(x) / scale)) continue;   // crossings lie on the outline
        const float d = x.y() - radius - top;
        if (d < threshold) report(btVector3(x.x(), top, x.z()), up, d);
    }
}

// Bodies against a prism; see the header.
class PrismAlgorithm : public btCollisionAlgorithm {
public:
    PrismAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, bool prismFirst)
        : btCollisionAlgorithm(ci), prismFirst_(prismFirst) {}

    ~PrismAlgorithm() override {
        // The manifold goes back to the dispatcher it came from. The fallback was constructed in
        // raw aligned memory, so its destructor is called by hand before the block is freed.
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
        if (fallback_) {
            fallback_->~btCollisionAlgorithm();
            btAlignedFree(fallback_);
        }
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        const btCollisionObjectWrapper* prismSide = prismFirst_ ? w0 : w1;
        const btCollisionObjectWrapper* other = prismFirst_ ? w1 : w0;
        const auto& prism = *static_cast<const PrismShape*>(prismSide->getCollisionShape());
        const btTransform& frame = prismSide->getWorldTransform();
        btVector3 a, b;
        float radius = 0.f;
        // Points are found anew every step, so none is left standing where an
        // edge used to be before the prism was scaled.
        if (!AxisOf(other->getCollisionShape(), frame.inverseTimes(other->getWorldTransform()), a, b, radius) ||
            std::min(a.y(), b.y()) < prism.top()) {
            // A body that has just sunk below the top may have left points here; the fallback has
            // a manifold of its own, and both sets would act on the body together.
            if (manifold_) manifold_->clearManifold();
            if (!fallback_) {
                btCollisionAlgorithmConstructionInfo ci;
                ci.m_dispatcher1 = m_dispatcher;
                fallback_ = new (btAlignedAlloc(sizeof(btConvexConcaveCollisionAlgorithm), 16))
                    btConvexConcaveCollisionAlgorithm(ci, w0, w1, prismFirst_);
            }
            ClearFallback();
            fallback_->processCollision(w0, w1, info, out);
            return;
        }
        ClearFallback();
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
        manifold_->clearManifold();
        // The result object adds points to the manifold last set on it, so this has to come before
        // the first report.
        out->setPersistentManifold(manifold_);
        const btMatrix3x3& turn = frame.getBasis();
        AboveTopContacts(prism, a, b, radius, manifold_->getContactBreakingThreshold(),
                         [&](const btVector3& onPrism, const btVector3& normal, float distance) {
                             const btVector3 n = turn * normal, p = frame(onPrism);
                             // The normal points at body 0, the point lies on body 1.
                             if (prismFirst_) out->addContactPoint(-n, p + n * distance, distance);
                             else out->addContactPoint(n, p, distance);
                         });
        out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.f;
    }

    void getAllContactManifolds(btManifoldArray& array) override {
        if (manifold_) array.push_back(manifold_);
        if (fallback_) fallback_->getAllContactManifolds(array);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        // The dispatcher destroys the algorithm and frees a block outside its pool with
        // btAlignedFree, so the memory has to come from btAlignedAlloc. m_swapped, set at
        // registration, says whether the prism is the first body.
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper*,
                                                       const btCollisionObjectWrapper*) override {
            // Not from the dispatcher's pool: its blocks are sized for the library's own algorithms.
            return new (btAlignedAlloc(sizeof(PrismAlgorithm), 16)) PrismAlgorithm(ci, m_swapped);
        }
    };

private:
    void ClearFallback() {
        if (!fallback_) return;
        btManifoldArray manifolds;
        fallback_->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }

    bool prismFirst_;
    btPersistentManifold* manifold_ = nullptr;
    btCollisionAlgorithm* fallback_ = nullptr;   // the library's concave way, for what is not above the top
};

// The 2D distance of a convex quadrilateral (corners counter-clockwise or
// clockwise) from the prism's outline, negative when they overlap.
float QuadDistance(const PrismShape& prism, const glm::vec2 (&corner)[4], float reach) {
    const PrismOutline& outline = prism.outline();
    const btVector3& scaling = prism.getLocalScaling();
    const glm::vec2 scale(scaling.x(), scaling.z());
    for (const glm::vec2& c : corner)
        if (outline.Inside(c / scale)) return -1.f;
    // The sign of the winding lets inQuad demand the inner side of all four sides for either order
    // of corners; a point on a side counts as in.
    const float turn = Cross(corner[1] - corner[0], corner[2] - corner[1]) > 0.f ? 1.f : -1.f;
    auto inQuad = [&](glm::vec2 p) {
        for (int i = 0; i < 4; ++i)
            if (turn * Cross(corner[(i + 1) % 4] - corner[i], p - corner[i]) < 0.f) return false;
        return true;
    };
    glm::vec2 lo = corner[0], hi = corner[0];
    for (const glm::vec2& c : corner) lo = glm::min(lo, c), hi = glm::max(hi, c);
    float best = FLT_MAX;
    bool overlap = false;
    outline.ForEdgesNear((lo - reach) / scale, (hi + reach) / scale, [&](int e) {
        if (overlap) return;
        const glm::vec2 q0 = prism.Point(e), q1 = prism.Point(e + 1);
        // Catches an outline lying wholly inside the quadrilateral, where no corner is inside the
        // outline and no sides cross.
        if (inQuad(q0)) {
            overlap = true;
            return;
        }
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 c0 = corner[i], c1 = corner[(i + 1) % 4];
            if (Crosses(c0, c1, q0, q1)) {
                overlap = true;
                return;
            }
            // Segments that do not cross are closest at an end of one of them. The fourth end, c1,
            // is left to the next side, which has it as c0.
            best = std::min({best, PointSegmentDistance(c0, q0, q1), PointSegmentDistance(q0, c0, c1),
                             PointSegmentDistance(q1, c0, c1)});
        }
    });
    return overlap ? -1.f : best;
}

// The 2D distance of a segment (a point when its ends meet) from the prism's
// outline, negative when they overlap.
float SegmentDistance(const PrismShape& prism, glm::vec2 p0, glm::vec2 p1, float reach) {
    const PrismOutline& outline = prism.outline();
    const btVector3& scaling = prism.getLocalScaling();
    const glm::vec2 scale(scaling.x(), scaling.z());
    if (outline.Inside(p0 / scale) || outline.Inside(p1 / scale)) return -1.f;
    float best = FLT_MAX;
    bool overlap = false;
    outline.ForEdgesNear((glm::min(p0, p1) - reach) / scale, (glm::max(p0, p1) + reach) / scale, [&](int e) {
        if (overlap) return;
        const glm::vec2 q0 = prism.Point(e), q1 = prism.Point(e + 1);
        if (p0 != p1 && Crosses(p0, p1, q0, q1)) {
            overlap = true;
            return;
        }
        best = std::min({best, PointSegmentDistance(p0, q0, q1), PointSegmentDistance(p1, q0, q1),
                         PointSegmentDistance(q0, p0, p1), PointSegmentDistance(q1, p0, p1)});
    });
    return overlap ? -1.f : best;
}

// A distance across combined with a gap in height: the prism is an outline
// times an interval, and so is an upright box or a level capsule.
float Combined(float across, float dy) {
    // Overlapping in plan, the two are as far apart as their heights: -1 with dy 0.2 gives 0.2,
    // and -1 with 0 is an overlap. Otherwise 3 across and 4 up give 5. A FLT_MAX may overflow to
    // infinity here, which still reads as beyond reach.
    if (across < 0.f) return dy > 0.f ? dy : -1.f;
    return std::sqrt(across * across + dy * dy);
}

}   // namespace

// --- the outline ----------------------------------------------------------------

std::shared_ptr<const PrismOutline> PrismOutline::Build(const std::vector<glm::vec2>& outline) {
    auto o = std::make_shared<PrismOutline>();
    o->points = polygon::CleanOutline(outline);
    if (o->points.empty()) return nullptr;
    o->caps = polygon::Triangulate(o->points);
    glm::vec2 lo = o->points[0], hi = o->points[0];
    for (const glm::vec2& p : o->points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // About two edges a cell along the outline: a car's footprint meets a
    // handful of edges whatever the island's size.
    const int n = std::clamp(int(std::lround(std::sqrt(float(o->points.size())) * 3.f)), 4, 64);
    // Padding the box by a ten-thousandth, half on each side, keeps the outline's outermost points
    // off the grid's border: a width of 100 becomes 100.01, starting 0.005 early. The floor of
    // 1e-3 keeps the cells from having no width.
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-3f)) * 1.0001f;
    o->origin = lo - size * 0.00005f;
    o->columns = o->rows = n;
    o->cell = size / float(n);
    const size_t cells = size_t(n) * size_t(n);
    std::vector<std::vector<int>> lists(cells);
    const size_t count = o->points.size();
    for (size_t e = 0; e < count; ++e) {
        const glm::vec2 a = o->points[e], b = o->points[(e + 1) % count];
        int c0, r0, c1, r1;
        if (!o->CellRange(glm::min(a, b), glm::max(a, b), c0, r0, c1, r1)) continue;
        // An edge goes into every cell its bounding box touches, even ones it misses: a slanted
        // edge spanning 3 by 2 cells is in 6 lists. Inside relies on no cell lacking an edge that
        // passes through it.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) lists[size_t(r * n + c)].push_back(int(e));
    }
    // cellStart holds running totals: lists of 2, 0 and 3 edges give 0, 2, 2, 5, so cell i owns
    // the edges from entry i up to entry i + 1, and an empty cell has equal entries.
    o->cellStart.push_back(0);
    o->centreInside.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        o->cellEdges.insert(o->cellEdges.end(), lists[i].begin(), lists[i].end());
        o->cellStart.push_back(int(o->cellEdges.size()));
        const glm::vec2 centre = o->origin + (glm::vec2(float(i % size_t(n)), float(i / size_t(n))) + 0.5f) * o->cell;
        o->centreInside[i] = InsideSlow(o->points, centre);
    }
    return o;
}

bool PrismOutline::CellRange(glm::vec2 lo, glm::vec2 hi, int& c0, int& r0, int& c1, int& r1) const {
    const glm::vec2 a = (lo - origin) / cell, b = (hi - origin) / cell;
    if (b.x < 0.f || b.y < 0.f || a.x >= float(columns) || a.y >= float(rows)) return false;
    c0 = std::max(int(std::floor(a.x)), 0);
    r0 = std::max(int(std::floor(a.y)), 0);
    c1 = std::min(int(std::floor(b.x)), columns - 1);
    r1 = std::min(int(std::floor(b.y)), rows - 1);
    return true;
}

bool PrismOutline::Inside(glm::vec2 p) const {
    const glm::vec2 g = (p - origin) / cell;
    // The test is negated as a whole so that a NaN, which fails each comparison, counts as outside
    // instead of reaching the conversion to int.
    if (!(g.x >= 0.f && g.y >= 0.f && g.x < float(columns) && g.y < float(rows))) return false;
    const int c = int(g.x), r = int(g.y), i = r * columns + c;
    // The cell's centre is known; every edge between it and the point is in the cell.
    const glm::vec2 centre = origin + (glm::vec2(float(c), float(r)) + 0.5f) * cell;
    bool in = centreInside[size_t(i)];
    const size_t count = points.size();
    // Each crossing flips the answer: one edge between an inside centre and the point puts the
    // point outside, two put it back in. The count is right because Build lists an edge at most
    // once per cell.
    for (int k = cellStart[size_t(i)]; k < cellStart[size_t(i) + 1]; ++k) {
        const size_t e = size_t(cellEdges[size_t(k)]);
        if (Crosses(p, centre, points[e], points[(e + 1) % count])) in = !in;
    }
    return in;
}

// --- the shape ------------------------------------------------------------------

PrismShape::PrismShape(std::shared_ptr<const PrismOutline> outline, float bottom, float top)
    : outline_(std::move(outline)), bottom_(std::min(bottom, top)), top_(std::max(bottom, top)) {
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
    // Fills localMin_ and localMax_. It reads the outline's first point, so the outline must not
    // be null or empty.
    setLocalScaling(scaling_);
}

glm::vec2 PrismShape::Point(int i) const {
    // The index wraps, so edge e can ask for e + 1: with 5 points, Point(5) is Point(0).
    const glm::vec2& p = outline_->points[size_t(i) % outline_->points.size()];
    return {p.x * scaling_.x(), p.y * scaling_.z()};
}

bool PrismShape::Inside(const btVector3& p) const {
    return p.y() >= bottom() && p.y() <= top() && outline_->Inside({p.x() / scaling_.x(), p.z() / scaling_.z()});
}

void PrismShape::setLocalScaling(const btVector3& scaling) {
    // Without signs, bottom() cannot end up above top() and the outline keeps its winding. The box
    // below has to be renewed with each change of scale, as getAabb takes the prism's size from
    // nothing else.
    scaling_ = scaling.absolute();
    glm::vec2 lo = outline_->points[0], hi = lo;
    for (const glm::vec2& p : outline_->points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    localMin_ = btVector3(lo.x * scaling_.x(), bottom(), lo.y * scaling_.z());
    localMax_ = btVector3(hi.x * scaling_.x(), top(), hi.y * scaling_.z());
}

void PrismShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    const btVector3 half = 0.5f * (localMax_ - localMin_), centre = t(0.5f * (localMax_ + localMin_));
    const btMatrix3x3 abs = t.getBasis().absolute();
    // Rows of the absolute rotation times the half size give the smallest upright box around the
    // turned one: halves (2,1,1) turned a quarter about y give (1,1,2).
    const btVector3 extent(abs[0].dot(half), abs[1].dot(half), abs[2].dot(half));
    aabbMin = centre - extent;
    aabbMax = centre + extent;
}

void PrismShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                     const btVector3& aabbMax) const {
    if (aabbMax.y() < bottom() || aabbMin.y() > top()) return;
    const glm::vec2 scale(scaling_.x(), scaling_.z());
    const float y0 = bottom(), y1 = top();
    btVector3 v[3];
    outline_->ForEdgesNear(Xz(aabbMin) / scale, Xz(aabbMax) / scale, [&](int e) {
        const glm::vec2 a = Point(e), b = Point(e + 1);
        v[0] = {a.x, y0, a.y}, v[1] = {b.x, y0, b.y}, v[2] = {b.x, y1, b.y};
        callback->processTriangle(v, 0, 2 * e);
        v[1] = {b.x, y1, b.y}, v[2] = {a.x, y1, a.y};
        callback->processTriangle(v, 0, 2 * e + 1);
    });
    // The numbers of the caps follow those of the sides: with 5 points the sides take 0 to 9, and
    // the first cap triangle is 10 on top and 11 below, the next 12 and 13.
    const int sides = 2 * int(outline_->points.size());
    const std::vector<int>& caps = outline_->caps;
    for (size_t t = 0; t + 2 < caps.size(); t += 3) {
        const glm::vec2 a = Point(caps[t]), b = Point(caps[t + 1]), c = Point(caps[t + 2]);
        const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        if (hi.x < aabbMin.x() || lo.x > aabbMax.x() || hi.y < aabbMin.z() || lo.y > aabbMax.z()) continue;
        for (const float y : {y1, y0}) {
            if (y < aabbMin.y() || y > aabbMax.y()) continue;
            v[0] = {a.x, y, a.y}, v[1] = {b.x, y, b.y}, v[2] = {c.x, y, c.y};
            callback->processTriangle(v, 0, sides + int(t) / 3 * 2 + (y == y0));
        }
    }
}

// --- the library's side -----------------------------------------------------------

void RegisterPrismAlgorithms(btCollisionDispatcher& dispatcher) {
    // The dispatcher keeps the pointers it is given, so the two creators are static rather than
    // local; they hold no state of a pair and can serve several dispatchers.
    static PrismAlgorithm::CreateFunc bodyFirst, prismFirst;
    prismFirst.m_swapped = true;
    for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
        if (!btBroadphaseProxy::isConvex(type)) continue;
        // The table is looked up by type in the order of the pair, so both orders are entered,
        // each with the creator that knows where the prism is.
        dispatcher.registerCollisionCreateFunc(type, CUSTOM_CONCAVE_SHAPE_TYPE, &bodyFirst);
        dispatcher.registerCollisionCreateFunc(CUSTOM_CONCAVE_SHAPE_TYPE, type, &prismFirst);
    }
}

std::optional<float> PrismDistance(const btCollisionObject* object, const btConvexShape* shape,
                                   const btTransform& world, float reach) {
    const auto& prism = *static_cast<const PrismShape*>(object->getCollisionShape());
    const btTransform rel = object->getWorldTransform().inverseTimes(world);
    const int type = shape->getShapeType();
    // True for a box turned about the vertical only, to within about a quarter of a degree, and
    // also for one upside down.
    if (type == BOX_SHAPE_PROXYTYPE && std::abs(rel.getBasis()[1][1]) > 1.f - 1e-5f) {
        // Upright: its footprint against the outline, its height against the prism's.
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        glm::vec2 corner[4];
        const float sx[4] = {-1.f, 1.f, 1.f, -1.f}, sz[4] = {-1.f, -1.f, 1.f, 1.f};
        for (int i = 0; i < 4; ++i) corner[i] = Xz(rel(btVector3(sx[i] * h.x(), 0.f, sz[i] * h.z())));
        const float y = rel.getOrigin().y();
        // At most one of the two gaps is positive. With the prism from 0 to 1, a box of half
        // height 0.5 centred at 3 gives max(0, -3.5, 1.5) = 1.5.
        const float dy = std::max({0.f, prism.bottom() - (y + h.y()), (y - h.y()) - prism.top()});
        if (dy > reach) return dy;
        return Combined(QuadDistance(prism, corner, reach), dy);
    }
    btVector3 a, b;
    float radius = 0.f;
    if (AxisOf(shape, rel, a, b, radius) && std::abs(a.y() - b.y()) < 1e-5f) {
        // A level capsule (a car's body) or a sphere: its axis against the
        // outline at the axis's height, less the radius.
        const float y = a.y();
        const float dy = std::max({0.f, prism.bottom() - y, y - prism.top()});
        if (dy > reach + radius) return dy - radius;
        // The radius is taken off at the end, so the search has to go that much farther. An axis
        // 0.6 across and 0.8 up with radius 0.5 gives 1 - 0.5 = 0.5; one over the outline and 0.4
        // up gives -0.1.
        const float d = Combined(SegmentDistance(prism, Xz(a), Xz(b), reach + radius), dy);
        return d < 0.f ? -1.f : d - radius;
    }
    // These shapes contain their own origin: one inside means overlap.
    const bool centred = type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
                         type == CAPSULE_SHAPE_PROXYTYPE || type == CYLINDER_SHAPE_PROXYTYPE ||
                         type == CONE_SHAPE_PROXYTYPE;
    // A convex hull is left out because its origin may lie outside it.
    if (centred && prism.Inside(rel.getOrigin())) return -1.f;
    return std::nullopt;
}

}   // namespace engine
