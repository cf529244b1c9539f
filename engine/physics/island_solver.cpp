#include "engine/physics/island_solver.h"

#include <algorithm>

#include "engine/physics/physics_link.h"
#include "engine/physics/rigidbody.h"

namespace eng::detail {

int IslandSolver::islandIterations(btCollisionObject* const* bodies, int numBodies, int worldDefault) {
    int most = 0;
    for (int i = 0; i < numBodies; ++i) {
        const auto* link = static_cast<const PhysicsLink*>(bodies[i]->getUserPointer());
        const int own = link && link->body ? link->body->solverIterations() : 0;
        most = std::max(most, own > 0 ? own : worldDefault);
    }
    return most > 0 ? most : worldDefault;
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                  btDispatcher* dispatcher) {
    btContactSolverInfo island = info;
    island.m_numIterations = islandIterations(bodies, numBodies, info.m_numIterations);
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                           constraints, numConstraints, island, debugDrawer,
                                                           dispatcher);
}

} // namespace eng::detail
