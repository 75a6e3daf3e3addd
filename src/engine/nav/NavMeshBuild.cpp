// Navigation-mesh builds and queries. In order:
//   settings in voxels (Derive); the sources as one world-space triangle soup
//   (Gather); one-voxel erosion (ErodeBorderCells); the row rasteriser for
//   flat triangles (Rasterize); the Detour tile (MakeTile); reuse of the last
//   full build (RescaleOf, RescaledTile); the full Recast build (FullTile);
//   NavMeshBuild::Build, which picks one of the two; then the queries.
#include "engine/nav/NavMeshBuild.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "RecastAlloc.h"
#include "engine/nav/Terrain.h"

namespace engine {

namespace {

constexpr int kMaxVertsPerPoly = 6;   // Detour's limit
constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr float kWalkableToleranceDegrees = 0.5f;   // a slope of 0 must still accept a flat floor
constexpr float kSnapExtent = 2.f;                  // how far off the mesh a ray or path may start or end
constexpr int kMinRegionArea = 16;                  // voxels; smaller islands of floor are dropped
constexpr int kMergeRegionArea = 400;

// Recast takes and gives back a few megabytes a build (the heightfield, its
// compact copy, the region and contour buffers). Fresh from the system each
// time, their pages cost about a fifth of a build in page faults, so large
// blocks given back on a thread are kept for that thread's next build.
constexpr size_t kKeptBlockMin = 64 * 1024;
constexpr size_t kKeptBytesMax = 64 * 1024 * 1024;

struct alignas(std::max_align_t) BlockHeader {
    size_t size;
};

struct KeptBlocks {
    std::vector<BlockHeader*> blocks;
    size_t bytes = 0;
    ~KeptBlocks() {
        for (BlockHeader* b : blocks) std::free(b);
    }
};
thread_local KeptBlocks kept;

void* RecastAlloc(size_t size, rcAllocHint) {
    if (size >= kKeptBlockMin) {
        // The smallest kept block that fits, wasting at most half of it.
        size_t best = kept.blocks.size();
        for (size_t i = 0; i < kept.blocks.size(); ++i) {
            const size_t have = kept.blocks[i]->size;
            if (have >= size && have <= 2 * size && (best == kept.blocks.size() || have < kept.blocks[best]->size))
                best = i;
        }
        if (best < kept.blocks.size()) {
            BlockHeader* b = kept.blocks[best];
            kept.blocks[best] = kept.blocks.back();
            kept.blocks.pop_back();
            kept.bytes -= b->size;
            return b + 1;
        }
    }
    auto* b = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!b) return nullptr;
    b->size = size;
    return b + 1;
}

void RecastFree(void* p) {
    if (!p) return;
    BlockHeader* b = static_cast<BlockHeader*>(p) - 1;
    if (b->size >= kKeptBlockMin && kept.bytes + b->size <= kKeptBytesMax) {
        kept.blocks.push_back(b);
        kept.bytes += b->size;
        return;
    }
    std::free(b);
}

void UseKeptBlocks() {
    static std::once_flag once;
    std::call_once(once, [] { rcAllocSetCustom(RecastAlloc, RecastFree); });
}

// Grid and agent sizes in voxels, derived from the settings.
struct Voxels {
    float cs, ch;
    int height, climb, radius;
    float walkableCos;
};

Voxels Derive(const NavMeshBuildSettings& s) {
    Voxels v{};
    v.cs = std::max(0.01f, s.overrideVoxelSize ? s.voxelSize : s.agentRadius / 3.f);
    // Cells a quarter of a voxel high: heights stay as fine as the game's
    // first grid (0.12 across, half of that high) had them, while the grid
    // across grew coarser; a climb of one cell keeps a floor near a cell
    // boundary in one piece.
    v.ch = v.cs * 0.25f;
    v.height = std::max(3, int(std::ceil(s.agentHeight / v.ch)));
    // At least one cell of climb: with none, a flat top whose height falls on a
    // cell boundary breaks into ledges.
    v.climb = std::max(1, int(std::floor(s.agentClimb / v.ch)));
    v.radius = std::max(0, int(std::ceil(s.agentRadius / v.cs)));
    v.walkableCos = std::cos(glm::radians(std::clamp(s.agentSlope, kWalkableToleranceDegrees, 89.f)));
    return v;
}

struct SourceKey {
    NavMeshBuildSourceShape shape;
    const void* object;
    int area;
    glm::mat4 transform;
};

// World-space triangle soup with a Recast area per triangle.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    glm::vec3 min{FLT_MAX}, max{-FLT_MAX};
};

void Append(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>* normals, const unsigned* indices,
            size_t indexCount, const glm::mat4& m, int area, float walkableCos, Soup& out) {
    const int base = int(out.verts.size() / 3);
    for (const glm::vec3& p : positions) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.f));
        out.verts.insert(out.verts.end(), {w.x, w.y, w.z});
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
    const auto world = [&](unsigned i) {
        return glm::vec3(out.verts[(base + int(i)) * 3], out.verts[(base + int(i)) * 3 + 1],
                         out.verts[(base + int(i)) * 3 + 2]);
    };
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        const unsigned a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        glm::vec3 n = glm::cross(world(b) - world(a), world(c) - world(a));
        if (mirrored) n = -n;
        // Vertex normals, when the mesh has them, settle which side is up
        // whatever winding its maker used.
        if (normals && normals->size() == positions.size()) {
            const glm::vec3 ref = normalMatrix * ((*normals)[a] + (*normals)[b] + (*normals)[c]);
            if (glm::dot(ref, n) < 0.f) n = -n;
        }
        const float len = glm::length(n);
        const bool walkable = len > 0.f && n.y / len >= walkableCos;
        out.tris.insert(out.tris.end(), {base + int(a), base + int(b), base + int(c)});
        out.areas.push_back(walkable ? (unsigned char)(area + 1) : RC_NULL_AREA);
    }
}

Soup Gather(const std::vector<NavMeshBuildSource>& sources, float walkableCos) {
    Soup soup;
    std::vector<glm::vec3> terrainPositions;
    std::vector<unsigned> terrainIndices;
    for (const NavMeshBuildSource& s : sources) {
        const int area = std::clamp(s.area, 0, 30);
        if (s.shape == NavMeshBuildSourceShape::Mesh && s.sourceMesh) {
            const Mesh& m = *s.sourceMesh;
            Append(m.positions, &m.normals, m.indices.data(), m.indices.size(), s.transform, area, walkableCos, soup);
        } else if (s.shape == NavMeshBuildSourceShape::Terrain && s.terrain) {
            terrainPositions.clear();
            terrainIndices.clear();
            s.terrain->Triangulate(terrainPositions, terrainIndices);
            Append(terrainPositions, nullptr, terrainIndices.data(), terrainIndices.size(), s.transform, area,
                   walkableCos, soup);
        }
    }
    return soup;
}

std::vector<SourceKey> Keys(const std::vector<NavMeshBuildSource>& sources) {
    std::vector<SourceKey> keys;
    keys.reserve(sources.size());
    for (const NavMeshBuildSource& s : sources)
        keys.push_back(
            {s.shape,
             s.shape == NavMeshBuildSourceShape::Mesh ? (const void*)s.sourceMesh.get() : (const void*)s.terrain.get(),
             s.area, s.transform});
    return keys;
}

bool Near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(a[c][r] - b[c][r]) > 1e-4f * (1.f + std::fabs(b[c][r]))) return false;
    return true;
}

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// What dtCreateNavMeshData needs, in one place for full and rescaled builds.
struct TileInput {
    const unsigned short* verts;
    int vertCount;
    const unsigned short* polys;
    int polyCount;
    const unsigned char* recastAreas;
    int nvp;
    glm::vec3 bmin, bmax;
    float cs, ch;
    const rcPolyMeshDetail* detail = nullptr;
};

// Erosion by one voxel takes exactly the cells that lack a walkable neighbour
// on one of their four sides; a single pass does that without the distance
// field that deeper erosion needs.
void ErodeBorderCells(rcCompactHeightfield& chf) {
    std::vector<unsigned char> border(size_t(chf.spanCount), 0);
    for (int y = 0; y < chf.height; ++y)
        for (int x = 0; x < chf.width; ++x) {
            const rcCompactCell& c = chf.cells[x + y * chf.width];
            for (int i = int(c.index), n = int(c.index + c.count); i < n; ++i) {
                if (chf.areas[i] == RC_NULL_AREA) continue;
                const rcCompactSpan& s = chf.spans[i];
                for (int dir = 0; dir < 4 && !border[size_t(i)]; ++dir) {
                    const int con = rcGetCon(s, dir);
                    if (con == RC_NOT_CONNECTED) {
                        border[size_t(i)] = 1;
                        break;
                    }
                    const int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
                    const int ni = int(chf.cells[nx + ny * chf.width].index) + con;
                    if (chf.areas[ni] == RC_NULL_AREA) border[size_t(i)] = 1;
                }
            }
        }
    for (int i = 0; i < chf.spanCount; ++i)
        if (border[size_t(i)]) chf.areas[i] = RC_NULL_AREA;
}

// x extent of triangle (a, b, c) inside the strip z0 ≤ z ≤ z1, seen from above; false when it misses.
bool StripExtent(const float* a, const float* b, const float* c, float z0, float z1, float& minX, float& maxX) {
    float poly[2][12];   // (x, z) pairs; clipping a triangle by two planes leaves at most five corners
    int n = 3;
    const float* v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) poly[0][i * 2] = v[i][0], poly[0][i * 2 + 1] = v[i][2];
    int cur = 0;
    for (int side = 0; side < 2; ++side) {
        const float bound = side == 0 ? z0 : z1;
        const float sign = side == 0 ? 1.f : -1.f;   // keep sign * (z - bound) ≥ 0
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const float* p = &poly[cur][i * 2];
            const float* q = &poly[cur][((i + 1) % n) * 2];
            const float dp = sign * (p[1] - bound), dq = sign * (q[1] - bound);
            if (dp >= 0.f) poly[1 - cur][m * 2] = p[0], poly[1 - cur][m * 2 + 1] = p[1], ++m;
            if ((dp >= 0.f) != (dq >= 0.f)) {
                const float t = dp / (dp - dq);
                poly[1 - cur][m * 2] = p[0] + (q[0] - p[0]) * t, poly[1 - cur][m * 2 + 1] = bound, ++m;
            }
        }
        cur = 1 - cur;
        n = m;
        if (n < 3) return false;
    }
    minX = FLT_MAX, maxX = -FLT_MAX;
    for (int i = 0; i < n; ++i) minX = std::min(minX, poly[cur][i * 2]), maxX = std::max(maxX, poly[cur][i * 2]);
    return maxX > minX;
}

// An empty column needs no merging: the span goes straight in, from the
// heightfield's own pools. Otherwise Recast merges it.
bool PutSpan(rcContext& ctx, rcHeightfield& hf, int x, int z, int smin, int smax, unsigned char area, int mergeThr) {
    rcSpan*& column = hf.spans[x + z * hf.width];
    if (column) return rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, area, mergeThr);
    if (!hf.freelist) {
        auto* pool = static_cast<rcSpanPool*>(rcAlloc(sizeof(rcSpanPool), RC_ALLOC_PERM));
        if (!pool) return false;
        pool->next = hf.pools;
        hf.pools = pool;
        for (int i = RC_SPANS_PER_POOL - 1; i >= 0; --i) {
            pool->items[i].next = hf.freelist;
            hf.freelist = &pool->items[i];
        }
    }
    rcSpan* span = hf.freelist;
    hf.freelist = span->next;
    span->smin = unsigned(smin);
    span->smax = unsigned(smax);
    span->area = area;
    span->next = nullptr;
    column = span;
    return true;
}

// Recast clips every triangle against every cell it covers, which is most of
// a build's time on a big flat island. A triangle whose heights all fall in
// one cell needs no per-cell heights: each row's covered cells form one run,
// found from the triangle clipped to the row alone. Steeper triangles go the
// ordinary way. Triangles that face nothing and lie below every floor (the
// island's underside) can neither carry nor cover an agent and are skipped.
void Rasterize(rcContext& ctx, const Soup& soup, rcHeightfield& hf, int mergeThr) {
    float lowestFloor = FLT_MAX;
    for (size_t t = 0; t < soup.areas.size(); ++t)
        if (soup.areas[t] != RC_NULL_AREA)
            for (int k = 0; k < 3; ++k)
                lowestFloor = std::min(lowestFloor, soup.verts[size_t(soup.tris[t * 3 + k]) * 3 + 1]);
    const float ics = 1.f / hf.cs, ich = 1.f / hf.ch;
    const float height = hf.bmax[1] - hf.bmin[1];
    for (size_t t = 0; t < soup.areas.size(); ++t) {
        const float* a = &soup.verts[size_t(soup.tris[t * 3]) * 3];
        const float* b = &soup.verts[size_t(soup.tris[t * 3 + 1]) * 3];
        const float* c = &soup.verts[size_t(soup.tris[t * 3 + 2]) * 3];
        const unsigned char area = soup.areas[t];
        const float ymin = std::min({a[1], b[1], c[1]}), ymax = std::max({a[1], b[1], c[1]});
        if (area == RC_NULL_AREA && ymax < lowestFloor - hf.ch) continue;
        if (ymax - ymin > hf.ch) {
            rcRasterizeTriangle(&ctx, a, b, c, area, hf, mergeThr);
            continue;
        }
        const float spanMin = ymin - hf.bmin[1], spanMax = ymax - hf.bmin[1];
        if (spanMax < 0.f || spanMin > height) continue;
        const int smin = std::clamp(int(std::floor(spanMin * ich)), 0, RC_SPAN_MAX_HEIGHT);
        const int smax = std::clamp(int(std::ceil(spanMax * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
        const float zmin = std::min({a[2], b[2], c[2]}), zmax = std::max({a[2], b[2], c[2]});
        const int r0 = std::max(0, int(std::floor((zmin - hf.bmin[2]) * ics)));
        const int r1 = std::min(hf.height - 1, int(std::ceil((zmax - hf.bmin[2]) * ics)) - 1);
        for (int r = r0; r <= r1; ++r) {
            float minX, maxX;
            const float z0 = hf.bmin[2] + float(r) * hf.cs;
            if (!StripExtent(a, b, c, z0, z0 + hf.cs, minX, maxX)) continue;
            const int x0 = std::max(0, int(std::floor((minX - hf.bmin[0]) * ics)));
            const int x1 = std::min(hf.width - 1, int(std::ceil((maxX - hf.bmin[0]) * ics)) - 1);
            for (int x = x0; x <= x1; ++x)
                if (!PutSpan(ctx, hf, x, r, smin, smax, area, mergeThr)) return;
        }
    }
}

dtQueryFilter Filter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(areaMask == kAllAreas ? 0xffff : (unsigned short)(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

// Most points asked about stand over the mesh (an agent's own position). The
// polygons whose bounds a narrow box round such a point meets are few, and
// the one it stands over is found by their heights alone. One within the
// climb of the point measures 0, which nothing can beat: it is what the wide
// search would answer (the same measure, the first such in the same order),
// found without weighing the edges of every long triangle the wide box meets.
dtStatus NearestPoly(const dtNavMeshQuery& query, const dtNavMesh& mesh, const glm::vec3& p, const glm::vec3& ext,
                     const dtQueryFilter& filter, dtPolyRef& ref, glm::vec3& nearest) {
    constexpr float kNarrow = 0.05f;
    constexpr int kMaxNear = 64;
    if (ext.x > kNarrow && ext.z > kNarrow) {
        const glm::vec3 narrow(kNarrow, ext.y, kNarrow);
        dtPolyRef polys[kMaxNear];
        int count = 0;
        if (dtStatusSucceed(query.queryPolygons(&p.x, &narrow.x, &filter, polys, &count, kMaxNear)))
            for (int i = 0; i < count; ++i) {
                const dtMeshTile* tile = nullptr;
                const dtPoly* poly = nullptr;
                float y = 0.f;
                // A height is found only for a point over the polygon.
                if (dtStatusFailed(mesh.getTileAndPolyByRef(polys[i], &tile, &poly)) ||
                    poly->getType() != DT_POLYTYPE_GROUND || dtStatusFailed(query.getPolyHeight(polys[i], &p.x, &y)))
                    continue;
                if (std::abs(p.y - y) > tile->header->walkableClimb) continue;
                ref = polys[i];
                nearest = {p.x, y, p.z};
                return DT_SUCCESS;
            }
    }
    return query.findNearestPoly(&p.x, &ext.x, &filter, &ref, &nearest.x);
}

}   // namespace

struct NavMeshBuild::Keyframe {
    NavMeshBuildSettings settings;
    NavBounds bounds;
    std::vector<SourceKey> sources;
    glm::vec3 sourceMin{0.f}, sourceMax{0.f};
    std::vector<glm::vec3> verts;        // the polygon mesh in world units
    std::vector<unsigned short> polys;   // Recast layout: nvp indices then nvp neighbours each
    int nvp = 3;
    std::vector<unsigned char> areas;   // Recast areas (game area + 1)
    int polyCount = 0;
};

namespace {

using Keyframe = NavMeshBuild::Keyframe;

struct Tile {
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh{nullptr, dtFreeNavMesh};
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{nullptr, dtFreeNavMeshQuery};
};

// Builds the Detour mesh and its query object for one tile; false when Detour refuses.
bool MakeTile(const TileInput& in, const NavMeshBuildSettings& settings, const Voxels& vox, Tile& tile) {
    std::vector<unsigned short> flags(size_t(in.polyCount));
    std::vector<unsigned char> areas(size_t(in.polyCount));
    for (int i = 0; i < in.polyCount; ++i) {
        areas[size_t(i)] = (unsigned char)(in.recastAreas[i] - 1);
        flags[size_t(i)] = (unsigned short)(1u << std::min(15, int(areas[size_t(i)])));
    }
    dtNavMeshCreateParams p{};
    p.verts = in.verts;
    p.vertCount = in.vertCount;
    p.polys = in.polys;
    p.polyFlags = flags.data();
    p.polyAreas = areas.data();
    p.polyCount = in.polyCount;
    p.nvp = in.nvp;
    if (in.detail) {
        p.detailMeshes = in.detail->meshes;
        p.detailVerts = in.detail->verts;
        p.detailVertsCount = in.detail->nverts;
        p.detailTris = in.detail->tris;
        p.detailTriCount = in.detail->ntris;
    }
    p.walkableHeight = settings.agentHeight;
    p.walkableRadius = settings.agentRadius;
    p.walkableClimb = float(vox.climb) * vox.ch;
    p.bmin[0] = in.bmin.x, p.bmin[1] = in.bmin.y, p.bmin[2] = in.bmin.z;
    p.bmax[0] = in.bmax.x, p.bmax[1] = in.bmax.y, p.bmax[2] = in.bmax.z;
    p.cs = in.cs;
    p.ch = in.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return false;
    }
    tile.mesh.reset(mesh);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes))) {
        dtFreeNavMeshQuery(query);
        tile.mesh.reset();
        return false;
    }
    tile.query.reset(query);
    return true;
}

// The transform taking the keyframe's sources to these, when it is one
// horizontal scale (within kRescaleRange) and shift that the keyframe's
// polygons can follow.
bool RescaleOf(const Keyframe& k, const NavMeshBuildSettings& settings, const NavBounds& bounds,
               const std::vector<SourceKey>& keys, glm::mat4& a) {
    if (!(k.settings == settings) || !(k.bounds == bounds) || k.sources.size() != keys.size() || keys.empty())
        return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].shape != k.sources[i].shape || keys[i].object != k.sources[i].object ||
            keys[i].area != k.sources[i].area)
            return false;
    a = keys[0].transform * glm::inverse(k.sources[0].transform);
    for (size_t i = 1; i < keys.size(); ++i)
        if (!Near(keys[i].transform, a * k.sources[i].transform)) return false;
    const float lo = 1.f - NavMeshBuild::kRescaleRange, hi = 1.f / lo;
    const bool horizontalScale =
        std::fabs(a[0][1]) < 1e-4f && std::fabs(a[0][2]) < 1e-4f && std::fabs(a[1][0]) < 1e-4f &&
        std::fabs(a[1][2]) < 1e-4f && std::fabs(a[2][0]) < 1e-4f && std::fabs(a[2][1]) < 1e-4f &&
        std::fabs(a[1][1] - 1.f) < 1e-4f && a[0][0] >= lo && a[0][0] <= hi && a[2][2] >= lo && a[2][2] <= hi;
    if (!horizontalScale) return false;
    // Scaling commutes with the build only where the box clipped nothing that
    // the scale moves: the sides always, the top and bottom unless shifted.
    const glm::vec3 boxMin = bounds.min(), boxMax = bounds.max();
    const glm::vec3 nmin = glm::vec3(a * glm::vec4(k.sourceMin, 1.f)),
                    nmax = glm::vec3(a * glm::vec4(k.sourceMax, 1.f));
    const auto insideXZ = [&](const glm::vec3& mn, const glm::vec3& mx) {
        return mn.x >= boxMin.x && mn.z >= boxMin.z && mx.x <= boxMax.x && mx.z <= boxMax.z;
    };
    const bool yClipped = k.sourceMin.y < boxMin.y || k.sourceMax.y > boxMax.y;
    return insideXZ(k.sourceMin, k.sourceMax) && insideXZ(nmin, nmax) && (!yClipped || std::fabs(a[3][1]) < 1e-5f);
}

// The keyframe's polygons moved by a. A grid sixteen times finer than the
// voxels keeps the scaled corners where the scale put them.
bool RescaledTile(const Keyframe& k, const glm::mat4& a, const NavMeshBuildSettings& settings, const Voxels& vox,
                  Tile& tile) {
    if (k.polyCount == 0) return true;
    std::vector<glm::vec3> world(k.verts.size());
    glm::vec3 wmin(FLT_MAX), wmax(-FLT_MAX);
    for (size_t i = 0; i < k.verts.size(); ++i) {
        world[i] = glm::vec3(a * glm::vec4(k.verts[i], 1.f));
        wmin = glm::min(wmin, world[i]);
        wmax = glm::max(wmax, world[i]);
    }
    const glm::vec3 extent = wmax - wmin + glm::vec3(1.f);
    const float qcs = std::max(vox.cs / 16.f, std::max(extent.x, extent.z) / 60000.f);
    const float qch = std::max(vox.ch / 16.f, extent.y / 60000.f);
    const glm::vec3 origin = wmin - glm::vec3(0.5f);
    std::vector<unsigned short> q(world.size() * 3);
    for (size_t i = 0; i < world.size(); ++i) {
        q[i * 3] = (unsigned short)std::lround((world[i].x - origin.x) / qcs);
        q[i * 3 + 1] = (unsigned short)std::lround((world[i].y - origin.y) / qch);
        q[i * 3 + 2] = (unsigned short)std::lround((world[i].z - origin.z) / qcs);
    }
    const TileInput in{
        q.data(), int(world.size()), k.polys.data(), k.polyCount, k.areas.data(), k.nvp, origin, origin + extent, qcs,
        qch};
    return MakeTile(in, settings, vox, tile);
}

// A full Recast build of the sources' part of the box; keeps its polygons in
// key for later rescaling. True also when there is nothing to walk on.
bool FullTile(const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources,
              const NavBounds& bounds, const Voxels& vox, const NavBuildOptions& options, Keyframe& key, Tile& tile) {
    const glm::vec3 boxMin = bounds.min(), boxMax = bounds.max();
    Soup soup = Gather(sources, vox.walkableCos);
    if (soup.tris.empty()) return true;
    key.sourceMin = soup.min;
    key.sourceMax = soup.max;
    glm::vec3 rmin = boxMin, rmax = boxMax;
    if (options.clipToSources) {
        rmin.x = std::max(rmin.x, soup.min.x), rmin.z = std::max(rmin.z, soup.min.z);
        rmax.x = std::min(rmax.x, soup.max.x), rmax.z = std::min(rmax.z, soup.max.z);
    }
    if (rmin.x >= rmax.x || rmin.z >= rmax.z || boxMin.y >= boxMax.y) return true;
    // The grid stays aligned with the whole box's, so clipping changes no voxel.
    const float ox = boxMin.x + std::floor((rmin.x - boxMin.x) / vox.cs) * vox.cs;
    const float oz = boxMin.z + std::floor((rmin.z - boxMin.z) / vox.cs) * vox.cs;
    const int w = std::max(1, int(std::ceil((rmax.x - ox) / vox.cs)));
    const int h = std::max(1, int(std::ceil((rmax.z - oz) / vox.cs)));
    const float bmin[3] = {ox, boxMin.y, oz};
    const float bmax[3] = {ox + float(w) * vox.cs, boxMax.y, oz + float(h) * vox.cs};

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, w, h, bmin, bmax, vox.cs, vox.ch)) return false;
    if (options.flatRasterizer) {
        Rasterize(ctx, soup, *solid, vox.climb);
    } else if (!rcRasterizeTriangles(&ctx, soup.verts.data(), int(soup.verts.size() / 3), soup.tris.data(),
                                     soup.areas.data(), int(soup.areas.size()), *solid, vox.climb)) {
        return false;
    }
    // No ledge filter: it would take a further voxel off every rim, and the
    // erosion below already keeps agents off the drop.
    rcFilterLowHangingWalkableObstacles(&ctx, vox.climb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, vox.height, *solid);
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, vox.height, vox.climb, *solid, *chf)) return false;
    solid.reset();
    if (vox.radius == 1) ErodeBorderCells(*chf);
    else if (vox.radius > 1 && !rcErodeWalkableArea(&ctx, vox.radius, *chf)) return false;
    if (options.monotoneRegions) {
        if (!rcBuildRegionsMonotone(&ctx, *chf, 0, kMinRegionArea, kMergeRegionArea)) return false;
    } else if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, kMinRegionArea, kMergeRegionArea)) {
        return false;
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, 1.0f, 0, *cset, RC_CONTOUR_TESS_WALL_EDGES)) return false;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    // Triangles unless asked: merging one big convex contour into hexagons
    // grows with the cube of its corners (a fifth of a large island's build),
    // and the queries hardly notice the extra polygons.
    const int nvp = options.trianglesOnly ? 3 : kMaxVertsPerPoly;
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, nvp, *pmesh)) return false;
    RecastPtr<rcPolyMeshDetail> dmesh;
    if (options.detailMesh) {
        dmesh.reset(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, vox.cs * 6.f, vox.ch, *dmesh)) return false;
    }

    key.polyCount = pmesh->npolys;
    key.verts.resize(size_t(pmesh->nverts));
    for (int i = 0; i < pmesh->nverts; ++i) {
        const unsigned short* v = &pmesh->verts[i * 3];
        key.verts[size_t(i)] = {pmesh->bmin[0] + float(v[0]) * pmesh->cs, pmesh->bmin[1] + float(v[1]) * pmesh->ch,
                                pmesh->bmin[2] + float(v[2]) * pmesh->cs};
    }
    key.nvp = nvp;
    key.polys.assign(pmesh->polys, pmesh->polys + size_t(pmesh->npolys) * 2 * size_t(nvp));
    key.areas.assign(pmesh->areas, pmesh->areas + pmesh->npolys);
    if (pmesh->npolys == 0) return true;
    const TileInput in{pmesh->verts,
                       pmesh->nverts,
                       pmesh->polys,
                       pmesh->npolys,
                       pmesh->areas,
                       nvp,
                       {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]},
                       {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]},
                       pmesh->cs,
                       pmesh->ch,
                       dmesh.get()};
    return MakeTile(in, settings, vox, tile);
}

}   // namespace

void NavMeshBuild::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMeshBuild::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
NavMeshBuild::~NavMeshBuild() = default;

// --- building ---------------------------------------------------------------------------

NavMeshBuildPtr NavMeshBuild::Build(const NavMeshBuildSettings& settings,
                                    const std::vector<NavMeshBuildSource>& sources, const NavBounds& bounds,
                                    const NavMeshBuild* previous, const NavBuildOptions& options) {
    UseKeptBlocks();
    std::shared_ptr<NavMeshBuild> out(new NavMeshBuild());
    const Voxels vox = Derive(settings);
    out->cellHeight_ = vox.ch;
    std::vector<SourceKey> keys = Keys(sources);
    Tile tile;
    glm::mat4 a(1.f);
    bool ok;
    if (options.rescale && previous && previous->keyframe_ &&
        RescaleOf(*previous->keyframe_, settings, bounds, keys, a)) {
        out->keyframe_ = previous->keyframe_;
        out->rescaled_ = true;
        ok = RescaledTile(*out->keyframe_, a, settings, vox, tile);
    } else {
        auto key = std::make_shared<Keyframe>();
        key->settings = settings;
        key->bounds = bounds;
        key->sources = std::move(keys);
        ok = FullTile(settings, sources, bounds, vox, options, *key, tile);
        out->keyframe_ = std::move(key);
    }
    out->failed_ = !ok;
    out->mesh_.reset(tile.mesh.release());
    out->query_.reset(tile.query.release());
    return out;
}

int NavMeshBuild::polygonCount() const {
    if (!mesh_) return 0;
    const dtNavMesh& m = *mesh_;
    const dtMeshTile* tile = m.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// --- queries ------------------------------------------------------------------------------

bool NavMeshBuild::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& nearest,
                               int areaMask) const {
    if (!query_) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    // A found-nothing answer still reports success: only the ref tells.
    if (dtStatusFailed(NearestPoly(*query_, *mesh_, p, halfExtents, filter, ref, nearest)) || ref == 0) return false;
    return true;
}

namespace {
// The ray's part of Raycast, from a start already on polygon `start`.
bool RayFrom(const dtNavMeshQuery& query, dtPolyRef start, const glm::vec3& s, const glm::vec3& to,
             const dtQueryFilter& filter, NavMeshHit& hit) {
    float t = 0.f;
    glm::vec3 normal(0.f);
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query.raycast(start, &s.x, &to.x, &filter, &t, &normal.x, path, &count, kMaxPathPolys))) {
        hit.position = s;
        hit.distance = 0.f;
        hit.hit = true;
        return true;
    }
    const bool blocked = t <= 1.f;
    glm::vec3 end = blocked ? s + (to - s) * t : to;
    float y = 0.f;
    if (count > 0 && dtStatusSucceed(query.getPolyHeight(path[count - 1], &end.x, &y))) end.y = y;
    hit.position = end;
    hit.normal = blocked ? normal : glm::vec3(0.f);
    hit.distance = glm::distance(s, end);
    hit.hit = blocked;
    return blocked;
}

// SamplePosition's search, also giving the polygon it found.
bool SampleOn(const dtNavMeshQuery& query, const dtNavMesh& mesh, const glm::vec3& p, float maxDistance,
              float cellHeight, const dtQueryFilter& filter, dtPolyRef& ref, NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (!(maxDistance >= 0.f)) return false;
    const glm::vec3 ext(maxDistance, std::max(maxDistance, 2.f * cellHeight), maxDistance);
    glm::vec3 nearest;
    // A found-nothing answer still reports success: only the ref tells.
    if (dtStatusFailed(NearestPoly(query, mesh, p, ext, filter, ref, nearest)) || ref == 0) return false;
    // The search is a box; "within d" is a ball.
    const float d = glm::distance(p, nearest);
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.normal = {0.f, 1.f, 0.f};
    hit.distance = d;
    hit.hit = true;
    return true;
}
}   // namespace

bool NavMeshBuild::SamplePosition(const glm::vec3& p, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    dtPolyRef ref = 0;
    return query_ && SampleOn(*query_, *mesh_, p, maxDistance, cellHeight_, Filter(areaMask), ref, hit);
}

bool NavMeshBuild::SampleAndRaycast(const glm::vec3& p, float maxDistance, const glm::vec3& to, NavMeshHit& start,
                                    NavMeshHit& hit, bool& blocked, int areaMask) const {
    start = NavMeshHit{};
    if (!query_) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    if (!SampleOn(*query_, *mesh_, p, maxDistance, cellHeight_, filter, ref, start)) return false;
    hit = NavMeshHit{};
    blocked = RayFrom(*query_, ref, start.position, to, filter, hit);
    return true;
}

bool NavMeshBuild::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit{};
    const dtQueryFilter filter = Filter(areaMask);
    const glm::vec3 ext(kSnapExtent, std::max(kSnapExtent, 2.f * cellHeight_), kSnapExtent);
    dtPolyRef start = 0;
    glm::vec3 s;
    if (!query_ || dtStatusFailed(NearestPoly(*query_, *mesh_, from, ext, filter, start, s)) || start == 0) {
        hit.position = from;
        hit.distance = 0.f;
        hit.hit = true;
        return true;
    }
    return RayFrom(*query_, start, s, to, filter, hit);
}

bool NavMeshBuild::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path, int areaMask) const {
    path.status = NavPathStatus::PathInvalid;
    path.corners.clear();
    if (!query_) return false;
    const dtQueryFilter filter = Filter(areaMask);
    const glm::vec3 ext(kSnapExtent, std::max(kSnapExtent, 2.f * cellHeight_), kSnapExtent);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 s, e;
    if (dtStatusFailed(NearestPoly(*query_, *mesh_, from, ext, filter, startRef, s)) || startRef == 0) return false;
    if (dtStatusFailed(NearestPoly(*query_, *mesh_, to, ext, filter, endRef, e)) || endRef == 0) return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus st = query_->findPath(startRef, endRef, &s.x, &e.x, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    float straight[kMaxPathPolys * 3];
    int corners = 0;
    if (dtStatusFailed(
            query_->findStraightPath(&s.x, &e.x, polys, count, straight, nullptr, nullptr, &corners, kMaxPathPolys)) ||
        corners == 0)
        return false;
    path.corners.reserve(size_t(corners));
    for (int i = 0; i < corners; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = (dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[count - 1] != endRef) ? NavPathStatus::PathPartial
                                                                                        : NavPathStatus::PathComplete;
    return true;
}

float NavPath::Length() const {
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}   // namespace engine
