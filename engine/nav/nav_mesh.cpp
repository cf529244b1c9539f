/*
 * Builds a Detour mesh from triangles and answers nearest-point, random-point and path queries on
 * it. A build makes the tile data, loads it into a mesh and a query object, stores both only when
 * every step has succeeded, and then lists the surface triangles for area and random points. A
 * path query snaps both ends onto polygons, finds a chain of polygons between them and reduces it
 * to corners. After a clear or a failed build there is no query object and the triangle list is
 * empty, which is what the queries test for.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/log.h"
#include "engine/nav/nav_build.h"

namespace eng {

// Path buffers of uint32_t are handed to Detour as dtPolyRef arrays, so the two must match in
// size.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "handles store 32-bit polygon refs");

namespace {

constexpr int kQueryNodes = 4096; // search nodes: ample for a solo arena mesh
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// Detour takes a point as three consecutive floats. This passes the vector's own storage, so the
// non-const overload lets Detour write a result in place.
const float* f(const Vec3& v) {
    return &v.x;
}
float* f(Vec3& v) {
    return &v.x;
}

// Every walkable polygon carries flag 1; the default filter includes all flags.
const dtQueryFilter& walkFilter() {
    static const dtQueryFilter filter;
    return filter;
}

// Detour's tree query clamps the search box to the mesh bounds, so a point far below
// or beside the mesh can still come back with a polygon: hold the answer to the box.
bool withinBox(const Vec3& p, const Vec3& centre, const Vec3& halfExtents) {
    const Vec3 d = glm::abs(p - centre);
    // Takes up rounding, so a point right on the box's face still counts as inside.
    constexpr float slack = 1e-3f;
    return d.x <= halfExtents.x + slack && d.y <= halfExtents.y + slack && d.z <= halfExtents.z + slack;
}

} // namespace

uint32_t NavMesh::snap(Vec3& p, const Vec3& halfExtents) const {
    dtPolyRef ref = 0;
    Vec3 out = p;
    // Three ways to miss: the query fails, it finds no polygon, or its point lies outside the box,
    // such as 6 m above p with a half height of 4. The work is done on a copy so that p changes
    // only on success.
    if (dtStatusFailed(query_->findNearestPoly(f(p), f(halfExtents), &walkFilter(), &ref, f(out))) || !ref ||
        !withinBox(out, p, halfExtents))
        return 0;
    p = out;
    return ref;
}

const char* navBuildStatusName(NavBuildStatus status) {
    switch (status) {
    case NavBuildStatus::Ok:
        return "ok";
    case NavBuildStatus::EmptyGeometry:
        return "empty geometry";
    case NavBuildStatus::BadGeometry:
        return "bad geometry";
    case NavBuildStatus::BadSettings:
        return "bad settings";
    case NavBuildStatus::TooLarge:
        return "too large";
    case NavBuildStatus::NoWalkableArea:
        return "no walkable area";
    case NavBuildStatus::Failed:
        return "failed";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

const char* navPathStatusName(NavPathStatus status) {
    switch (status) {
    case NavPathStatus::Complete:
        return "complete";
    case NavPathStatus::Partial:
        return "partial";
    case NavPathStatus::Failed:
        return "failed";
    }
    return "?";
}

float NavPath::length() const {
    float sum = 0;
    // Starts at the second point, so an empty or one-point path has length 0.
    for (size_t i = 1; i < points.size(); ++i)
        sum += glm::distance(points[i - 1], points[i]);
    return sum;
}

void NavMesh::MeshDeleter::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    // The query object points into the mesh, so it is released first.
    query_.reset();
    mesh_.reset();
    randomTris_.clear();
    polygonCount_ = 0;
    // A build goes through here once, so the version changes even when that build fails.
    ++version_;
}

NavBuildStatus NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    clear();
    settings_ = settings;
    nav_detail::TileData tile;
    if (auto st = nav_detail::buildTile(geometry, settings, tile); st != NavBuildStatus::Ok) return st;

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        // No mesh has taken over the tile data yet, so it must be freed here.
        dtFree(tile.data);
        return NavBuildStatus::Failed;
    }
    // DT_TILE_FREE_DATA: the mesh owns the tile data from here, even when init fails.
    if (dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
        log::warn("nav build: Detour rejected the mesh data");
        return NavBuildStatus::Failed;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return NavBuildStatus::Failed;

    // Until here everything sits in locals: an early return frees the query first and then the
    // mesh, along with its tile data.
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    polygonCount_ = tile.polygons;
    collectTriangles();
    return NavBuildStatus::Ok;
}

// The detail triangles of every polygon, with running area, for uniform random points.
void NavMesh::collectTriangles() {
    const dtNavMesh& nav = *mesh_;
    float total = 0;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Polygons without flags fail the default filter, so a random point on one could not
            // be reached by a path.
            if (poly.getType() != DT_POLYTYPE_GROUND || poly.flags == 0) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three corner indices and a byte of edge
                // flags.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                Vec3 v[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own vertices; higher ones go on
                    // into its detail vertices. With vertCount 5, index 6 is detail vertex
                    // vertBase + 1.
                    const float* src = tri[k] < poly.vertCount
                                           ? &tile->verts[poly.verts[tri[k]] * 3]
                                           : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    v[k] = Vec3(src[0], src[1], src[2]);
                }
                const float a = 0.5f * glm::length(glm::cross(v[1] - v[0], v[2] - v[0]));
                if (a <= 0) continue;
                total += a;
                randomTris_.push_back({v[0], v[1], v[2], total});
            }
        }
    }
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, const Vec3& halfExtents) const {
    Vec3 out = p;
    if (!query_ || !snap(out, halfExtents)) return std::nullopt;
    return out;
}

std::optional<Vec3> NavMesh::randomPoint(const std::function<float()>& uniform01) const {
    if (randomTris_.empty()) return std::nullopt;
    const float total = randomTris_.back().cumulativeArea;
    const float pick = clamp01(uniform01()) * total;
    // Finds the first triangle whose running area exceeds the pick, so larger triangles are chosen
    // in proportion. With running areas 2, 5 and 6, picks of 2 and 4.9 both give the second
    // triangle.
    auto it = std::upper_bound(randomTris_.begin(), randomTris_.end(), pick,
                               [](float v, const RandomTri& t) { return v < t.cumulativeArea; });
    // A draw of exactly 1 makes the pick equal the total and finds nothing; the last triangle
    // takes it.
    if (it == randomTris_.end()) --it;
    // Uniform in the triangle: fold the unit square onto it.
    float u = clamp01(uniform01());
    float v = clamp01(uniform01());
    // Points beyond the diagonal are mirrored back into the triangle, which keeps the spread even:
    // (0.8, 0.6) becomes (0.2, 0.4).
    if (u + v > 1) {
        u = 1 - u;
        v = 1 - v;
    }
    return it->a + u * (it->b - it->a) + v * (it->c - it->a);
}

int NavMesh::plan(Vec3& start, Vec3& end, const Vec3& halfExtents, uint32_t* path, int maxPath,
                  NavPathStatus& status) const {
    // Set first, so each early return below reports a failure.
    status = NavPathStatus::Failed;
    if (!query_) return 0;
    const dtQueryFilter& filter = walkFilter();
    const dtPolyRef startRef = snap(start, halfExtents);
    const dtPolyRef endRef = snap(end, halfExtents);
    if (!startRef || !endRef) return 0;
    int count = 0;
    const dtStatus st = query_->findPath(startRef, endRef, f(start), f(end), &filter, path, &count, maxPath);
    if (dtStatusFailed(st) || count == 0) return 0;
    status = NavPathStatus::Complete;
    // Detour also reports success for a path that stops short, so the last polygon tells Partial
    // from Complete.
    if (path[count - 1] != endRef) {
        // The search stopped at the polygon closest to the goal: aim for its nearest point.
        status = NavPathStatus::Partial;
        query_->closestPointOnPoly(path[count - 1], f(end), f(end), nullptr);
    }
    return count;
}

NavPath NavMesh::findPath(const Vec3& start, const Vec3& end) const {
    NavPath result;
    dtPolyRef polys[kMaxPathPolys];
    Vec3 from = start;
    Vec3 to = end;
    const int n = plan(from, to, kNavSearchHalfExtents, polys, kMaxPathPolys, result.status);
    if (n == 0) return result;
    Vec3 corners[kMaxCorners];
    int count = 0;
    // Uses the ends as plan left them: snapped, and with the goal moved when the path is partial.
    query_->findStraightPath(f(from), f(to), polys, n, f(corners[0]), nullptr, nullptr, &count, kMaxCorners);
    result.points.assign(corners, corners + count);
    return result;
}

} // namespace eng
