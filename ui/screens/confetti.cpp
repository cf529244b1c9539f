#include "ui/screens/confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

namespace {
namespace Palette = Orvane::UI::Kit::Palette;
const eng::Color kColours[] = {Palette::Yellow, Palette::Red,    Palette::Blue,  Palette::Green,
                               Palette::Pink,   Palette::Purple, Palette::White, Palette::Yellow};
// Paper falls slowly: drag soon wins over the launch, and the fall settles near
// kGravity / kDrag heights per second.
constexpr float kGravity = 0.45f; // element heights per second squared
constexpr float kDrag = 3.0f;     // of the speed, per second
} // namespace

int Confetti::alive() const {
    return static_cast<int>(
        std::count_if(bits_.begin(), bits_.end(), [](const Bit& b) { return b.age < b.life; }));
}

void Confetti::onEnable() {
    bits_.clear();
    fresh_ = true;
}

void Confetti::onUpdate(float) {
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    if (fresh_) {
        fresh_ = false;
        bits_.reserve(kPieces);
        for (int i = 0; i < kPieces; ++i) {
            // Up and out in a wide fan, some straight up.
            const float a = random_.range(-2.4f, 2.4f) * 0.5f + 1.5708f;
            const float speed = random_.range(0.4f, 1.0f);
            Bit b;
            b.pos = origin + eng::Vec2(random_.range(-0.05f, 0.05f), random_.range(-0.02f, 0.02f));
            b.vel = {std::cos(a) * speed * 1.2f, std::sin(a) * speed};
            b.angle = random_.range(0.0f, 6.283f);
            b.spin = random_.range(-9.0f, 9.0f);
            b.flutter = random_.range(0.0f, 6.283f);
            b.age = 0;
            b.life = kLife * random_.range(0.7f, 1.0f);
            b.size = {random_.range(0.016f, 0.026f), random_.range(0.009f, 0.014f)};
            b.color = kColours[random_.range(0, static_cast<int>(std::size(kColours)))];
            bits_.push_back(b);
        }
    }
    for (Bit& b : bits_) {
        if (b.age >= b.life) continue;
        b.age += dt;
        b.vel *= std::exp(-kDrag * dt);
        b.vel.y -= kGravity * dt;
        b.pos += b.vel * dt;
        b.angle += b.spin * dt;
        b.flutter += 7 * dt;
    }
}

void Confetti::populate(const eng::DrawContext& ctx) {
    const eng::Rect& r = ctx.rect;
    const float unit = r.width; // a bit's size follows the width
    const eng::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Bit& b : bits_) {
        if (b.age >= b.life) continue;
        const float fade = std::clamp((b.life - b.age) / 0.5f, 0.0f, 1.0f);
        const eng::Vec2 c{r.x + b.pos.x * r.width, r.y + b.pos.y * r.height};
        // A paper bit flips as it falls: its width swings through zero.
        const eng::Vec2 half{b.size.x * unit * 0.5f * std::cos(b.flutter), b.size.y * unit * 0.5f};
        const float cs = std::cos(b.angle), sn = std::sin(b.angle);
        const auto at = [&](float x, float y) { return c + eng::Vec2(x * cs - y * sn, x * sn + y * cs); };
        const eng::Vec2 p[4] = {at(-half.x, half.y), at(half.x, half.y), at(half.x, -half.y),
                                at(-half.x, -half.y)};
        eng::Color col = b.color;
        col.a *= fade * color.a;
        ctx.quad(p, uv, col, nullptr);
    }
}

} // namespace Quorrel
