/*
 * Turns a triangle soup into one packed Detour tile. Settings and geometry are checked first, then
 * sizes are converted to grid cells and the grid is held to a budget before anything large is
 * allocated. The triangles are then rasterized into a heightfield, filtered, shrunk by the agent's
 * radius, split into regions, traced as contours and cut into polygons with height detail. Each
 * stage consumes the one before it, so their order is fixed, and any failure returns a status with
 * the output left empty.
 */
#include "engine/nav/nav_build.h"

#include <cmath>
#include <memory>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/log.h"

namespace eng::nav_detail {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Recast reports its own errors through the context; they go to our log.
class LogContext : public rcContext {
  public:
    // Passing true switches on the context's logging, without which doLog() would not be called.
    LogContext() : rcContext(true) {}

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Recast also sends progress and warning messages this way; those are dropped.
        if (category == RC_LOG_ERROR)
            log::warn("nav build: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// Recast objects must go back through their own rcFree function. These deleters let unique_ptr do
// that on every early return in buildTile().
struct HeightfieldDel {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDel {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDel {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyDel {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDel {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour filters match polygons by flag bits, so a polygon with no bits set is passed by none of
// them.
constexpr unsigned short kWalkableFlag = 1; // every walkable polygon; filters pass it

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Each test states what must hold, so a NaN in a float setting fails its comparison and is
// rejected too.
NavBuildStatus checkSettings(const NavBuildSettings& s) {
    const bool ok = s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentRadius >= 0 && s.agentHeight > 0 &&
                    s.agentMaxClimb >= 0 && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90 &&
                    s.minRegionArea >= 0 && s.mergeRegionArea >= 0 && s.maxEdgeLength >= 0 &&
                    s.maxEdgeError >= 0 && s.detailSampleDistance >= 0 && s.detailMaxError >= 0 &&
                    s.maxGridCells > 0;
    if (!ok) log::warn("nav build: settings out of range (sizes must be positive, slope below 90 degrees)");
    return ok ? NavBuildStatus::Ok : NavBuildStatus::BadSettings;
}

// Validates the input and copies the indices into tris as the signed ints Recast takes. After Ok
// there is at least one triangle and every index points at an existing vertex.
NavBuildStatus checkGeometry(const NavGeometry& g, std::vector<int>& tris) {
    if (g.indices.empty()) {
        log::warn("nav build: no geometry to build from");
        return NavBuildStatus::EmptyGeometry;
    }
    if (g.indices.size() % 3 != 0) {
        log::warn("nav build: {} indices is not a whole number of triangles", g.indices.size());
        return NavBuildStatus::BadGeometry;
    }
    for (const Vec3& v : g.vertices) {
        if (!finite(v)) {
            log::warn("nav build: a vertex is not finite");
            return NavBuildStatus::BadGeometry;
        }
    }
    tris.resize(g.indices.size());
    for (size_t i = 0; i < g.indices.size(); ++i) {
        if (g.indices[i] >= g.vertices.size()) {
            log::warn("nav build: index {} is out of range ({} vertices)", g.indices[i], g.vertices.size());
            return NavBuildStatus::BadGeometry;
        }
        tris[i] = static_cast<int>(g.indices[i]);
    }
    return NavBuildStatus::Ok;
}

} // namespace

NavBuildStatus buildTile(const NavGeometry& geometry, const NavBuildSettings& s, TileData& out) {
    // Cleared up front, so a caller that reuses the object never sees an earlier tile after a
    // failure.
    out = {};
    if (auto st = checkSettings(s); st != NavBuildStatus::Ok) return st;
    std::vector<int> tris;
    if (auto st = checkGeometry(geometry, tris); st != NavBuildStatus::Ok) return st;
    // Keeps the count of floats, three per vertex, within an int: the limit is 715,827,882
    // vertices.
    if (geometry.vertices.size() > static_cast<size_t>(INT32_MAX / 3)) return NavBuildStatus::TooLarge;

    // Element 0 exists, because checkGeometry() found at least one index and each is below the
    // vertex count.
    const float* verts = &geometry.vertices[0].x;
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding always goes against the agent, so the grid never promises room that is not there.
    // With cells 0.3 wide and 0.2 high, a height of 1.7 becomes 9 cells (8.5 up), a climb of 0.5
    // becomes 2 (2.5 down) and a radius of 0.4 becomes 2 (1.33 up).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError / s.cellSize; // Recast measures it in cells
    // Areas are divided by the area of a cell: 1 square metre with 0.3 m cells is 11 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = 6;
    // A spacing below about one cell cannot add detail, so it becomes 0, which turns off sampling
    // inside polygons. With 0.3 cells, 0.2 becomes 0 and 0.5 is kept.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailMaxError;

    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // The walkable surface sits on top of the geometry: leave headroom above it. A cell
    // of margin around keeps a zero-width input (a lone vertical face) off a zero-size grid.
    cfg.bmax[1] += s.agentHeight;
    for (int axis : {0, 2}) {
        cfg.bmin[axis] -= cfg.cs;
        cfg.bmax[axis] += cfg.cs;
    }
    // Counted in double and checked before rcCalcGridSize() converts to int, so a huge extent is
    // refused and cannot overflow. A 100 x 100 m floor with 0.3 m cells, margin included, gives
    // 336 x 336 = 112,896 cells.
    const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (cellsX * cellsZ > static_cast<double>(s.maxGridCells)) {
        log::warn("nav build: {:.0f} x {:.0f} cells exceeds the budget of {} cells", cellsX, cellsZ,
                  s.maxGridCells);
        return NavBuildStatus::TooLarge;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    LogContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDel> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return NavBuildStatus::Failed;

    // Triangles start as not walkable, and the next call marks those that face up within the slope
    // limit. The others are rasterized all the same, so that walls and steep faces still block.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return NavBuildStatus::Failed;

    // Step over low ledges and kerbs, drop ledges and spans without head room.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // The filter above can only make spans walkable, while these two only take walkable spans
    // away, so they run after it and have the last word.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return NavBuildStatus::Failed;
    // The compact field holds its own copy of the open space, so the solid one can be freed before
    // the later stages allocate. chf itself must live until the detail mesh has sampled heights
    // from it.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so that paths can treat the agent as a
    // point. It has to come before the distance field and regions, which are built from what is
    // left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return NavBuildStatus::Failed;
    // Watershed regions: the best polygons for open arenas, and a solo mesh this
    // size builds them quickly.
    if (!rcBuildDistanceField(&ctx, *chf)) return NavBuildStatus::Failed;
    // The watershed split reads the distance field built just above. The border size is 0 because
    // this is a single tile with no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return NavBuildStatus::Failed;

    std::unique_ptr<rcContourSet, ContourDel> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return NavBuildStatus::Failed;
    if (cset->nconts == 0) {
        log::warn("nav build: no walkable area in the geometry");
        return NavBuildStatus::NoWalkableArea;
    }
    std::unique_ptr<rcPolyMesh, PolyDel> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return NavBuildStatus::Failed;
    std::unique_ptr<rcPolyMeshDetail, DetailDel> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return NavBuildStatus::Failed;
    // Contours can exist and still yield no polygon, so emptiness is checked again here.
    if (pmesh->npolys == 0) {
        log::warn("nav build: no walkable area in the geometry");
        return NavBuildStatus::NoWalkableArea;
    }
    // Polygons refer to vertices by 16-bit index, with 0xffff reserved. Checking here reports
    // TooLarge, where the packing step would only fail.
    if (pmesh->nverts >= 0xffff) {
        log::warn("nav build: {} vertices is more than one mesh holds", pmesh->nverts);
        return NavBuildStatus::TooLarge;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their namesakes in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The polygon vertices are stored as cell offsets from these bounds, so bounds, cs and ch must
    // come from the same build.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree lets queries find polygons near a point without testing each one.
    params.buildBvTree = true;
    // On success Detour allocates the block with its own allocator, so it must be released with
    // dtFree() or by a mesh that has taken ownership of it.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        log::warn("nav build: Detour could not pack the mesh ({} polygons)", pmesh->npolys);
        return NavBuildStatus::Failed;
    }
    out.polygons = pmesh->npolys;
    return NavBuildStatus::Ok;
}

} // namespace eng::nav_detail
