/*
 * Turns the start and end of an attempt into PLAY and END events for the tracking manager. Without
 * a manager the event is dropped silently, so callers need no check of their own.
 */
#include "shell/game/game_tracking.h"

using Orvane::Analytics::TrackingManager;

void GameTracking::TrackPlay(ModeName mode, int stage) {
    if (TrackingManager* t = TrackingManager::I())
        t->TrackEvent("PLAY", {{"mode", std::string(ToString(mode))}, {"stage", stage}});
}

void GameTracking::TrackEnd(ModeName mode, int stage, const std::string& result, bool revive) {
    if (TrackingManager* t = TrackingManager::I())
        t->TrackEvent("END", {{"mode", std::string(ToString(mode))},
                              {"stage", stage},
                              {"result", result},
                              {"revive", revive ? "yes" : "no"}});
}
