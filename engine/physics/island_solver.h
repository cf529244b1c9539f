#pragma once
// Inside the physics world: the constraint solver, run once per simulation island (bodies
// that touch or are jointed, through moving bodies). An island's contacts and joints get
// the highest pass count among its bodies, each body counting its own setting or, without
// one, the world's default: a body asking for many passes pays for them only where it is.
#include <btBulletDynamicsCommon.h>

namespace eng::detail {

class IslandSolver : public btSequentialImpulseConstraintSolver {
  public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // The passes an island of these bodies is solved with; worldDefault for bodies without
    // their own count.
    static int islandIterations(btCollisionObject* const* bodies, int numBodies, int worldDefault);
};

} // namespace eng::detail
