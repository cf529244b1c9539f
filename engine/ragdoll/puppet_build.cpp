// Building a puppet's muscles from the humanoid table and the figure's skeleton.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ragdoll/prop_muscle.h"
#include "engine/ragdoll/puppet_layout.h"
#include "engine/ragdoll/puppet_master.h"

namespace eng {

namespace {

using detail::kHumanoidLayout;
using detail::MuscleLayout;
using detail::MuscleShape;
static_assert(detail::kLayoutCount == PuppetMaster::kMuscleCount);

int boneOf(HumanBone b) {
    return static_cast<int>(b);
}

// Shape, centre and size of one muscle, in the bone's space.
struct Segment {
    Vec3 center{0, 0, 0};
    Vec3 boxSize{0, 0, 0};
    float radius = 0, height = 0;
};

// ankle: metres from the foot bone down to the ground in the bind pose.
Segment segmentFor(const MuscleLayout& l, const SkeletonDef& def, float scale, float ankle) {
    Segment s;
    if (l.group == MuscleGroup::Foot) {
        // Ankle to toes, resting on the sole.
        const Vec3 size{l.width * scale, 0.08f * scale, 0.24f * scale};
        s.boxSize = size;
        s.center = {0, -ankle + size.y * 0.5f, 0.05f * scale};
        return s;
    }
    Vec3 along = l.end == l.bone ? Vec3(0, 1, 0) * l.extra * scale : def.bones[boneOf(l.end)].position;
    if (l.end != l.bone && l.extra > 0) along += glm::normalize(along) * (l.extra * scale);
    if (l.group == MuscleGroup::Hips) {
        // From the hip joints' level up to the spine.
        const float bottom = def.bones[boneOf(HumanBone::UpperLegL)].position.y - 0.06f * scale;
        const float top = along.y;
        s.boxSize = {l.width * scale, top - bottom, l.radius * 2 * scale};
        s.center = {0, (top + bottom) * 0.5f, 0};
        return s;
    }
    const float length = glm::length(along);
    s.center = along * 0.5f;
    if (l.shape == MuscleShape::Box) {
        s.boxSize = {l.width * scale, length, l.radius * 2 * scale};
    } else {
        s.radius = l.radius * scale;
        s.height = length + s.radius; // ends overlap the neighbours' by half a radius
    }
    return s;
}

} // namespace

bool PuppetMaster::build() {
    Skeleton* sk = object()->get<Skeleton>();
    if (!sk) return false;
    skeleton_ = sk;
    if (!sk->bound()) sk->bind();
    const SkeletonDef& def = sk->def();
    // The table addresses bones by humanoid index: the skeleton must be that one.
    if (sk->boneCount() < kHumanBoneCount || sk->boneIndex(bones::Hips) != boneOf(HumanBone::Hips) ||
        sk->boneIndex(bones::Neck) != boneOf(HumanBone::Neck) ||
        sk->boneIndex(bones::FootR) != boneOf(HumanBone::FootR)) {
        log::warn("Puppet on '{}': the skeleton is not the humanoid one; no puppet built", object()->name());
        return false;
    }
    for (const MuscleLayout& l : kHumanoidLayout)
        if (!sk->bone(boneOf(l.bone))) {
            log::warn("Puppet on '{}': bone '{}' is missing; no puppet built", object()->name(),
                      def.bones[boneOf(l.bone)].name);
            return false;
        }
    const float scale = def.bones[boneOf(HumanBone::Hips)].position.y / 0.80f;
    float shareSum = 0;
    for (const MuscleLayout& l : kHumanoidLayout)
        shareSum += l.massShare;

    SceneObject* root = object()->scene()->create(object()->name() + " Puppet");
    root_ = root;
    // Muscles start in the bind pose under the figure: the joints take it as their rest
    // pose, so drive targets and limits read as the clips' joint angles.
    const Mat4 rootWorld = object()->localToWorld();
    const Quat rootRot = object()->rotation();
    Mat4 bindModel[kMaxSkinBones];
    for (int i = 0; i < sk->boneCount(); ++i) {
        const int p = def.bones[i].parent;
        bindModel[i] = p < 0 ? sk->bindLocal(i).matrix() : bindModel[p] * sk->bindLocal(i).matrix();
    }
    muscles_.clear();
    muscles_.reserve(kHumanoidLayout.size());
    for (size_t i = 0; i < kHumanoidLayout.size(); ++i) {
        const MuscleLayout& l = kHumanoidLayout[i];
        const int bone = boneOf(l.bone);
        const float ankle = Vec3(bindModel[boneOf(HumanBone::FootL)][3]).y;
        const Segment seg = segmentFor(l, def, scale, ankle);
        Muscle m;
        m.name = def.bones[bone].name;
        m.group = l.group;
        m.index = static_cast<int>(i);
        m.parent = l.parent;
        m.bone = bone;
        m.target = sk->bone(bone);
        m.boneOffset = seg.center;

        SceneObject* o = root->scene()->create(m.name, root);
        o->setLayer(def_.layer);
        const Mat4 boneWorld = rootWorld * bindModel[bone];
        const Quat boneRot = rootRot * glm::quat_cast(glm::mat3(bindModel[bone]));
        o->setPositionAndRotation(Vec3(boneWorld * Vec4(seg.center, 1.0f)), boneRot);
        Collider* c = nullptr;
        if (seg.radius > 0)
            c = o->add<CapsuleCollider>(seg.radius, seg.height, 1);
        else
            c = o->add<BoxCollider>(seg.boxSize);
        c->setMaterial(def_.material);
        RigidbodyDef body;
        body.mass = def_.totalMass * l.massShare / shareSum;
        body.angularDrag = def_.angularDrag;
        body.maxAngularVelocity = def_.maxAngularVelocity;
        body.solverIterations = def_.solverIterations;
        body.sleepLinear = def_.sleepLinear;
        body.sleepAngular = def_.sleepAngular;
        m.rigidbody = o->add<Rigidbody>(body);
        m.object = o;
        if (l.parent >= 0) {
            const Muscle& parent = muscles_[static_cast<size_t>(l.parent)];
            ConfigurableJointDef j;
            j.connectedBody = parent.rigidbody.get();
            j.anchor = -seg.center; // the bone's own origin: where it turns
            j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
            j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Limited;
            // The joint measures the parent as seen from the child: the clips' signs flip.
            j.lowAngularXLimit = -l.highX;
            j.highAngularXLimit = -l.lowX;
            j.angularYLimit = l.limitY;
            j.angularZLimit = l.limitZ;
            m.joint = o->add<ConfigurableJoint>(j);
        }
        m.broadcaster = o->add<MuscleCollisionBroadcaster>(this, m.index, m.group);
        muscles_.push_back(std::move(m));
    }
    // A puppet never touches itself: joints keep neighbours apart, this the rest.
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        std::vector<Collider*> cs;
        for (Muscle& m : muscles_)
            m.object->getAll<Collider>(cs);
        for (size_t a = 0; a < cs.size(); ++a)
            for (size_t b = a + 1; b < cs.size(); ++b)
                world->ignoreCollision(*cs[a], *cs[b]);
    }
    if (def_.propMuscle) {
        Muscle& arm = muscles_[13];
        const Vec3 hand = def.bones[boneOf(HumanBone::HandR)].position - arm.boneOffset;
        prop_ = arm.object->add<PropMuscle>(this, arm.index, hand);
    }
    solverIterations_ = def_.solverIterations;
    return true;
}

} // namespace eng
