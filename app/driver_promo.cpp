/*
 * Adds a "promo" object to the driver's state, built anew for each state request from the
 * promotion manager, the network kind and the players in the loaded scenes. It only reads; the
 * network kind it shows is changed by the "set" command registered with the shell commands.
 */
#include "app/driver_promo.h"

#include "framework/promo/orvane_promo_manager.h"
#include "framework/promo/orvane_promo_player.h"
#include "platform/device/network_kind.h"

namespace app {

using eng::Json;
using Orvane::Promo::OrvanePromoManager;
using Orvane::Promo::OrvanePromoPlayer;

namespace {

// A player may have no video handler yet; frame is then 0, showingImage false and game null.
Json playerState(const OrvanePromoPlayer& p) {
    const Orvane::Promo::VideoHandler* h = p.mVideoHandler.get();
    return {{"path", p.object()->name()},
            {"location", p.location},
            {"active", p.object()->activeInHierarchy()},
            {"playing", p.IsPlaying()},
            {"frame", h ? h->FrameNumber() : 0},
            {"showingImage", h && h->IsShowingImage()},
            {"showing", p.IsShowing()},
            {"game", h ? Json(h->Data().game_name) : Json()}};
}

Json promoState(eng::Engine& engine) {
    Json s = Json::object();
    s["networkKind"] = platform::DeviceNetwork::ToString(platform::DeviceNetwork::Kind());
    const OrvanePromoManager* m = OrvanePromoManager::Find();
    s["running"] = m != nullptr;
    // Without a manager these keys are left out altogether, so a client should look at "running"
    // first.
    if (m) {
        Json locations = Json::object();
        for (const auto& [location, list] : m->mLocationToPromoDataList)
            locations[location] = {{"promotions", list.size()}, {"ready", m->IsDataReady(location)}};
        s["hasList"] = m->hasList;
        s["locations"] = locations;
        s["files"] = m->FilesOnDisk();
        s["downloading"] = m->IsDownloading();
        s["fullScreen"] = m->IsPlayingFullscreen();
    }
    Json players = Json::array();
    // Players are gathered from the scenes rather than from the manager, so they are listed even
    // when it is not running.
    std::vector<OrvanePromoPlayer*> found;
    for (const auto& scene : engine.scenes().loaded())
        scene->findComponents(found, true);
    for (const OrvanePromoPlayer* p : found)
        players.push_back(playerState(*p));
    s["players"] = players;
    return s;
}

} // namespace

// The engine is held by reference and must outlive the driver's use of this provider.
void addPromoCommands(Driver& d, eng::Engine& engine) {
    d.addState([&engine](Json& s) { s["promo"] = promoState(engine); });
}

} // namespace app
