#pragma once
// A component on a figure root that adjusts the animated pose after the animator has
// sampled it and before the Skeleton commits it, so the ragdoll's targets, props held by
// the bones and the skinning all see the adjusted pose. The Skeleton runs every active
// and enabled one on its own object, in component order.
#include "engine/anim/pose.h"

namespace eng {

class Skeleton;

class PoseConstraint {
  public:
    // local: the skeleton's local pose, one entry per bone, adjusted in place.
    virtual void constrainPose(const Skeleton& skeleton, BonePose* local) = 0;

  protected:
    PoseConstraint() = default;
    PoseConstraint(const PoseConstraint&) = default;
    PoseConstraint& operator=(const PoseConstraint&) = default;
    virtual ~PoseConstraint() = default;
};

} // namespace eng
