/*
 * Reads the purchase catalogue from settings and holds the choice of variant within a group.
 * Parsing is forgiving: an entry without a usable name or id is dropped with a warning, while a
 * bad type, price or reward amount falls back to a default and the entry stays. The entries that
 * come out have unique names and store ids, which the maps built from them rely on.
 */
#include "framework/iap/package_info.h"

#include <set>

#include "engine/core/log.h"

namespace Orvane::IAP {

namespace {

// A missing key and a value of another type both give an empty string, so callers have one case to
// test.
std::string text(const eng::Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The one package the game sells: advertising off for good.
eng::Json defaultCatalogue() {
    return eng::Json::array({{{"PackageName", "removeads"},
                              {"PackageIdentifier",
                               {{"android", "com.orvane.quorrel.removeads"},
                                {"ios", "com.orvane.quorrel.removeads"},
                                {"win32", "com.orvane.quorrel.removeads"}}},
                              {"Type", 1},
                              {"Title", "Remove Ads"},
                              {"Description", "Play without interruptions"},
                              {"Price", 2.99},
                              {"Currency", "USD"},
                              {"Rewards", eng::Json::array({{{"Name", "removeads"}, {"Amount", 1}}})}}});
}

} // namespace

const char* ProductTypeName(eProductType type) {
    switch (type) {
    case eProductType::Consumable:
        return "Consumable";
    case eProductType::NonConsumable:
        return "NonConsumable";
    case eProductType::Subscription:
        return "Subscription";
    }
    // Reached when an integer outside the enum was cast to it.
    return "Consumable";
}

void IAPPackages::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kSetting, defaultCatalogue());
}

IAPPackages IAPPackages::FromJson(const eng::Json& list) {
    IAPPackages out;
    if (!list.is_array()) {
        eng::log::warn("{} is not a list; the catalogue is empty", kSetting);
        return out;
    }
    std::set<std::string> names, ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const eng::Json& e = list[i];
        if (!e.is_object()) {
            eng::log::warn("{}[{}] is not an object; left out", kSetting, i);
            continue;
        }
        PackageInfo p;
        p.PackageName = text(e, "PackageName");
        if (auto id = e.find("PackageIdentifier"); id != e.end() && id->is_object())
            p.PackageIdentifier = {text(*id, "win32"), text(*id, "android"), text(*id, "ios")};
        // A dot at either end would spoil the grouping, which counts the id's parts: a leading dot
        // adds an empty part, while a trailing one adds none.
        if (p.PackageName.empty() || p.StoreId().empty() || p.StoreId().front() == '.' ||
            p.StoreId().back() == '.') {
            eng::log::warn("{}[{}] needs a PackageName and an android PackageIdentifier; left out", kSetting,
                           i);
            continue;
        }
        // The first entry to use a name or an id wins.
        if (!names.insert(p.PackageName).second || !ids.insert(p.StoreId()).second) {
            eng::log::warn("{}[{}] repeats the name \"{}\" or the id \"{}\"; left out", kSetting, i,
                           p.PackageName, p.StoreId());
            continue;
        }
        p.Icon = text(e, "Icon");
        if (auto icons = e.find("CustomIcon"); icons != e.end() && icons->is_array())
            for (const eng::Json& icon : *icons)
                if (icon.is_string()) p.CustomIcon.push_back(icon);
        // The value is checked before it is read as an integer. A missing Type gives 0 without a
        // warning; the text "1" gives -1 and the number 3 stays 3, and both end as Consumable with
        // a warning.
        const int type = e.value("Type", eng::Json(0)).is_number_integer() ? e.value("Type", 0) : -1;
        if (type < 0 || type > 2) eng::log::warn("{}[{}].Type is not 0, 1 or 2; Consumable", kSetting, i);
        p.Type = type >= 0 && type <= 2 ? static_cast<eProductType>(type) : eProductType::Consumable;
        p.Title = text(e, "Title");
        p.Description = text(e, "Description");
        if (auto price = e.find("Price"); price != e.end() && price->is_number() && price->get<double>() >= 0)
            p.Price = *price;
        else
            eng::log::warn("{}[{}].Price is not a number >= 0; 0", kSetting, i);
        p.Currency = text(e, "Currency");
        // A reward without a name is dropped; an amount that is missing or not an integer, such as
        // 2.5, becomes 0.
        if (auto rewards = e.find("Rewards"); rewards != e.end() && rewards->is_array())
            for (const eng::Json& r : *rewards)
                if (r.is_object() && !text(r, "Name").empty())
                    p.Rewards.push_back({text(r, "Name"), r.value("Amount", eng::Json(0)).is_number_integer()
                                                              ? r.value("Amount", 0)
                                                              : 0});
        out.Data.push_back(std::move(p));
    }
    return out;
}

IAPPackages IAPPackages::FromSettings(const eng::Settings& settings) {
    // A setting that is not there is read as an empty list, so the catalogue is empty without the
    // warning given for a wrong type.
    const eng::Json* list = settings.find(kSetting);
    return FromJson(list ? *list : eng::Json::array());
}

// The active entry is a copy, so later changes to the list do not reach it. When the default id is
// not in the list, the active entry stays as it was.
void ActivePackageInfo::SetPackageList(const std::string& defaultPackageIdentifier,
                                       std::map<std::string, PackageInfo> newList) {
    mPackageList = std::move(newList);
    mDefaultPackageIdentifier = defaultPackageIdentifier;
    if (auto it = mPackageList.find(defaultPackageIdentifier); it != mPackageList.end())
        mCurrentActivePackage = it->second;
}

void ActivePackageInfo::SetActivePackage(const std::string& id) {
    if (auto it = mPackageList.find(id); it != mPackageList.end()) mCurrentActivePackage = it->second;
}

} // namespace Orvane::IAP
