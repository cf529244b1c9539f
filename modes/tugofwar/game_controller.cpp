/*
 * Runs a match from set-up to result. SetUpAttempt takes both teams from a pool and poses them,
 * OnPlay starts the clocks, and onUpdate then tests the front members for a fall and slides the
 * main rope when a step is due. A fall goes to TeamLost, which hauls the rope, waits and reports.
 * isStarted and isEnd gate the pull and the boosts. Rope tweens are tagged with the rope and the
 * delayed result with the controller, so clearing an attempt takes a kill for each.
 */
#include "modes/tugofwar/game_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "modes/tugofwar/camera_follow.h"
#include "modes/tugofwar/player_controller.h"
#include "modes/tugofwar/ui_manager.h"

namespace TugOfWar {

using Quorrel::Shell;

namespace {
constexpr int kBibNumbers = 456;         // bibs 1..456
constexpr float kHeaveSoundEvery = 0.9f; // s between two rope creaks
} // namespace

void GameController::onCreate() {
    // The rest position is read once, before any pull moves the rope. Set-up restores it, and the
    // platform edges, the haul and RopeX are measured from it.
    if (eng::SceneObject* rope = MainRope.get()) ropeOriginPos = rope->position();
}

void GameController::onDestroy() {
    engine().tweens().killAll(this);
    if (eng::SceneObject* rope = MainRope.get()) engine().tweens().killAll(rope);
}

// Grows the pool until index exists, then hands out the same member for that index on each later
// attempt. Returns null when there is no template or the clone has no PlayerController, and
// BuildTeam then skips the slot.
PlayerController* GameController::Member(size_t index) {
    while (pool_.size() <= index) {
        if (!templatePlayer) {
            eng::log::warn("tug of war: no member template; no team can be made");
            return nullptr;
        }
        eng::SceneObject* o = object()->scene()->instantiate(*templatePlayer);
        auto* member = o->get<PlayerController>();
        if (!member) return nullptr;
        // Depth is counted down from y = 0: a chasmDepth of 20 puts the floor at -20.
        member->groundY = def.chasmDepth * -1;
        pool_.push_back(member);
    }
    return pool_[index].get();
}

void GameController::SetUpAttempt() {
    engine().tweens().killAll(this);
    eng::SceneObject* rope = MainRope.get();
    if (rope) {
        // The tweens go first; one left running would pull the rope away from the position set on
        // the next line.
        engine().tweens().killAll(rope);
        rope->setPosition(ropeOriginPos);
    }
    ropeTween_ = {};
    isStarted = false;
    isEnd = false;
    winner = 0;
    lastLeftPower_ = lastRightPower_ = 0;
    bibs_.clear();
    BuildTeam(CharacterHolderLeft, LeftRope.get(), leftTeam, 0, false);
    // The right team's pool indices start after the left's holders: with 10 holders on the left,
    // the right team uses members 10 and up, so no member is dealt to both sides.
    BuildTeam(CharacterHolderRight, RightRope.get(), rightTeam, CharacterHolderLeft.size(), true);
    if (leftTeam.size() != rightTeam.size())
        eng::log::warn("tug of war: {} members on the left, {} on the right", leftTeam.size(),
                       rightTeam.size());

    // The player, from slot six up to the front of the left team.
    MyPlayer = nullptr;
    playerSlot = -1;
    if (!leftTeam.empty()) {
        // This has to follow BuildTeam, whose SetUp clears the player mark on each member, and
        // come before the camera is given its target below.
        playerSlot = PickPlayerSlot(eng::Random::global(), static_cast<int>(leftTeam.size()), def.pull);
        PlayerController* me = leftTeam[static_cast<size_t>(playerSlot)].get();
        me->MarkAsPlayer(true);
        if (Quorrel::Character* c = me->Model()) c->OnOutfitChanged();
        MyPlayer = me;
    }

    // Posed without motion until tap to play.
    for (auto* team : {&leftTeam, &rightTeam})
        for (size_t i = 0; i < team->size(); ++i) {
            PlayerController* m = (*team)[i].get();
            // Index 0 is the back of the team and gets the anchor pose. The pose is started before
            // it is paused, so the member stands frozen inside the pull clip.
            m->PlayPull(i == 0);
            if (Quorrel::Character* c = m->Model()) c->SetPauseAnim(true);
        }
    if (CameraFollow* cam = MyCamera.get()) {
        cam->target = MyPlayer ? MyPlayer->object() : nullptr;
        cam->Snap();
    }
    if (UIManager* u = ui.get()) u->StopGame();
}

void GameController::BuildTeam(const std::vector<eng::Ref<eng::SceneObject>>& holders, eng::SceneObject* rope,
                               std::vector<eng::Ref<PlayerController>>& team, size_t poolFrom, bool right) {
    team.clear();
    if (!rope) return;
    eng::Random& random = eng::Random::global();
    // Each side's platform ends at its edge, half the chasm from the middle.
    const float edge = ropeOriginPos.x + (right ? 0.5f : -0.5f) * def.chasmWidth;
    for (size_t i = 0; i < holders.size(); ++i) {
        eng::SceneObject* slot = holders[i].get();
        PlayerController* m = slot ? Member(poolFrom + i) : nullptr;
        // A skipped slot makes the team shorter, so an index into team can differ from the
        // holder's index. The pool index still goes by holder.
        if (!m) continue;
        m->SetUp(*slot, *rope, true);
        m->edgeX = edge;
        // Sign of the direction toward the chasm: the left team moves along +x to reach its edge,
        // the right team along -x.
        m->towardEdge = right ? -1.0f : 1.0f;
        if (Quorrel::Character* c = m->Model()) {
            c->SetSkin(Shell().GetRandomSkin());
            c->SetBibNumber(freshBib(random));
        }
        team.push_back(m);
    }
}

// A bib number nobody on either team wears yet.
int GameController::freshBib(eng::Random& random) {
    // Draws again until the number is not in bibs_. The loop needs a free number to end, so both
    // teams together must not exceed kBibNumbers.
    int n = 0;
    do
        n = random.range(1, kBibNumbers + 1);
    while (std::find(bibs_.begin(), bibs_.end(), n) != bibs_.end());
    bibs_.push_back(n);
    return n;
}

void GameController::OnPlay() {
    isStarted = true;
    // Start leaves both clocks run out, so the first update of the pull already makes a rope step.
    clock_.Start();
    if (UIManager* u = ui.get()) u->StartGame();
    for (auto* team : {&leftTeam, &rightTeam})
        for (size_t i = 0; i < team->size(); ++i) {
            PlayerController* m = (*team)[i].get();
            // Plays the pose anew from a random point and records the standing height again, just
            // before the rope can move.
            m->PlayPull(i == 0);
            if (Quorrel::Character* c = m->Model()) c->SetPauseAnim(false);
        }
}

void GameController::OnReset() {
    engine().tweens().killAll(this);
    if (UIManager* u = ui.get()) u->StopGame();
    Shell().LoadingCompleted();
}

void GameController::BoostPlayer() {
    // Boosts count only while the pull runs. The charge is made by the caller, and nothing here
    // gives it back when the call is ignored.
    if (!isStarted || isEnd) return;
    if (PlayerController* me = MyPlayer.get())
        me->playerPower.Add(engine().time().time, def.pull.boostStrength, def.pull.boostSeconds);
    if (sounds) sounds->Play("boost");
}

float GameController::TeamPower(const std::vector<eng::Ref<PlayerController>>& team) {
    // One time is read for the whole team, so all boosts are judged at the same instant. Asking
    // for the power also drops the player's expired boosts.
    const double now = engine().time().time;
    float sum = 0;
    for (auto& m : team)
        if (m) sum += m->CurrentPower(now);
    return sum;
}

float GameController::RopeX() const {
    const eng::SceneObject* rope = MainRope.get();
    return rope ? rope->position().x - ropeOriginPos.x : 0;
}

bool GameController::FrontFell(const std::vector<eng::Ref<PlayerController>>& team, float height) const {
    // Holders run back to front, so the last entry is the front member. An empty team never counts
    // as fallen.
    return !team.empty() && team.back() && team.back()->BodyPosition().y < height;
}

void GameController::onUpdate(float dt) {
    if (!isStarted || isEnd || gameState != GameState::Play) return;
    // Ticked before the fall test, but a step that falls due on the frame of a loss is not made.
    const bool stepDue = clock_.Tick(dt, def.pull);
    if (!leftTeam.empty() && leftTeam.front()) {
        // The left team's back member gives the reference height for both fronts: standing at y =
        // 0 it sets the limit at -0.2. The left front is tested first, so if both drop in the same
        // frame the left team loses.
        const float h = leftTeam.front()->BodyPosition().y - Fall_Y_Offset;
        if (FrontFell(leftTeam, h)) return TeamLost(true);
        if (FrontFell(rightTeam, h)) return TeamLost(false);
    }
    if (stepDue) StepRope();
}

void GameController::StepRope() {
    lastLeftPower_ = TeamPower(leftTeam);
    lastRightPower_ = TeamPower(rightTeam);
    const float move = RopeMove(lastLeftPower_, lastRightPower_, def.pull.ropeStep);
    eng::SceneObject* rope = MainRope.get();
    if (rope && move != 0) {
        eng::TweenManager& tweens = engine().tweens();
        // Finishes the previous slide before reading the position. Otherwise a step arriving early
        // would start from a half-way point and part of the earlier step would be lost.
        if (tweens.isActive(ropeTween_)) tweens.complete(ropeTween_);
        const eng::Vec3 to = rope->position() + eng::Vec3(move, 0, 0);
        ropeTween_ = tweens.to([rope] { return rope->position(); },
                               [rope](const eng::Vec3& p) { rope->setPosition(p); }, to,
                               {.duration = def.ropeTweenSeconds, .ease = eng::Ease::Linear, .target = rope});
        if (sounds) sounds->PlayOne("heave", kHeaveSoundEvery);
    }
    // Re-rolled after the comparison, so new strengths count from the next step. On the first step
    // the bots still have the 0 from SetUp, and only a boost can move the rope. Equal powers skip
    // the slide but not this.
    if (!clock_.TakeReroll(def.pull)) return;
    eng::Random& random = eng::Random::global();
    for (auto* team : {&leftTeam, &rightTeam})
        for (auto& m : *team)
            if (m && !m->isMyPlayer) m->aiPower = RollStrength(random, team == &rightTeam, def.pull);
}

// A front member went over: the winners haul the rope their way, the losers follow it
// over the edge one by one, and the winners cheer before the result.
void GameController::TeamLost(bool left) {
    // Set before anything else, so onUpdate and BoostPlayer do nothing from here on and a loss is
    // handled once.
    isEnd = true;
    winner = left ? 1 : -1;
    if (UIManager* u = ui.get()) u->StopGame();
    // The camera stops and looks down after the losers as they go over.
    if (CameraFollow* cam = MyCamera.get()) {
        // The edge is on the losing side: half the chasm to the left when the left team lost.
        const float edge = ropeOriginPos.x + (left ? -0.5f : 0.5f) * def.chasmWidth;
        cam->LookAt({edge, -def.chasmDepth * def.fallShotDepth, 0}, def.haulSeconds * 0.75f);
    }
    eng::SceneObject* rope = MainRope.get();
    // With no rope there is no haul to wait for, and the result is reported at once.
    if (!rope) return left ? ReportLoss(false) : ReportWin();
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(rope);
    ropeTween_ = {};
    // Measured from the rest position, not from where the rope is now, so the haul ends at the
    // same place however far the pull had gone. A left loss hauls toward +x.
    const eng::Vec3 to = ropeOriginPos + eng::Vec3(left ? def.haulDistance : -def.haulDistance, 0, 0);
    if (sounds) sounds->Play("haul");
    tweens.to([rope] { return rope->position(); }, [rope](const eng::Vec3& p) { rope->setPosition(p); }, to,
              {.duration = def.haulSeconds,
               .ease = eng::Ease::InOutQuad,
               .target = rope,
               .onComplete = [this, left] {
                   for (auto& m : left ? rightTeam : leftTeam)
                       if (m && !m->HasFallen()) m->PlayWin();
                   if (sounds) sounds->Play(left ? "lose" : "cheer");
                   engine().tweens().delayedCall(
                       def.resultDelay,
                       [this, left] {
                           if (left)
                               ReportLoss(false);
                           else
                               ReportWin();
                       },
                       false, this);
               }});
}

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* me = MyPlayer.get();
    // With no player, alive is false and the position is zero.
    return {.alive = me && !me->HasFallen(), .position = me ? me->BodyPosition() : eng::Vec3(0)};
}

void GameController::ReportMode(eng::Json& mode) const {
    mode["ropeX"] = RopeX();
    mode["isStarted"] = isStarted;
    mode["isEnd"] = isEnd;
    mode["winner"] = winner < 0 ? "left" : winner > 0 ? "right" : "";
    mode["leftPower"] = lastLeftPower_;
    mode["rightPower"] = lastRightPower_;
    mode["playerSlot"] = playerSlot;
    const PlayerController* me = MyPlayer.get();
    // Count includes boosts that have expired but were not yet dropped, while playerPower leaves
    // them out. Peek is used so that reporting changes nothing.
    mode["boosts"] = me ? me->playerPower.Count() : 0;
    mode["playerPower"] = me ? me->playerPower.Peek(engine().time().time) : 0;
    const UIManager* u = ui.get();
    mode["powerPercent"] = u ? u->bar.percent : 0;
    mode["powerText"] = u ? fmt::format(UIManager::kPercentFormat, u->bar.Shown()) : "";
    mode["powerBarShown"] = u && u->Shown();
    mode["taps"] = u ? u->Taps() : 0;
    auto fallen = [](const std::vector<eng::Ref<PlayerController>>& team) {
        eng::Json out = eng::Json::array();
        for (size_t i = 0; i < team.size(); ++i)
            if (team[i] && team[i]->HasFallen()) out.push_back(i);
        return out;
    };
    mode["fallen"] = {{"left", fallen(leftTeam)}, {"right", fallen(rightTeam)}};
    int grounded = 0;
    for (auto* team : {&leftTeam, &rightTeam})
        for (auto& m : *team)
            grounded += m && m->_isGrounded;
    mode["onFloor"] = grounded;
}

} // namespace TugOfWar
