#pragma once
// The boot scene's gate: a player whose device language, device region or IP-geolocated
// country is restricted stays on the boot scene; everyone else goes on to the scene with
// build index 1, which replaces the boot scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/settings.h"
#include "platform/device/device_locale.h"

namespace Orvane {

class OrvanePlayerFilter : public eng::ComponentOf<OrvanePlayerFilter> {
  public:
    static constexpr const char* kIpSiteSetting = "ip_country_url";
    // The endpoint answering {"country_code": "XX", ...}; empty by default (no check).
    static void RegisterSettings(eng::Settings& settings);

    std::vector<platform::SystemLanguage> RestrictLanguages{platform::SystemLanguage::Chinese,
                                                            platform::SystemLanguage::ChineseSimplified,
                                                            platform::SystemLanguage::ChineseTraditional};
    std::vector<std::string> RestrictRegions{"cn", "zh"};
    std::vector<std::string> RestrictRegionsByIP{"cn"};
    std::string IPSite; // set from the setting when empty at start

    // Where the device locale comes from (the environment by default).
    std::function<platform::DeviceLocale()> locale = platform::CurrentLocale;
    // Entering the game; by default loads build index 1 in place of this scene.
    std::function<void()> enterGame;

    enum class Decision { Pending, Entered, Stopped };
    Decision decision() const { return decision_; }

  protected:
    void onStart() override;

  private:
    eng::Routine CRFilter();
    void enter();
    void stop(const std::string& why);

    Decision decision_ = Decision::Pending;
};

// Loads the scene with that build index and makes it resident and active in place of the
// resident scene, which then unloads (a single-scene load).
void LoadSceneReplacingResident(eng::Engine& engine, int buildIndex);

} // namespace Orvane
