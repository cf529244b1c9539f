/*
 * Bends a chain of bones in the animated local pose so that a ray fixed to the last bone points at
 * a target. setChain resolves the bones and has to succeed before aimFrom can place the ray;
 * advanceBlend or snapBlend then sets how much of the result shows. constrainPose does the
 * solving: it keeps the animated rotations, turns the bones in passes while refreshing their
 * model-space poses, and finally blends back toward the animation.
 */
#include "engine/anim/aim_constraint.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr float kDoneRadians = 0.001f; // stop iterating once the aim is this close
constexpr float kTiny = 1e-5f;

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Both vectors must have unit length. Rounding can push their dot product slightly past 1, where
// acos gives NaN, hence the clamp.
float angleBetween(const Vec3& a, const Vec3& b) {
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}

// q and -q are the same rotation, so the sign of w is dropped; the angle is the shorter way round,
// 0 to pi.
float turnAngle(const Quat& q) {
    return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
}

bool isAncestor(const SkeletonDef& def, int ancestor, int bone) {
    for (int b = def.bones[bone].parent; b >= 0; b = def.bones[b].parent)
        if (b == ancestor) return true;
    return false;
}

// Model-space rotations and positions of bones first..last from the local pose; the
// parents of `first` must be filled already.
void forward(const SkeletonDef& def, const BonePose* local, int first, int last, Quat* rot, Vec3* pos) {
    // One pass in index order is enough only because a parent's index is lower than its
    // children's.
    for (int i = first; i <= last; ++i) {
        const int p = def.bones[i].parent;
        if (p < 0) {
            rot[i] = local[i].rotation;
            pos[i] = local[i].position;
        } else {
            rot[i] = rot[p] * local[i].rotation;
            pos[i] = pos[p] + rot[p] * local[i].position;
        }
    }
}

// The turn about pivot that makes the ray (origin, dir) pass through target: it takes
// the point of the ray as far from the pivot as the target onto the target. When the
// ray never gets that far, the plain turn of dir toward the target from the origin.
Quat turnToward(const Vec3& pivot, const Vec3& origin, const Vec3& dir, const Vec3& target) {
    const Vec3 toTarget = target - pivot;
    const float r = glm::length(toTarget);
    if (r < kTiny) return Quat(1, 0, 0, 0);
    const Vec3 po = origin - pivot;
    // Solves |po + s * dir| = r for s, with dir of unit length, and takes the larger root, the
    // crossing further along the ray. With po (3,0,0), dir (0,0,1) and r 5: b is 0, disc is 16, s
    // is 4 and the point is (3,0,4), 5 from the pivot.
    const float b = glm::dot(dir, po);
    const float disc = b * b - (glm::dot(po, po) - r * r);
    if (disc >= 0) {
        const float s = -b + std::sqrt(disc);
        const Vec3 onRay = origin + s * dir - pivot;
        if (s > 0 && glm::length(onRay) > kTiny) return glm::rotation(glm::normalize(onRay), toTarget / r);
    }
    const Vec3 want = target - origin;
    if (glm::length(want) < kTiny) return Quat(1, 0, 0, 0);
    return glm::rotation(dir, glm::normalize(want));
}

} // namespace

bool AimConstraint::setChain(std::span<const AimLink> links) {
    // Cleared first, so a failed call leaves no chain and constrainPose does nothing. The new
    // links go into a local array and are stored only once the whole chain has passed.
    linkCount_ = 0;
    const Skeleton* sk = object() ? object()->get<Skeleton>() : nullptr;
    const std::string_view owner = object() ? std::string_view(object()->name()) : "?";
    if (!sk) {
        log::warn("aim constraint on '{}': no skeleton on the object", owner);
        return false;
    }
    if (links.empty() || links.size() > static_cast<size_t>(kMaxLinks)) {
        log::warn("aim constraint on '{}': {} bones in the chain (1 to {} allowed)", owner, links.size(),
                  kMaxLinks);
        return false;
    }
    std::array<Link, kMaxLinks> resolved{};
    float total = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        const AimLink& l = links[i];
        const int bone = sk->boneIndex(l.bone);
        if (bone < 0) {
            log::warn("aim constraint on '{}': no bone '{}'", owner, l.bone);
            return false;
        }
        if (i > 0 && !isAncestor(sk->def(), resolved[i - 1].bone, bone)) {
            log::warn("aim constraint on '{}': bone '{}' is not under '{}'", owner, l.bone,
                      links[i - 1].bone);
            return false;
        }
        // A negative or non-finite weight counts as 0, and a non-finite limit becomes 0 degrees,
        // which holds the bone at its animated rotation.
        const float w = std::isfinite(l.weight) ? std::max(0.0f, l.weight) : 0.0f;
        const float limit = std::isfinite(l.limitDegrees) ? std::clamp(l.limitDegrees, 0.0f, 180.0f) : 0.0f;
        resolved[i] = {bone, w, glm::radians(limit)};
        total += w;
    }
    if (total <= 0) {
        log::warn("aim constraint on '{}': no bone of the chain has a weight", owner);
        return false;
    }
    links_ = resolved;
    linkCount_ = static_cast<int>(links.size());
    return true;
}

void AimConstraint::setAim(const Vec3& axis, const Vec3& origin) {
    const float len = glm::length(axis);
    if (!finite(axis) || len < kTiny || !finite(origin)) {
        log::warn("aim constraint on '{}': unusable aim axis; keeping the last one",
                  object() ? object()->name() : "?");
        return;
    }
    axis_ = axis / len;
    origin_ = origin;
}

SceneObject* AimConstraint::lastBone() const {
    // This test comes before object() is used: a chain can only be set on a component that has an
    // object.
    if (linkCount_ == 0) return nullptr;
    const Skeleton* sk = object()->get<Skeleton>();
    return sk ? sk->bone(links_[linkCount_ - 1].bone) : nullptr;
}

bool AimConstraint::aimFrom(const SceneObject& muzzle, const Vec3& axis) {
    SceneObject* bone = lastBone();
    if (!bone) {
        log::warn("aim constraint on '{}': aim set from '{}' before the chain",
                  object() ? object()->name() : "?", muzzle.name());
        return false;
    }
    // The muzzle's transform in the last bone's frame: its upper 3x3 turns the axis and its fourth
    // column is the muzzle's position. Scale in it does no harm, as setAim normalises the axis.
    const Mat4 rel = bone->worldToLocal() * muzzle.localToWorld();
    setAim(glm::mat3(rel) * axis, Vec3(rel[3]));
    return true;
}

void AimConstraint::snapBlend() {
    blend_ = aiming_ ? clamp01(weight) : 0.0f;
}

void AimConstraint::advanceBlend(float dt) {
    const float goal = aiming_ ? clamp01(weight) : 0.0f;
    // Written as a negated comparison so that NaN also takes the immediate path.
    if (!(fadeSeconds > 0) || !std::isfinite(fadeSeconds)) {
        blend_ = goal;
        return;
    }
    // fadeSeconds is the time for a full 0 to 1 change: at 0.2 a step of 0.05 s moves the blend by
    // 0.25, and a goal of 0.5 is reached in 0.1 s.
    if (std::isfinite(dt) && dt > 0) blend_ = moveTowards(blend_, goal, dt / fadeSeconds);
}

Vec3 AimConstraint::aimTarget() const {
    if (const SceneObject* t = target.get()) return t->position();
    return targetPosition;
}

Vec3 AimConstraint::aimOrigin() const {
    const SceneObject* bone = lastBone();
    return bone ? bone->transformPoint(origin_) : Vec3(0, 0, 0);
}

Vec3 AimConstraint::aimDirection() const {
    const SceneObject* bone = lastBone();
    return bone ? glm::normalize(bone->transformDirection(axis_)) : axis_;
}

void AimConstraint::constrainPose(const Skeleton& skeleton, BonePose* local) {
    const float w = clamp01(blend_);
    if (w <= 0 || linkCount_ == 0) return;
    const int tip = links_[linkCount_ - 1].bone;
    if (tip >= skeleton.boneCount()) return; // the skeleton changed under a stale chain
    const Vec3 worldTarget = aimTarget();
    if (!finite(worldTarget)) {
        if (!warnedTarget_)
            log::warn("aim constraint on '{}': the target is not a finite point", object()->name());
        warnedTarget_ = true;
        return;
    }
    const SkeletonDef& def = skeleton.def();
    const Vec3 T = Vec3(skeleton.object()->worldToLocal() * Vec4(worldTarget, 1.0f));

    // Kept because local is overwritten below: the limits are measured from these rotations, not
    // from the last pass, and the final blend starts from them.
    std::array<Quat, kMaxLinks> animated;
    for (int j = 0; j < linkCount_; ++j)
        animated[j] = local[links_[j].bone].rotation;
    std::array<Quat, kMaxSkinBones> rot;
    std::array<Vec3, kMaxSkinBones> pos;
    forward(def, local, 0, tip, rot.data(), pos.data());

    // A bone held at its limit in the last pass takes no share of the next one: the bones
    // before it take its part instead.
    std::array<bool, kMaxLinks> held{};
    const int passes = std::clamp(iterations, 1, 16);
    for (int pass = 0; pass < passes; ++pass) {
        for (int j = 0; j < linkCount_; ++j) {
            const Link& l = links_[j];
            if (l.weight <= 0) continue;
            // The bone's own weight counts even when it is held, so rest is above 0 and the last
            // weighted bone gets a share of 1. Weights 1, 1, 0.5 and 0.3 give shares of 1/2.8,
            // 1/1.8, 0.5/0.8 and 1.
            float rest = l.weight;
            for (int k = j + 1; k < linkCount_; ++k)
                if (!held[k]) rest += links_[k].weight;
            // Taken anew for each bone, since the turn before it moved the tip.
            const Vec3 origin = pos[tip] + rot[tip] * origin_;
            const Vec3 dir = rot[tip] * axis_;
            const Quat turn =
                glm::slerp(Quat(1, 0, 0, 0), turnToward(pos[l.bone], origin, dir, T), l.weight / rest);
            const int p = def.bones[l.bone].parent;
            const Quat turnedModel = turn * rot[l.bone];
            // The turn is in model space, while the pose stores rotations relative to the parent,
            // so the parent's rotation is taken out again.
            Quat turned = glm::normalize(p < 0 ? turnedModel : glm::inverse(rot[p]) * turnedModel);
            const float off = turnAngle(turned * glm::inverse(animated[j]));
            held[j] = off > l.limit;
            // Cuts the turn back to the limit along the same arc: 50 degrees with a limit of 35
            // keeps 0.7 of it. off is above a limit that is at least 0, so the division is valid.
            if (held[j]) turned = glm::slerp(animated[j], turned, l.limit / off);
            local[l.bone].rotation = turned;
            // Bones before this one have not changed, so the refresh starts here; the next bone in
            // the chain reads these values.
            forward(def, local, l.bone, tip, rot.data(), pos.data());
        }
        const Vec3 origin = pos[tip] + rot[tip] * origin_;
        const Vec3 want = T - origin;
        if (glm::length(want) < kTiny || angleBetween(rot[tip] * axis_, glm::normalize(want)) < kDoneRadians)
            break;
    }
    if (w < 1)
        for (int j = 0; j < linkCount_; ++j) {
            BonePose& b = local[links_[j].bone];
            b.rotation = glm::slerp(animated[j], b.rotation, w);
        }
}

} // namespace eng
