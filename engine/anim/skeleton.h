#pragma once
// Skeletons: the humanoid bone set every contestant shares, its bind pose, and the
// Skeleton component that holds a figure's bones as child scene objects.
//
// Bones are real SceneObjects ("Hips", "Hand_R", ...) under the figure's root, so props
// attach to them like to any object. The animator writes the animated local pose through
// setAnimatedPose(); the Skeleton lets the pose constraints on its object adjust it (an
// aim), keeps the result (local and model space) for readers such as the ragdoll, blends
// in any outside overrides (the ragdoll's physical pose), and writes the result to the
// bone objects. The renderer reads skinMatrices().
// Model space = the space of the Skeleton's own object (the figure root).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/pose.h"
#include "engine/core/object.h"

namespace eng {

// The humanoid bone names, fixed: clips, props and the ragdoll address bones by them.
namespace bones {
inline constexpr std::string_view Hips = "Hips";
inline constexpr std::string_view Spine = "Spine";
inline constexpr std::string_view Chest = "Chest";
inline constexpr std::string_view Neck = "Neck";
inline constexpr std::string_view Head = "Head";
inline constexpr std::string_view UpperArmL = "UpperArm_L";
inline constexpr std::string_view LowerArmL = "LowerArm_L";
inline constexpr std::string_view HandL = "Hand_L";
inline constexpr std::string_view UpperArmR = "UpperArm_R";
inline constexpr std::string_view LowerArmR = "LowerArm_R";
inline constexpr std::string_view HandR = "Hand_R";
inline constexpr std::string_view UpperLegL = "UpperLeg_L";
inline constexpr std::string_view LowerLegL = "LowerLeg_L";
inline constexpr std::string_view FootL = "Foot_L";
inline constexpr std::string_view UpperLegR = "UpperLeg_R";
inline constexpr std::string_view LowerLegR = "LowerLeg_R";
inline constexpr std::string_view FootR = "Foot_R";
} // namespace bones

// Index of each humanoid bone in humanoidSkeleton() (parents come before children).
enum class HumanBone : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    Count
};
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);
inline constexpr int kMaxSkinBones = 24; // the renderer's palette size

struct BoneDef {
    std::string name;
    int parent = -1;        // index of the parent bone; -1: child of the figure root
    Vec3 position{0, 0, 0}; // bind pose, metres from the parent
    Vec3 euler{0, 0, 0};    // bind pose, degrees
};

struct SkeletonDef {
    std::string name = "Skeleton";
    std::vector<BoneDef> bones; // parents before children
    int find(std::string_view bone) const;
};

// The contestant skeleton for a figure `height` metres tall, standing on y = 0 with arms
// hanging. Every bind rotation is the identity, so a clip's Euler keys read as plain
// joint angles (see assets/Anim/README.md for the sign conventions).
SkeletonDef humanoidSkeleton(float height = 1.8f);
// The shared 1.8 m definition.
const std::shared_ptr<const SkeletonDef>& defaultHumanoid();

// Validates a definition: names unique and not empty, parents earlier, at most
// kMaxSkinBones bones. Returns false and logs what is wrong.
bool validateSkeleton(const SkeletonDef& def);

class Skeleton : public ComponentOf<Skeleton> {
  public:
    Skeleton();
    explicit Skeleton(std::shared_ptr<const SkeletonDef> def);
    Skeleton(const Skeleton& o);

    // Creates the bone objects under root (reusing any already there by name), adds a
    // Skeleton to root and binds it. Bones start in the bind pose.
    static Skeleton* build(SceneObject& root, std::shared_ptr<const SkeletonDef> def = defaultHumanoid());

    const SkeletonDef& def() const { return *def_; }
    const std::shared_ptr<const SkeletonDef>& defPtr() const { return def_; }
    int boneCount() const { return static_cast<int>(def_->bones.size()); }
    int boneIndex(std::string_view name) const { return def_->find(name); }
    const std::string& boneName(int i) const { return def_->bones[i].name; }

    // Finds the bone objects by name, each under its parent bone. False (and a log line)
    // when a bone is missing; the missing bones are then skipped.
    bool bind();
    bool bound() const { return bound_; }
    SceneObject* bone(int i) const;
    SceneObject* bone(std::string_view name) const;

    // --- pose, written by the animator
    const BonePose& bindLocal(int i) const { return bindLocal_[i]; }
    const Mat4& inverseBind(int i) const { return inverseBind_[i]; }
    // Sets the animated local pose of every bone, runs the active pose constraints of this
    // object over it, then commits it (model space, overrides, bone objects).
    void setAnimatedPose(const BonePose* local, int count);
    const BonePose& animatedLocal(int i) const { return animatedLocal_[i]; }
    const Mat4& animatedModel(int i) const { return animatedModel_[i]; }

    // --- outside overrides: a bone's world pose blended over the animation (weight 0..1).
    // They hold until cleared and apply at every commit.
    void setWorldOverride(int bone, const Vec3& position, const Quat& rotation, float weight);
    void clearOverride(int bone);
    void clearOverrides();
    float overrideWeight(int bone) const { return overrides_[bone].weight; }
    // Writes the animated pose blended with the overrides to the bone objects now.
    void commit();

    // Model-space matrix of the bone's object as it stands now (after overrides).
    Mat4 currentModel(int i) const;
    // Palette for skinning: currentModel(i) * inverseBind(i) for each bone, into out[0..n).
    // Returns the number written (min(n, boneCount())).
    int skinMatrices(Mat4* out, int n) const;

    void remap(const CloneMap&) override { bound_ = false; }

  protected:
    void onCreate() override;

  private:
    struct Override {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        float weight = 0;
    };
    void setupDef();
    void runConstraints();

    std::shared_ptr<const SkeletonDef> def_ = defaultHumanoid();
    std::vector<Ref<SceneObject>> bones_;
    std::vector<BonePose> bindLocal_;
    std::vector<Mat4> inverseBind_;
    std::vector<BonePose> animatedLocal_;
    std::vector<Mat4> animatedModel_;
    std::vector<Override> overrides_;
    bool anyOverride_ = false;
    bool bound_ = false;
};

} // namespace eng
