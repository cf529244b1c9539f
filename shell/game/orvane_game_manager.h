#pragma once
// The framework's default start-up component: registers the framework's records with the
// save manager and loads them, then loads the tables and opens the UI stack on
// "HomeMenu". This game's resident scene carries it for the records only (openUi false):
// its GameManager opens the UI itself, and both would open a first screen.
#include "engine/core/object.h"

namespace Orvane {

class OrvaneGameManager : public eng::ComponentOf<OrvaneGameManager> {
  public:
    bool openUi = true;

  protected:
    void onStart() override;
};

} // namespace Orvane
