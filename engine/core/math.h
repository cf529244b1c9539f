#pragma once
// Math types and the world conventions: +y up, +z forward, +x right. Angles at the API
// are degrees. Euler (x, y, z) applies z first, then x, then y; a positive turn about y
// takes +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color rgb(uint32_t hex, float alpha = 1.0f) {
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
    }
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat eulerDegrees(const Vec3& degrees);
Vec3 toEulerDegrees(const Quat& q);
// Rotation whose +z points along forward, with +y as close to up as it can be.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat angleAxisDegrees(float degrees, const Vec3& axis);
// Translation * rotation * scale: a part placed in its parent's space.
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale = {1, 1, 1});

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Moves current toward target by at most maxDelta.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);

} // namespace eng
