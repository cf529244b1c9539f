#pragma once
// The game's own gameplay events over the framework's tracking manager.
#include <string>

#include "data/tables/mode_name.h"
#include "framework/analytics/tracking_manager.h"

class GameTracking : public Orvane::Analytics::TrackingManager {
  public:
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<GameTracking>(); }

    // "PLAY" {"mode": the mode's name, "stage": stage}: the player tapped to play.
    static void TrackPlay(ModeName mode, int stage);
    // "END" {"mode", "stage", "result", "revive": "yes"/"no"}: an attempt ended.
    static void TrackEnd(ModeName mode, int stage, const std::string& result, bool revive);
};
