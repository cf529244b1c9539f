/*
 * Plays the store's review flow inside the game as two polled steps. RequestReviewFlow parks a
 * task that the next onUpdate answers with a fresh ticket or an error, and LaunchReviewFlow trades
 * that ticket for a sheet with a Done button. A running launch is finished in closeSheet, whether
 * the button or a newer launch calls it. Caller and component share each task, so polling still
 * works after the component has dropped its own pointer.
 */
#include "platform/review/in_app_review.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"

namespace platform {

namespace {

constexpr int kSortOrder = 29000; // over the game's screens, under a test ad
const eng::Color kShade{0.02f, 0.03f, 0.08f, 0.7f};
const eng::Color kSheet = eng::Color::rgb(0xF4F1EA);
const eng::Color kInk = eng::Color::rgb(0x2B3A67);
const eng::Color kStar = eng::Color::rgb(0xFFC21A);
const eng::Color kButton = eng::Color::rgb(0x2F7DE1);

eng::SceneObject* element(eng::SceneObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 position,
                          eng::Vec2 size) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->place(anchor, position, size);
    return o;
}

eng::UIImage* sliced(eng::SceneObject* o, const eng::Sprite& s, eng::Color c) {
    auto* im = o->add<eng::UIImage>();
    im->sprite = s;
    im->type = eng::ImageType::Sliced;
    im->color = c;
    return im;
}

// A bottom sheet like the store's own: a title, five stars and a button.
eng::SceneObject* buildSheet(eng::Scene& scene, eng::SceneObject* owner, std::function<void()> onDone) {
    eng::SceneObject* root = scene.create("ReviewSheet", owner);
    root->add<eng::RectTransform>()->stretch();
    root->add<eng::Canvas>()->sortOrder = kSortOrder;
    root->add<eng::UIImage>()->color = kShade;
    eng::SceneObject* sheet = element(root, "Sheet", {0.5f, 0}, {0, 330}, {1080, 760});
    sliced(sheet, eng::sprites::roundedRect(56), kSheet);
    element(sheet, "Title", {0.5f, 0.5f}, {0, 230}, {960, 110})->add<eng::Text>("Thank you!", 84)->color =
        kInk;
    auto* body = element(sheet, "Body", {0.5f, 0.5f}, {0, 120}, {940, 110})
                     ->add<eng::Text>("Your rating helps other players find the game.", 44);
    body->color = eng::Color::rgb(0x6B6A75);
    // The row is centred on the sheet: x runs -300, -150, 0, 150, 300, and stars 130 wide leave
    // gaps of 20.
    for (int i = 0; i < 5; ++i) {
        eng::SceneObject* star =
            element(sheet, "Star", {0.5f, 0.5f}, {-300.0f + 150.0f * static_cast<float>(i), -20}, {130, 130});
        auto* im = star->add<eng::UIImage>();
        im->sprite = eng::sprites::star(128);
        im->color = kStar;
        im->raycastTarget = false;
    }
    eng::SceneObject* done = element(sheet, "buttonReviewDone", {0.5f, 0.5f}, {0, -220}, {620, 150});
    sliced(done, eng::sprites::roundedRect(60), kButton);
    element(done, "Label", {0.5f, 0.5f}, {0, 0}, {600, 150})->add<eng::Text>("Done", 60);
    done->add<eng::Button>()->onClick.add(std::move(onDone));
    return root;
}

} // namespace

void InAppReview::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kAvailableSetting, true);
}

// The root object is found by name, so repeated calls reach the same service; an object of that
// name without the component gets one added.
InAppReview& InAppReview::For(eng::Scene& scene) {
    eng::SceneObject* o = scene.findRoot(kObjectName);
    if (!o) o = scene.create(kObjectName);
    InAppReview* r = o->get<InAppReview>();
    return r ? *r : *o->add<InAppReview>();
}

std::shared_ptr<ReviewTask> InAppReview::RequestReviewFlow() {
    auto task = std::make_shared<ReviewTask>();
    // An unanswered older request is finished with an error here, because onUpdate will only see
    // the newer task and the older caller would poll forever.
    if (pendingRequest_) {
        pendingRequest_->isDone = true;
        pendingRequest_->error = "superseded by a newer request";
    }
    pendingRequest_ = task;
    return task;
}

std::shared_ptr<ReviewTask> InAppReview::LaunchReviewFlow(const ReviewInfo& info) {
    auto task = std::make_shared<ReviewTask>();
    // Zero is tested separately because openTicket_ is also 0 while no ticket is open, and a
    // default ReviewInfo would otherwise match it.
    if (info.ticket == 0 || info.ticket != openTicket_) {
        task->isDone = true;
        task->error = "the review ticket is not from the last request";
        return task;
    }
    openTicket_ = 0;
    // The earlier launch has to finish before launch_ and sheet_ are overwritten, or its task
    // would never be done.
    if (launch_) closeSheet();
    launch_ = task;
    sheet_ = buildSheet(*object()->scene(), object(), [this] { closeSheet(); });
    return task;
}

bool InAppReview::IsSheetShown() const {
    return static_cast<bool>(sheet_);
}

void InAppReview::onUpdate(float) {
    if (!pendingRequest_) return;
    auto task = std::move(pendingRequest_);
    pendingRequest_.reset();
    if (!eng::Settings::global().getBool(kAvailableSetting, true)) {
        task->error = "the review service is not available";
    } else {
        // A new ticket replaces an unused one: after tickets 1 and 2 are issued, a launch with 1
        // is refused.
        openTicket_ = nextTicket_++;
        task->result.ticket = openTicket_;
    }
    task->isDone = true;
}

void InAppReview::closeSheet() {
    // The sheet may already be gone; the launch is still marked done below.
    if (eng::SceneObject* s = sheet_.get()) eng::destroy(s);
    sheet_ = nullptr;
    if (launch_) launch_->isDone = true;
    launch_.reset();
}

} // namespace platform
