#pragma once
// The framework's default start-up component, for games without a shell of their own:
// loads the tables and opens the UI stack on "HomeMenu". This game's resident scene runs
// GameManager instead and does not carry it (both would open a first screen).
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "framework/core/save_data.h"

namespace Orvane {

class OrvaneGameManager : public eng::ComponentOf<OrvaneGameManager> {
public:
    // The framework save manager's registration (key, record); unset until it lands.
    std::function<void(const std::string&, ISaveData&)> registerSaveData;

protected:
    void onCreate() override;
};

} // namespace Orvane
