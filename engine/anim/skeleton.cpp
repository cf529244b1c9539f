/*
 * Turns a skeleton definition into bone objects and moves them each time a pose is set.
 * Definitions list parents before children, and the matrix passes lean on that order to build a
 * bone from its finished parent. build() makes or reuses the objects and binds them;
 * setAnimatedPose() then stores the local pose, lets constraints edit it, derives model matrices
 * and ends in commit(), which blends in the overrides and writes the objects. skinMatrices() reads
 * those objects back.
 */
#include "engine/anim/skeleton.h"

#include <cassert>
#include <unordered_set>

#include "engine/anim/pose_constraint.h"
#include "engine/core/log.h"

namespace eng {

int SkeletonDef::find(std::string_view bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

SkeletonDef humanoidSkeleton(float height) {
    // Proportions of the chunky contestant, in metres for a 1.8 m figure: hips at 0.80,
    // shoulders at 1.30, neck at 1.36, the head from 1.44 to the crown at 1.80 (a fifth).
    const float s = height / 1.8f;
    const auto H = [](HumanBone b) { return static_cast<int>(b); };
    SkeletonDef d;
    d.name = "Humanoid";
    // The rows must stay in HumanBone order, because H() uses the enum value as the parent's
    // index. Offsets add up along the chain: before scaling, the shoulders sit at 0.80 + 0.12 +
    // 0.20 + 0.18 = 1.30 and the feet at 0.80 - 0.06 - 0.35 - 0.33 = 0.06.
    d.bones = {
        {std::string(bones::Hips), -1, Vec3(0, 0.80f, 0) * s},
        {std::string(bones::Spine), H(HumanBone::Hips), Vec3(0, 0.12f, 0) * s},
        {std::string(bones::Chest), H(HumanBone::Spine), Vec3(0, 0.20f, 0) * s},
        {std::string(bones::Neck), H(HumanBone::Chest), Vec3(0, 0.24f, 0) * s},
        {std::string(bones::Head), H(HumanBone::Neck), Vec3(0, 0.09f, 0) * s},
        {std::string(bones::UpperArmL), H(HumanBone::Chest), Vec3(-0.23f, 0.18f, 0) * s},
        {std::string(bones::LowerArmL), H(HumanBone::UpperArmL), Vec3(0, -0.26f, 0) * s},
        {std::string(bones::HandL), H(HumanBone::LowerArmL), Vec3(0, -0.24f, 0) * s},
        {std::string(bones::UpperArmR), H(HumanBone::Chest), Vec3(0.23f, 0.18f, 0) * s},
        {std::string(bones::LowerArmR), H(HumanBone::UpperArmR), Vec3(0, -0.26f, 0) * s},
        {std::string(bones::HandR), H(HumanBone::LowerArmR), Vec3(0, -0.24f, 0) * s},
        {std::string(bones::UpperLegL), H(HumanBone::Hips), Vec3(-0.12f, -0.06f, 0) * s},
        {std::string(bones::LowerLegL), H(HumanBone::UpperLegL), Vec3(0, -0.35f, 0) * s},
        {std::string(bones::FootL), H(HumanBone::LowerLegL), Vec3(0, -0.33f, 0) * s},
        {std::string(bones::UpperLegR), H(HumanBone::Hips), Vec3(0.12f, -0.06f, 0) * s},
        {std::string(bones::LowerLegR), H(HumanBone::UpperLegR), Vec3(0, -0.35f, 0) * s},
        {std::string(bones::FootR), H(HumanBone::LowerLegR), Vec3(0, -0.33f, 0) * s},
    };
    return d;
}

// Built on the first call and shared from then on, so build() sees the same pointer each time and
// keeps existing tables.
const std::shared_ptr<const SkeletonDef>& defaultHumanoid() {
    static const std::shared_ptr<const SkeletonDef> def =
        std::make_shared<const SkeletonDef>(humanoidSkeleton());
    return def;
}

bool validateSkeleton(const SkeletonDef& def) {
    bool ok = true;
    if (def.bones.empty() || def.bones.size() > static_cast<size_t>(kMaxSkinBones)) {
        log::warn("skeleton '{}': {} bones (1 to {} allowed)", def.name, def.bones.size(), kMaxSkinBones);
        ok = false;
    }
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < def.bones.size(); ++i) {
        const BoneDef& b = def.bones[i];
        if (b.name.empty() || !seen.insert(b.name).second) {
            log::warn("skeleton '{}': bone {} has an empty or repeated name '{}'", def.name, i, b.name);
            ok = false;
        }
        // Bone 3 may name parents -1 to 2. A parent at or after its own index would be read before
        // it is computed in setupDef(), bind() and commit().
        if (b.parent >= static_cast<int>(i) || b.parent < -1) {
            log::warn("skeleton '{}': bone '{}' names parent {} that does not come before it", def.name,
                      b.name, b.parent);
            ok = false;
        }
    }
    return ok;
}

Skeleton::Skeleton() {
    setupDef();
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonDef> def) : def_(std::move(def)) {
    assert(def_ && validateSkeleton(*def_));
    setupDef();
}

// bones_ and bound_ are left out of the copied members: the copy starts with empty references and
// binds to the bones under its own object. The pose and the overrides do carry over.
Skeleton::Skeleton(const Skeleton& o)
    : ComponentOf<Skeleton>(o), def_(o.def_), bindLocal_(o.bindLocal_), inverseBind_(o.inverseBind_),
      animatedLocal_(o.animatedLocal_), animatedModel_(o.animatedModel_), overrides_(o.overrides_),
      anyOverride_(o.anyOverride_) {
    bones_.resize(def_->bones.size());
    if (bindLocal_.empty()) setupDef();
}

// Fills the tables with the bind pose in one forward pass. It clears the bone references but does
// not touch bound_, so after a change of definition the caller has to call bind() itself, as
// build() does.
void Skeleton::setupDef() {
    const size_t n = def_->bones.size();
    bones_.assign(n, nullptr);
    bindLocal_.resize(n);
    inverseBind_.resize(n);
    animatedModel_.resize(n);
    overrides_.assign(n, {});
    std::vector<Mat4> model(n);
    for (size_t i = 0; i < n; ++i) {
        const BoneDef& b = def_->bones[i];
        bindLocal_[i] = {b.position, eulerDegrees(b.euler)};
        model[i] = b.parent < 0 ? bindLocal_[i].matrix() : model[b.parent] * bindLocal_[i].matrix();
        // Takes a vertex from model space into the bone's space at bind time, so multiplying by
        // the bone's bind matrix gives the identity and leaves the skin undeformed.
        inverseBind_[i] = glm::inverse(model[i]);
        animatedModel_[i] = model[i];
    }
    animatedLocal_ = bindLocal_;
}

Skeleton* Skeleton::build(SceneObject& root, std::shared_ptr<const SkeletonDef> def) {
    assert(def && validateSkeleton(*def));
    std::vector<SceneObject*> made(def->bones.size(), nullptr);
    for (size_t i = 0; i < def->bones.size(); ++i) {
        const BoneDef& b = def->bones[i];
        SceneObject* parent = b.parent < 0 ? &root : made[b.parent];
        SceneObject* bone = parent->findChild(b.name);
        if (!bone) bone = parent->createChild(b.name);
        bone->setLocalPosition(b.position);
        bone->setLocalRotation(eulerDegrees(b.euler));
        made[i] = bone;
    }
    Skeleton* s = root.get<Skeleton>();
    if (!s) {
        s = root.add<Skeleton>(std::move(def));
    } else if (s->def_ != def) {
        s->def_ = std::move(def);
        s->setupDef();
    }
    s->bind();
    return s;
}

void Skeleton::onCreate() {
    if (!bound_) bind();
}

// Walks parents first and looks for each bone under its parent's object. When one is missing, the
// bones below it have no parent to search and are reported missing too.
bool Skeleton::bind() {
    bones_.assign(def_->bones.size(), nullptr);
    bool ok = true;
    for (size_t i = 0; i < def_->bones.size(); ++i) {
        const BoneDef& b = def_->bones[i];
        SceneObject* parent = b.parent < 0 ? object() : bones_[b.parent].get();
        SceneObject* found = nullptr;
        if (parent) {
            found = parent->findChild(b.name);
            if (!found) found = parent->findDeep(b.name);
        }
        if (!found) {
            log::warn("skeleton '{}' on '{}': bone '{}' not found", def_->name, object()->name(), b.name);
            ok = false;
        }
        bones_[i] = found;
    }
    // Set even when bones are missing, so commit() does not search and log again on every pose.
    bound_ = true;
    return ok;
}

SceneObject* Skeleton::bone(int i) const {
    if (i < 0 || i >= static_cast<int>(bones_.size())) return nullptr;
    return bones_[i].get();
}

SceneObject* Skeleton::bone(std::string_view name) const {
    return bone(boneIndex(name));
}

// With count below boneCount() the remaining bones keep their last local pose, including what the
// constraints made of it.
void Skeleton::setAnimatedPose(const BonePose* local, int count) {
    const int n = std::min(count, boneCount());
    for (int i = 0; i < n; ++i)
        animatedLocal_[i] = local[i];
    // Constraints edit the local pose, so they have to run before the model matrices are derived
    // from it. While they run, animatedModel() still holds the previous pose.
    runConstraints();
    for (int i = 0; i < boneCount(); ++i) {
        const int p = def_->bones[i].parent;
        animatedModel_[i] =
            p < 0 ? animatedLocal_[i].matrix() : animatedModel_[p] * animatedLocal_[i].matrix();
    }
    commit();
}

void Skeleton::runConstraints() {
    const SceneObject* o = object();
    if (!o) return;
    for (size_t c = 0; c < o->componentCount(); ++c) {
        Component* comp = o->component(c);
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* constraint = componentCast<PoseConstraint>(comp))
            constraint->constrainPose(*this, animatedLocal_.data());
    }
}

void Skeleton::setWorldOverride(int bone, const Vec3& position, const Quat& rotation, float weight) {
    assert(bone >= 0 && bone < boneCount());
    overrides_[bone] = {position, glm::normalize(rotation), clamp01(weight)};
    anyOverride_ = anyOverride_ || weight > 0;
}

// Leaves anyOverride_ set, as other bones may still be overridden; commit() then takes the
// blending path and skips the blend for bones with weight 0.
void Skeleton::clearOverride(int bone) {
    assert(bone >= 0 && bone < boneCount());
    overrides_[bone].weight = 0;
}

void Skeleton::clearOverrides() {
    for (Override& o : overrides_)
        o.weight = 0;
    anyOverride_ = false;
}

void Skeleton::commit() {
    if (!bound_) bind();
    if (!anyOverride_) {
        for (int i = 0; i < boneCount(); ++i)
            if (SceneObject* b = bones_[i].get()) {
                b->setLocalPosition(animatedLocal_[i].position);
                b->setLocalRotation(animatedLocal_[i].rotation);
            }
        return;
    }
    // Blend in model space, parents first, so a child keeps its animated pose relative
    // to a parent that the ragdoll moved unless it is overridden itself.
    const Mat4 rootInv = glm::inverse(object()->localToWorld());
    // Override rotations are quaternions in world space, so they need the root's inverse rotation
    // where positions use rootInv.
    const Quat rootRotInv = glm::inverse(object()->rotation());
    // Sized by the limit that validateSkeleton() checks; more bones than that would write past the
    // end.
    Mat4 finalModel[kMaxSkinBones];
    for (int i = 0; i < boneCount(); ++i) {
        const int p = def_->bones[i].parent;
        const Mat4 parentModel = p < 0 ? Mat4(1.0f) : finalModel[p];
        Mat4 model = parentModel * animatedLocal_[i].matrix();
        const Override& o = overrides_[i];
        if (o.weight > 0) {
            const BonePose animated = BonePose::fromMatrix(model);
            const BonePose target{Vec3(rootInv * Vec4(o.position, 1.0f)), rootRotInv * o.rotation};
            model = blendPose(animated, target, o.weight).matrix();
        }
        finalModel[i] = model;
        // Made relative to the blended parent, since that is where the parent object now stands.
        // If an override drops a parent from y 1.0 to 0.5 and its child has a local y of 0.3, the
        // child's model y is 0.8 and its local y stays 0.3.
        const BonePose local = BonePose::fromMatrix(glm::inverse(parentModel) * model);
        if (SceneObject* b = bones_[i].get()) {
            b->setLocalPosition(local.position);
            b->setLocalRotation(local.rotation);
        }
    }
}

// i has to be a valid bone index: a missing object falls back to animatedModel_, which is indexed
// unchecked.
Mat4 Skeleton::currentModel(int i) const {
    SceneObject* b = bone(i);
    if (!b) return animatedModel_[i];
    return glm::inverse(object()->localToWorld()) * b->localToWorld();
}

// Does what currentModel() does for each bone but inverts the root matrix once instead of per
// bone. A figure in its bind pose yields identity matrices.
int Skeleton::skinMatrices(Mat4* out, int n) const {
    const int count = std::min(n, boneCount());
    const Mat4 rootInv = glm::inverse(object()->localToWorld());
    for (int i = 0; i < count; ++i) {
        SceneObject* b = bone(i);
        const Mat4 model = b ? rootInv * b->localToWorld() : animatedModel_[i];
        out[i] = model * inverseBind_[i];
    }
    return count;
}

} // namespace eng
