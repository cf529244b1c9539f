#pragma once
// The home menu's cross-promotion tile: another game's video, looping silently in a small
// frame beside the skins button. It stays hidden until a promotion of the "home" location
// is ready and actually shows a picture; a tap opens the promotion's store page or link.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "framework/promo/orvane_promo_player.h"

namespace Quorrel {

class PromoTile : public eng::ComponentOf<PromoTile> {
  public:
    static constexpr const char* kLocation = "home";

    // Adds the tile ("promoTile", its pressable video "promoPlayer") under a screen root.
    static void Build(eng::SceneObject* screenRoot);

    eng::Ref<Orvane::Promo::OrvanePromoPlayer> player;
    eng::Ref<eng::CanvasGroup> group;

    PromoTile() = default;
    // The parts are bound when the tile is created, not copied from the template.
    PromoTile(const PromoTile& o) : eng::ComponentOf<PromoTile>(o) {}

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;
    void onLateUpdate(float dt) override;
    void onDestroy() override;

  private:
    int listListener_ = 0;
};

} // namespace Quorrel
