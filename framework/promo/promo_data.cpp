/*
 * Turns the remote list's text into PromoData values and derives what playback needs from them.
 * ParsePromoList checks types only and keeps width and height as text; PixelWidth and PixelHeight
 * convert them on demand, and GetImageTexture loads the picture once the download pass has set its
 * path.
 */
#include "framework/promo/promo_data.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/media/image_file.h"

namespace Orvane::Promo {

namespace {

// The whole text must be a number: "720" gives 720, while "720px", " 720" and "" give 0.
int pixels(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > eng::kMaxImageSide) return 0;
    return v;
}

// Copies member `key` of item into out when present; false when it has another type.
bool textMember(const eng::Json& item, const char* key, std::string& out) {
    const auto it = item.find(key);
    if (it == item.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A missing member leaves out untouched. A fraction, even 3.0, or a number in quotes counts as the
// wrong type.
bool intMember(const eng::Json& item, const char* key, int& out) {
    const auto it = item.find(key);
    if (it == item.end()) return true;
    if (!it->is_number_integer()) return false;
    // Tested before the signed read, because a value beyond the int64_t range would wrap:
    // 18446744073709551615 would become -1 and pass the range check below.
    if (it->is_number_unsigned() &&
        it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

bool PromoData::IsValid() const {
    return !videoUrl.empty() || !imageUrl.empty() || !promoUrl.empty();
}

std::shared_ptr<const eng::Image> PromoData::GetImageTexture() {
    // The flag, not the pointer, marks the work as done, so a picture that failed is not read
    // again. The first result is final, null included; call this only after ImageFileDownloaded is
    // set.
    if (mTextureTried) return mCacheTexture;
    mTextureTried = true;
    std::string error;
    if (std::optional<eng::Image> image = eng::loadImageFile(ImageFileDownloaded, &error))
        mCacheTexture = std::make_shared<const eng::Image>(std::move(*image));
    else
        eng::log::warn("Promotion {}: its picture {} shows nothing ({})", game_name, ImageFileDownloaded,
                       error);
    return mCacheTexture;
}

int PromoData::PixelWidth() const {
    return pixels(width);
}
int PromoData::PixelHeight() const {
    return pixels(height);
}

// The loaded picture and its flag are left out, so fetching the texture does not make two equal
// promotions differ.
bool PromoData::operator==(const PromoData& o) const {
    return game_name == o.game_name && location == o.location && max_stage == o.max_stage &&
           width == o.width && height == o.height && videoUrl == o.videoUrl && imageUrl == o.imageUrl &&
           promoUrl == o.promoUrl && VideoFileDownloaded == o.VideoFileDownloaded &&
           ImageFileDownloaded == o.ImageFileDownloaded;
}

// One bad element rejects the entire list, and *error is written only on failure. Elements are
// numbered from 0 in the messages.
std::optional<std::vector<PromoData>> ParsePromoList(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<PromoData>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    const std::optional<eng::Json> parsed = eng::parseJson(text, &why);
    if (!parsed) return fail("not JSON: " + why);
    if (!parsed->is_array()) return fail("not a JSON array");
    std::vector<PromoData> list;
    list.reserve(parsed->size());
    for (size_t i = 0; i < parsed->size(); ++i) {
        const eng::Json& item = (*parsed)[i];
        if (!item.is_object()) return fail(fmt::format("element {} is not an object", i));
        PromoData p;
        const bool ok = textMember(item, "game_name", p.game_name) &&
                        textMember(item, "location", p.location) &&
                        intMember(item, "max_stage", p.max_stage) && textMember(item, "width", p.width) &&
                        textMember(item, "height", p.height) && textMember(item, "videoUrl", p.videoUrl) &&
                        textMember(item, "imageUrl", p.imageUrl) && textMember(item, "promoUrl", p.promoUrl);
        if (!ok) return fail(fmt::format("element {} has a member of the wrong type", i));
        list.push_back(std::move(p));
    }
    return list;
}

} // namespace Orvane::Promo
