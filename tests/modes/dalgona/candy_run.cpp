/*
 * Drives the dalgona candy in a test by turning world positions into screen touches, so the cutter
 * is moved through the same input a player would use. Tracing and stabbing both start with a touch
 * down at the cutter's tip and then move in small steps, with one frame run after each touch.
 * Positions are read from the live controller, so the scene must be loaded before these helpers
 * are called.
 */
#include "modes/dalgona/candy_run.h"

#include <algorithm>

#include "modes/dalgona/candy_shapes.h"
#include "modes/dalgona/dalgona_mode.h"

namespace testing_support {

namespace {

ShellRunDef oneCandy(int candy, bool offscreen) {
    ShellRunDef def = ModeRunDef(Dalgona_Candy::kSceneName);
    // Replaces the scene's builder so that the run gets the candy asked for. The number is
    // captured by value because the builder is called after this function has returned.
    def.sceneBuilders[Dalgona_Candy::kSceneName] = [candy](eng::Scene& s) {
        Dalgona_Candy::BuildScene(s, {.candy = candy});
    };
    def.offscreen = offscreen;
    return def;
}

} // namespace

CandyRun::CandyRun(const std::string& name, int candy, bool offscreen)
    : ModeRun(name, oneCandy(candy, offscreen)) {}

// Touches take shares of the screen and not pixels: x at 540 on a screen 1080 wide becomes 0.5.
eng::Vec2 CandyRun::screenOf(const eng::Vec3& world) const {
    const eng::Camera* cam = gc()->cameraMain.get();
    const eng::Vec3 s = cam->worldToScreenPoint(world);
    const eng::Vec2 size = cam->screenSize();
    return {s.x / size.x, s.y / size.y};
}

eng::Vec3 CandyRun::tip() const {
    return gc()->transformPaperCutter->position();
}

void CandyRun::touch(const char* phase, eng::Vec2 at) {
    // Remembered so that the lift can happen where the finger last was.
    held_ = at;
    run.request({{"cmd", "touch"}, {"phase", phase}, {"x", at.x}, {"y", at.y}, {"id", 0}});
    run.frames(1);
}

void CandyRun::moveWorld(const eng::Vec3& from, const eng::Vec3& to, float step) {
    // Rounding up keeps each move no longer than step: a length of 0.12 with step 0.05 gives 3
    // moves of 0.04. The minimum of 1 avoids dividing by zero when both points are the same.
    const int n = std::max(1, int(std::ceil(glm::length(to - from) / step)));
    for (int i = 1; i <= n; ++i)
        touch("move", screenOf(from + (to - from) * (float(i) / float(n))));
}

std::vector<eng::Vec3> CandyRun::groovePoints() const {
    std::vector<eng::Vec3> pts;
    for (const auto& layer : gc()->currentCandy->layers)
        for (const auto& piece : layer->pieces)
            pts.push_back(piece->object()->position());
    const eng::Vec3 t = tip();
    size_t nearest = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        if (glm::length(pts[i] - t) < glm::length(pts[nearest] - t)) nearest = i;
    // Starts the list at the piece nearest the tip while keeping the order round the groove, so
    // the trace does not first cut across the candy.
    std::rotate(pts.begin(), pts.begin() + long(nearest), pts.end());
    return pts;
}

void CandyRun::traceGroove(float share, bool lift) {
    std::vector<eng::Vec3> pts = groovePoints();
    // A full trace takes one stop more than there are pieces, to close the loop: with 40 pieces
    // the 41st stop wraps to the first. A share of 0.5 stops after 20.
    const size_t count = share >= 1 ? pts.size() + 1 : size_t(float(pts.size()) * share);
    eng::Vec3 at = tip();
    touch("down", screenOf(at));
    for (size_t i = 0; i < count; ++i) {
        const eng::Vec3 next = pts[i % pts.size()];
        moveWorld(at, next);
        at = next;
    }
    // Without the lift the finger stays down, and the caller can go on from there.
    if (lift) touch("up", held_);
}

eng::Vec3 CandyRun::shapeCentre() const {
    const auto& shapes = Dalgona_Candy::AuthoredShapes();
    const eng::Vec2 c = shapes[size_t(gc()->candyIndex)].outline.centre;
    return gc()->currentCandy->object()->transformPoint({c, 0});
}

// Returns the run's time at the first new crack, or -1 if there was none; the stab carries on to
// the centre either way.
double CandyRun::stabShape() {
    const eng::Vec3 from = tip(), to = shapeCentre();
    const int before = gc()->CrackCount();
    double crackedAt = -1;
    touch("down", screenOf(from));
    // The steps are made here and not through moveWorld() because the crack count has to be looked
    // at after each one.
    const int n = std::max(1, int(std::ceil(glm::length(to - from) / 0.05f)));
    for (int i = 1; i <= n; ++i) {
        touch("move", screenOf(from + (to - from) * (float(i) / float(n))));
        if (crackedAt < 0 && gc()->CrackCount() > before) crackedAt = run.now();
    }
    touch("up", held_);
    return crackedAt;
}

} // namespace testing_support
