// The cross-promotion list of the remote values: a list that reads writes back into text
// that reads as the same promotions, and no URL names a cache file outside the save folder.
#include "engine/core/json.h"
#include "framework/promo/promo_cache.h"
#include "framework/promo/promo_data.h"
#include "fuzz/fuzz_target.h"

namespace {

using Orvane::Promo::PromoData;

// Uses the key names the parser reads, so the text can be parsed again. Bytes that are not valid
// UTF-8 become the replacement character, where a strict dump would throw.
std::string written(const std::vector<PromoData>& list) {
    eng::Json out = eng::Json::array();
    for (const PromoData& p : list)
        out.push_back({{"game_name", p.game_name},
                       {"location", p.location},
                       {"max_stage", p.max_stage},
                       {"width", p.width},
                       {"height", p.height},
                       {"videoUrl", p.videoUrl},
                       {"imageUrl", p.imageUrl},
                       {"promoUrl", p.promoUrl}});
    return out.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

} // namespace

QUORREL_FUZZ_TARGET(promo_list) {
    fuzz::quietLog();
    std::string error;
    const std::optional<std::vector<PromoData>> list =
        Orvane::Promo::ParsePromoList(fuzz::text(data, size), &error);
    if (!list) {
        // A refused list must say why.
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const PromoData& p : *list) {
        for (const std::string* url : {&p.videoUrl, &p.imageUrl}) {
            const std::optional<std::string> name = Orvane::Promo::CacheName(*url);
            // A URL that gives no cache name has no file to check.
            if (!name) continue;
            const std::string file = Orvane::Promo::CacheFileName(*name, "mp4");
            FUZZ_CHECK(Orvane::Promo::IsCacheFileName(file, "mp4"));
            // Without a slash the name cannot lead into another folder, and without a leading dot
            // it cannot be "..".
            FUZZ_CHECK(file.find('/') == std::string::npos && !file.starts_with('.'));
        }
    }
    // The second reading is compared with the first, not with the input text, whose spacing or key
    // order may differ from what is written.
    const std::optional<std::vector<PromoData>> again = Orvane::Promo::ParsePromoList(written(*list));
    FUZZ_CHECK(again && *again == *list);
    return 0;
}
