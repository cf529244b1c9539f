/*
 * Carries one member from its rope end to the chasm floor. SetUp makes the body kinematic and not
 * solid, and PlayPull records its height and starts the watch in onUpdate. That calls LetGo once
 * the feet pass the edge, which hands the body to physics, and Fall once it has dropped far
 * enough. FloorContact, sitting on the figure, then reports the landing to OnFloor. SetUp has to
 * undo all of this, since members are reused and an attempt may end at any stage.
 */
#include "modes/tugofwar/player_controller.h"

#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/ui/world_label.h"
#include "modes/kit/contestant.h"

namespace TugOfWar {

namespace {

template <size_t N> const char* pick(const char* const (&names)[N]) {
    // N is deduced from the array and is itself never drawn, so the result is a valid index.
    return names[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(N)))];
}

float randomTime() {
    return eng::Random::global().range(0.0f, 1.0f);
}

} // namespace

void PlayerController::onCreate() {
    if (Quorrel::Character* c = character.get()) {
        avatar_ = c->object();
        collider_ = c->figure()->get<eng::Collider>();
        // The listener goes on the figure, the object that holds the collider, and keeps a
        // reference back to this member.
        c->figure()->add<FloorContact>()->member = this;
    }
}

void PlayerController::SetUp(eng::SceneObject& slot, eng::SceneObject& rope, bool faceForward) {
    eng::SceneObject* self = object();
    self->setActive(true);
    // Zeroed under the slot first to take over its place and facing, then moved under the rope
    // with its world pose kept, so it stands at the slot but travels with the rope.
    self->setParent(&slot, false);
    self->setLocalPosition({0, 0, 0});
    self->setLocalRotation(faceForward ? eng::Quat(1, 0, 0, 0) : eng::eulerDegrees({0, 180, 0}));
    self->setLocalScale(eng::Vec3(1));
    self->setParent(&rope, true);
    isStart = false;
    _isGrounded = false;
    fallen_ = false;
    onRope_ = true;
    aiPower = 0;
    playerPower.Clear();
    MarkAsPlayer(false);
    Quorrel::Character* c = character.get();
    if (!c) return;
    eng::SceneObject* avatar = avatar_.get();
    // LetGo detached the avatar in an earlier attempt if this member went over, so it is hung back
    // under the member before its local pose is cleared.
    avatar->setParent(self, false);
    avatar->setLocalPosition({0, 0, 0});
    avatar->setLocalRotation(eng::Quat(1, 0, 0, 0));
    eng::SceneObject* figure = c->figure();
    figure->setLocalPosition({0, 0, 0});
    figure->setLocalRotation(eng::Quat(1, 0, 0, 0));
    setSolid(false);
    if (eng::Rigidbody* rb = c->charRigidbody.get()) {
        // Clears what a fall leaves behind: free rotation, gravity's hold on the body and its
        // leftover speeds.
        rb->setConstraints(eng::FreezeRotation);
        rb->setKinematic(true);
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
    // Pure animation on the rope: the ragdoll has nothing to do here.
    c->RespawnWithoutAnim(figure->position(), figure->rotation());
    c->SetPauseAnim(false);
}

void PlayerController::MarkAsPlayer(bool player) {
    isMyPlayer = player;
    if (Quorrel::Character* c = character.get()) c->isPlayer = player;
    if (eng::WorldLabel* tag = nameTag.get()) {
        if (player)
            Quorrel::kit::ShowNameTag(*tag, "Player", true);
        else
            tag->object()->setActive(false);
    }
}

float PlayerController::CurrentPower(double now) {
    // The player's power comes from boosts alone, so it is 0 without one; a bot keeps its last
    // roll.
    return isMyPlayer ? playerPower.Current(now) : aiPower;
}

void PlayerController::PlayPull(bool anchor) {
    // The fall is measured from this height, so the body must already stand in its place when the
    // pose starts.
    originPos = BodyPosition();
    isStart = true;
    if (Quorrel::Character* c = character.get())
        c->PlayAnimNameRandomTime(anchor ? kAnchorPull : kPull, randomTime(), 0);
}

void PlayerController::PlayWin() {
    if (Quorrel::Character* c = character.get()) c->PlayAnimNameRandomTime(pick(WinAnims), randomTime(), 0);
}

eng::Vec3 PlayerController::BodyPosition() const {
    const Quorrel::Character* c = character.get();
    return c ? c->figure()->position() : object()->position();
}

void PlayerController::onUpdate(float /*dt*/) {
    if (!isStart) return;
    const eng::Vec3 at = BodyPosition();
    // For a left member with edgeX -4 and footReach 0.25, the grip goes once x passes -3.75. On
    // the right, with edgeX 4 and towardEdge -1, it goes below 3.75.
    if (onRope_ && (at.x - edgeX) * towardEdge > footReach) LetGo();
    if (at.y < originPos.y - kFallDrop) Fall();
}

// On the rope the body is pure animation: it would only shove the ones who let go ahead of it.
void PlayerController::setSolid(bool solid) {
    if (eng::Collider* collider = collider_.get()) collider->setEnabled(solid);
    // Its shadow falls on the deck while it stands there, on the chasm floor once it drops.
    Quorrel::Character* c = character.get();
    if (!c) return;
    renderers_.clear();
    c->figure()->getAllInChildren<eng::MeshRenderer>(renderers_, true);
    // With no height set, the renderer is left without a fixed shadow plane; a solid body is on
    // its way down and gets the chasm floor's.
    for (eng::MeshRenderer* r : renderers_)
        r->shadowHeight = solid ? std::optional<float>(groundY) : std::nullopt;
}

// Nothing under its feet: the hands slip off the rope and gravity takes the body, still
// moving the way the rope dragged it.
void PlayerController::LetGo() {
    onRope_ = false;
    Quorrel::Character* c = character.get();
    if (!c) return;
    eng::SceneObject* avatar = avatar_.get();
    // Detached with its world pose kept, so the rope no longer moves it and it starts its drop
    // exactly where it was.
    avatar->setParent(nullptr, true);
    setSolid(true);
    if (eng::Rigidbody* rb = c->charRigidbody.get()) {
        rb->setKinematic(false);
        rb->setVelocity({dragSpeed * towardEdge, 0, 0});
    }
}

void PlayerController::Fall() {
    // Ends the watch in onUpdate, so the scream and the kick happen once per attempt.
    isStart = false;
    fallen_ = true;
    if (eng::WorldLabel* tag = nameTag.get()) tag->object()->setActive(false);
    Quorrel::Character* c = character.get();
    if (!c) return;
    // Must come before the velocity change below, which adds to the drag speed that LetGo sets.
    if (onRope_) LetGo(); // pulled down some other way: it lets go all the same
    c->figure()->setLocalEuler({0, 90, 0});
    c->PlayAnimNameFromStart("Falling");
    c->Screaming();
    // It tumbles as it drops: the body turns freely, kicked a little off the straight line.
    const eng::Vec3 u = eng::Random::global().insideUnitSphere();
    if (eng::Rigidbody* rb = c->charRigidbody.get()) {
        rb->setConstraints(eng::FreezeNone);
        // No component of u exceeds 1 in size, so the spin stays within tumbleSpin about each
        // axis. The same u gives a sideways push of at most 1 m/s and leaves the vertical speed
        // alone.
        rb->setAngularVelocity(u * tumbleSpin);
        rb->setVelocity(rb->velocity() + eng::Vec3(u.x, 0, u.z));
    }
}

// Down on the chasm floor (or on someone who lies there): the tumble stops and it
// collapses where it landed.
void PlayerController::OnFloor(bool onGround) {
    // A body can touch several things as it lands; only the first touch counts.
    if (_isGrounded) return;
    _isGrounded = true;
    Quorrel::Character* c = character.get();
    if (!c) return;
    eng::SceneObject* figure = c->figure();
    if (eng::Rigidbody* rb = c->charRigidbody.get()) {
        rb->setKinematic(true);
        rb->setConstraints(eng::FreezeRotation);
    }
    const eng::Vec3 forward = figure->rotation() * eng::Vec3(0, 0, 1);
    // Keeps the heading and drops pitch and roll: a forward of (1, 0, 0) gives a yaw of 90.
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    // Only a landing on the ground snaps to the floor's height. On top of another body it stays at
    // the height of the touch.
    if (onGround) figure->setPosition({figure->position().x, groundY, figure->position().z});
    figure->setRotation(eng::eulerDegrees({0, yaw, 0}));
    c->PlayAnimNameFromStart("Falling_Death");
}

void FloorContact::onCollisionEnter(const eng::Collision& collision) {
    PlayerController* m = member.get();
    // Contacts before Fall has run are ignored, so brushing against something at the edge does not
    // end the drop.
    if (!m || !collision.collider || m->_isGrounded || !m->fallen_) return;
    eng::SceneObject* other = collision.collider->object();
    if (other->name() == "Ground") return m->OnFloor(true);
    const FloorContact* below = other->get<FloorContact>();
    // The body below must have landed itself; two members colliding in mid-air both keep falling.
    if (below && below->member && below->member->_isGrounded) m->OnFloor(false);
}

eng::SceneObject* BuildMemberTemplate(eng::Scene& scene) {
    eng::SceneObject* root = scene.create("MemberTemplate");
    // Kept inactive so the template takes no part in the match; SetUp activates each clone.
    root->setActive(false);
    auto* member = root->add<PlayerController>();
    const Quorrel::kit::ContestantParts parts = Quorrel::kit::BuildContestant(scene, root);
    member->character = parts.character;
    member->nameTag = parts.nameTag;
    return root;
}

} // namespace TugOfWar
