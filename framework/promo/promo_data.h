#pragma once
// One promotion of another game, as the remote list "across_promo" describes it: where it
// shows, from which player stage, its video and picture, and where a tap leads ("game:"
// and a store identifier, or "link:" and a web address). The download pass fills in the
// local files.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image.h"

namespace Orvane::Promo {

struct PromoData {
    // The list's members.
    std::string game_name;
    std::string location; // the screen location a player asks for
    int max_stage = 0;    // shown from this player stage on (the preference "max_stage")
    std::string width;    // video pixels, decimal text
    std::string height;   // video pixels, decimal text
    std::string videoUrl; // may be empty
    std::string imageUrl; // may be empty
    std::string promoUrl; // "game:<store id>" or "link:<url>"
    // Local paths, set by the download pass (whether or not the download worked).
    std::string VideoFileDownloaded;
    std::string ImageFileDownloaded;

    // Not all of the URLs are empty.
    bool IsValid() const;
    // The picture of ImageFileDownloaded, read and decoded on the first call and kept;
    // null (logged once) when it does not decode.
    std::shared_ptr<const eng::Image> GetImageTexture();
    // width and height as pixels; 0 when the text is not a size from 1 to 4096.
    int PixelWidth() const;
    int PixelHeight() const;

    // By content: the list's members and the local paths.
    bool operator==(const PromoData& o) const;

  private:
    std::shared_ptr<const eng::Image> mCacheTexture;
    bool mTextureTried = false;
};

// The promotions of a remote list: a JSON array of objects whose members are the first
// eight fields (missing members keep their defaults). Anything else (not JSON, not an
// array, an element that is not an object, a member of the wrong type) is a malformed
// list: nullopt, and *error says why. Pure: no state, no log, safe on any input.
std::optional<std::vector<PromoData>> ParsePromoList(std::string_view text, std::string* error = nullptr);

} // namespace Orvane::Promo
