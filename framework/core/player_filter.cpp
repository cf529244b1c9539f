/*
 * Decides once, at start, whether the player leaves the boot scene. onStart launches CRFilter,
 * which checks language, then device region, then IP country; the first match calls stop and ends
 * the routine, and reaching its end calls enter. The IP check comes last because it alone waits on
 * the network, and without connection, endpoint or usable answer it restricts nobody. Unless
 * enterGame is set, entering goes through LoadSceneReplacingResident.
 */
#include "framework/core/player_filter.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "framework/core/utility.h"

namespace Orvane {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool containsAny(const std::string& text, const std::vector<std::string>& entries) {
    // An empty entry is skipped because find("") succeeds at position 0 and would match every
    // text.
    for (const std::string& e : entries)
        if (!e.empty() && text.find(e) != std::string::npos) return true;
    return false;
}

// Country codes are compared whole: "cn" does not match "ACNE".
bool isAnyOf(const std::string& code, const std::vector<std::string>& entries) {
    // Only the entries are lowercased here, so code must arrive in lower case, as CRFilter passes
    // it.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return !e.empty() && lower(e) == code; });
}

} // namespace

void OrvanePlayerFilter::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kIpSiteSetting, "");
}

void OrvanePlayerFilter::onStart() {
    // An address already set on the component wins over the setting.
    if (IPSite.empty()) IPSite = eng::Settings::global().getString(kIpSiteSetting);
    startRoutine(CRFilter());
}

void OrvanePlayerFilter::stop(const std::string& why) {
    decision_ = Decision::Stopped;
    eng::log::info("Player filter: the game is not entered ({})", why);
}

void OrvanePlayerFilter::enter() {
    // Set before the hook runs, so enterGame already sees Entered if it asks decision().
    decision_ = Decision::Entered;
    if (enterGame)
        enterGame();
    else
        LoadSceneReplacingResident(engine(), 1);
}

eng::Routine OrvanePlayerFilter::CRFilter() {
    const platform::DeviceLocale device = locale ? locale() : platform::DeviceLocale{};
    if (std::find(RestrictLanguages.begin(), RestrictLanguages.end(), device.language) !=
        RestrictLanguages.end()) {
        stop("system language");
        co_return;
    }
    if (!RestrictRegions.empty() && device.region && containsAny(*device.region, RestrictRegions)) {
        stop("device region " + *device.region);
        co_return;
    }
    if (!RestrictRegionsByIP.empty() && Utility::HasInternet()) {
        eng::WebRequests* web = eng::WebRequests::find(engine());
        if (IPSite.empty() || !web) {
            eng::log::info("Player filter: no IP country endpoint is set; the IP check is skipped");
        } else {
            const eng::WebRequestId id =
                web->get({.url = IPSite, .timeoutSeconds = 10, .maxBytes = 64 * 1024});
            // The routine is resumed only once the request is done, so the poll below finds a
            // finished request and not one in flight.
            co_await eng::wait::until([web, id] { return web->isDone(id); });
            const std::optional<eng::WebResult> result = web->poll(id);
            // Any failure here lets the player in.
            if (result && result->ok) {
                auto json = eng::parseJson(result->body);
                if (json && json->is_object() && json->contains("country_code")) {
                    const eng::Json& c = (*json)["country_code"];
                    // A value that is not a string is compared by its JSON text: 86 becomes "86",
                    // which matches no entry such as "cn".
                    const std::string country = lower(c.is_string() ? c.get<std::string>() : c.dump());
                    if (isAnyOf(country, RestrictRegionsByIP)) {
                        stop("IP country " + country);
                        co_return;
                    }
                } else {
                    eng::log::info("Player filter: the IP country answer has no country_code");
                }
            } else {
                eng::log::info("Player filter: the IP country request failed: {}",
                               result ? result->error : "no answer");
            }
        }
    }
    enter();
}

void LoadSceneReplacingResident(eng::Engine& engine, int buildIndex) {
    const std::string name = eng::SceneRegistry::global().nameOf(buildIndex);
    eng::SceneManager& scenes = engine.scenes();
    eng::Scene* old = scenes.resident();
    // The name is kept, not the pointer, because the callback runs when the load completes and
    // must not rely on the old scene object.
    const std::string oldName = old ? old->name() : "";
    eng::SceneOpPtr op = scenes.loadAdditive(name);
    op->completed.push_back([&scenes, oldName](eng::SceneOp& o) {
        eng::Scene* next = scenes.find(o.sceneName);
        // On failure nothing has been changed yet, so the old scene stays resident.
        if (o.failed || !next) {
            eng::log::error("Cannot load scene '{}' after the boot scene", o.sceneName);
            return;
        }
        scenes.setResident(next);
        scenes.setActive(next);
        // Unloading comes last, after the new scene has taken over both roles. Unloading goes by
        // name, so when both scenes share one name it is skipped, as the call could hit the scene
        // just loaded.
        if (!oldName.empty() && oldName != o.sceneName) scenes.unload(oldName);
    });
}

} // namespace Orvane
