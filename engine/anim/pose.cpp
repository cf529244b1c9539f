#include "engine/anim/pose.h"

namespace eng {

Mat4 BonePose::matrix() const {
    Mat4 m = glm::mat4_cast(rotation);
    m[3] = Vec4(position, 1.0f);
    return m;
}

BonePose BonePose::fromMatrix(const Mat4& m) {
    BonePose p;
    p.position = Vec3(m[3]);
    // Bones carry no scale of their own; strip any the parents bring in.
    glm::mat3 r(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])), glm::normalize(Vec3(m[2])));
    p.rotation = glm::normalize(glm::quat_cast(r));
    return p;
}

BonePose blendPose(const BonePose& a, const BonePose& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

} // namespace eng
