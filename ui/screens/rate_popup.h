#pragma once
// The rate popup ("RatePopup"): a five-star bar and a confirm button. Four stars or more
// lead to the store's in-app review, fewer open a feedback mail to the support address
// (the "support_mail_address" setting); either way the player counts as having rated.
// Init takes [continuation] (optional); the continuation runs exactly once, when the
// popup closes, however it closes.
#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/star_group_controller.h"

namespace eng {
class Settings;
}

namespace Quorrel {

class RatePopup : public Orvane::UI::UIMenuOf<RatePopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static constexpr const char* kSupportMailSetting = "support_mail_address";
    static constexpr const char* kSubject = "[FB] Feedback User";
    static inline bool isShow = false;

    eng::Ref<eng::SceneObject> buttonClose, buttonOk;
    eng::Ref<StarGroupController> starController;
    std::function<void()> callback;
    bool isRated = false;

    static void RegisterSettings(eng::Settings& settings);

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonOk();

    static std::string GetShortUDID();
    // Form-style escaping: letters, digits and "-_." stay, a space becomes "+", every
    // other byte "%XX".
    static std::string EscapeURL(std::string_view text);
    // EscapeURL, then every "+" as "%20", so spaces arrive as spaces.
    static std::string EscapeMailPart(std::string_view text);
    static std::string FeedbackBody(const std::string& version, const std::string& product,
                                    const std::string& device, const std::string& shortId);
    static std::string FeedbackMailLink(const std::string& address, const std::string& body);
    // Builds the mail for this device and hands it to the URL opener; false when refused.
    static bool OpenFeedbackMail();

  protected:
    void onCreate() override;

  private:
    static eng::Routine RoutineReview();
};

} // namespace Quorrel
