#pragma once
// The store's in-app review service. Locally it behaves like the store's test mode: a
// request answers at the next frame with a review ticket (or an error while the setting
// "review_local_available" is false); launching with that ticket shows an in-game
// "thank you" sheet ("ReviewSheet", closed by "buttonReviewDone") and finishes when the
// player closes it. A ticket is good for one launch.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/settings.h"

namespace platform {

struct ReviewInfo {
    uint64_t ticket = 0; // 0: none
};

// One asynchronous step of the review flow; poll isDone.
struct ReviewTask {
    bool isDone = false;
    std::string error; // empty on success
    ReviewInfo result;
};

class InAppReview : public eng::ComponentOf<InAppReview> {
  public:
    static constexpr const char* kObjectName = "InAppReview";
    static constexpr const char* kAvailableSetting = "review_local_available";

    static void RegisterSettings(eng::Settings& settings);
    // The service living in scene (made on first use as a root object).
    static InAppReview& For(eng::Scene& scene);

    std::shared_ptr<ReviewTask> RequestReviewFlow();
    std::shared_ptr<ReviewTask> LaunchReviewFlow(const ReviewInfo& info);
    bool IsSheetShown() const;

  protected:
    void onUpdate(float dt) override;

  private:
    void closeSheet();

    uint64_t nextTicket_ = 1;
    uint64_t openTicket_ = 0; // the ticket a launch may use
    std::shared_ptr<ReviewTask> pendingRequest_;
    std::shared_ptr<ReviewTask> launch_;
    eng::Ref<eng::SceneObject> sheet_;
};

} // namespace platform
