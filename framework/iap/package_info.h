#pragma once
// The purchase catalogue: one entry per store product (PackageInfo), the authored list
// (IAPPackages, read from the "iap_packages" setting) and a package group with its price
// variants (ActivePackageInfo).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/settings.h"

namespace Orvane::IAP {

enum class eProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class eBillingSystem : int32_t { Invalid = -1, BillingPackage = 0, SecondaryBilling = 1 };

const char* ProductTypeName(eProductType type);

// A store identifier per platform; only the Android one is read.
struct PlatformString {
    std::string win32, android, ios;
};

struct RewardInfo {
    std::string Name;
    int32_t Amount = 0;
};

struct PackageInfo {
    std::string PackageName; // the game's name ("removeads")
    PlatformString PackageIdentifier;
    std::string Icon;
    std::vector<std::string> CustomIcon;
    eProductType Type = eProductType::Consumable;
    std::string Title, Description;
    double Price = 0;
    std::string Currency;
    std::vector<RewardInfo> Rewards;
    std::string DisplayPrice; // computed

    const std::string& StoreId() const { return PackageIdentifier.android; }
    PackageInfo Clone() const { return *this; }
};

struct IAPPackages {
    static constexpr const char* kSetting = "iap_packages";
    std::vector<PackageInfo> Data;
    const std::vector<PackageInfo>& CurrentData() const { return Data; }

    static void RegisterSettings(eng::Settings& settings);
    // Entries that lack a name or an Android store id, or repeat one, are logged and left out.
    static IAPPackages FromJson(const eng::Json& list);
    static IAPPackages FromSettings(const eng::Settings& settings);
};

// A package group: the default (base) product and its price variants by store id.
class ActivePackageInfo {
  public:
    PackageInfo mCurrentActivePackage;
    std::string mDefaultPackageIdentifier;
    std::map<std::string, PackageInfo> mPackageList;

    void SetPackageList(const std::string& defaultPackageIdentifier,
                        std::map<std::string, PackageInfo> newList);
    // Ignored when id is not in the group.
    void SetActivePackage(const std::string& id);
};

} // namespace Orvane::IAP
