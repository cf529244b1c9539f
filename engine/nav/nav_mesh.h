#pragma once
// A navigation mesh built with Recast from a triangle soup, and the queries on it
// (nearest point, random point, paths). One solo mesh covers an arena; the build
// refuses grids above a cell budget so its time and memory stay bounded.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace eng {

// Defaults suit human-sized agents on floors about 40 m across.
struct NavBuildSettings {
    float cellSize = 0.2f;             // m, horizontal voxel size; smaller follows walls closer
    float cellHeight = 0.1f;           // m, vertical voxel size
    float agentRadius = 0.4f;          // m, walls and obstacles are kept this far from paths
    float agentHeight = 1.8f;          // m, minimum clearance under ceilings
    float agentMaxClimb = 0.4f;        // m, ledges up to this height are stepped over
    float agentMaxSlope = 45.0f;       // degrees, steeper surfaces are not walkable
    float minRegionArea = 2.0f;        // m^2, smaller isolated patches (box tops) are dropped
    float mergeRegionArea = 10.0f;     // m^2, regions below this merge into neighbours
    float maxEdgeLength = 12.0f;       // m, longer border edges are split (0: no limit)
    float maxEdgeError = 0.25f;        // m, how far a simplified border may stray from the voxels
    float detailSampleDistance = 1.2f; // m, height sampling step (below 0.9 cell: none)
    float detailMaxError = 0.1f;       // m, how far the detail surface may stray from the voxels
    int64_t maxGridCells = 1 << 20;    // x*z cells; 1M is 200 m square at 0.2 m cells
};

enum class NavBuildStatus {
    Ok,
    EmptyGeometry,  // no triangles
    BadGeometry,    // index out of range, count not a multiple of 3, non-finite vertex
    BadSettings,    // a size or limit out of range
    TooLarge,       // the grid exceeds maxGridCells (or the mesh Detour's vertex limit)
    NoWalkableArea, // nothing left to walk on after slope, clearance and radius filters
    Failed,         // Recast or Detour failed (out of memory)
};
const char* navBuildStatusName(NavBuildStatus status);

enum class NavPathStatus {
    Complete, // the path reaches the requested point (snapped onto the mesh)
    Partial,  // unreachable: the path ends at the reachable point nearest to it
    Failed,   // no mesh, or a point is not near the mesh
};
const char* navPathStatusName(NavPathStatus status);

struct NavPath {
    NavPathStatus status = NavPathStatus::Failed;
    std::vector<Vec3> points; // corners from start to end, metres; empty on failure
    float length() const;
};

// How far from the mesh (half extents, metres) a query point may lie and still be
// snapped onto it: wide horizontally, tall enough for a body standing on the floor.
inline constexpr Vec3 kNavSearchHalfExtents{2.0f, 4.0f, 2.0f};

class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. On failure the mesh is empty and the reason is logged.
    // Agents on this mesh re-attach to the new one on their next call.
    NavBuildStatus build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    void clear();

    bool valid() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygonCount_; }
    // Walkable surface, m^2.
    float area() const { return randomTris_.empty() ? 0.0f : randomTris_.back().cumulativeArea; }
    const NavBuildSettings& settings() const { return settings_; }
    // Bumped by every build or clear; agents use it to notice a replaced mesh.
    uint32_t version() const { return version_; }

    // Closest point on the mesh within halfExtents of p.
    std::optional<Vec3> nearestPoint(const Vec3& p, const Vec3& halfExtents = kNavSearchHalfExtents) const;
    // A point on the mesh, uniform by area, drawn with three calls of uniform01 (values
    // in [0, 1)). Same draws, same point.
    std::optional<Vec3> randomPoint(const std::function<float()>& uniform01) const;
    // Shortest corner path between the points snapped onto the mesh.
    NavPath findPath(const Vec3& start, const Vec3& end) const;

  private:
    friend class NavAgents;
    struct MeshDeleter {
        void operator()(dtNavMesh*) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery*) const;
    };
    struct RandomTri {
        Vec3 a, b, c;
        float cumulativeArea; // m^2, up to and including this triangle
    };

    void collectTriangles();
    // Moves p onto the nearest polygon within the box; returns its ref (0: none, p kept).
    uint32_t snap(Vec3& p, const Vec3& halfExtents) const;
    // Snaps start and end onto the mesh (in place) and finds the polygon path between them. On
    // Partial, end is moved to the reachable point nearest to it. Returns the polygon
    // count written to path (0 on Failed).
    int plan(Vec3& start, Vec3& end, const Vec3& halfExtents, uint32_t* path, int maxPath,
             NavPathStatus& status) const;

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::vector<RandomTri> randomTris_;
    NavBuildSettings settings_;
    int polygonCount_ = 0;
    uint32_t version_ = 0;
};

} // namespace eng
