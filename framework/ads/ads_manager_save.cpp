// The ads record: its JSON form and the save contract. The keys are stored as they stand;
// new fields only append. The credit map is written as parallel "_keys" / "_values" arrays,
// like every map the framework stores.
#include "engine/core/log.h"
#include "framework/ads/ads_manager.h"

namespace Orvane::Ads {
namespace {

// Reads one scalar field. A missing key leaves out as the caller set it, without a warning, so the
// SaveData member's own initial value serves as the default for records written before the field
// existed. A null counts as the wrong type here.
template <typename T> void read(const eng::Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Booleans and integers are not converted into each other: a stored 1 for "RemoveAds" is
    // reported and the default kept.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return void(out = it->template get<bool>());
    } else {
        if (it->is_number_integer()) return void(out = it->template get<T>());
    }
    eng::log::warn("The ads record's \"{}\" has the wrong type; keeping {}", key, out);
}

// A missing or null map means no credits and is not reported. The two arrays are paired by index,
// so unequal lengths reject the whole map instead of crediting the wrong names.
void readCredits(const eng::Json& j, std::map<std::string, int>& out) {
    auto it = j.find("TotalOfferwallCreditRewarded");
    if (it == j.end() || it->is_null()) return;
    const eng::Json& m = *it;
    const auto keys = m.find("_keys");
    const auto values = m.find("_values");
    if (!m.is_object() || keys == m.end() || values == m.end() || !keys->is_array() || !values->is_array() ||
        keys->size() != values->size()) {
        eng::log::warn("The ads record's offerwall credits are not a key/value map; starting with none");
        return;
    }
    // A bad pair is skipped on its own: keys ["a", "b"] with values [5, "x"] give a = 5 and no b.
    // If a key is repeated, the last value wins.
    for (size_t i = 0; i < keys->size(); ++i)
        if ((*keys)[i].is_string() && (*values)[i].is_number_integer())
            out[(*keys)[i].get<std::string>()] = (*values)[i].get<int>();
}

} // namespace

eng::Json AdsManager::SaveData::ToJson() const {
    eng::Json keys = eng::Json::array(), values = eng::Json::array();
    // One pass fills both arrays, which keeps index i of "_keys" matched to index i of "_values",
    // as readCredits needs.
    for (const auto& [name, credit] : TotalOfferwallCreditRewarded) {
        keys.push_back(name);
        values.push_back(credit);
    }
    return {{"RemoveAds", RemoveAds},
            {"RewardAdsViewed", RewardAdsViewed},
            {"UseInterstitialForReward", UseInterstitialForReward},
            {"TotalOfferwallCreditRewarded", {{"_keys", keys}, {"_values", values}}},
            {"AdsDownloadTimeout", AdsDownloadTimeout}};
}

AdsManager::SaveData AdsManager::SaveData::FromJson(const eng::Json& j) {
    SaveData d;
    if (!j.is_object()) return d;
    read(j, "RemoveAds", d.RemoveAds);
    read(j, "RewardAdsViewed", d.RewardAdsViewed);
    read(j, "UseInterstitialForReward", d.UseInterstitialForReward);
    readCredits(j, d.TotalOfferwallCreditRewarded);
    read(j, "AdsDownloadTimeout", d.AdsDownloadTimeout);
    return d;
}

void AdsManager::RegisterSaveData(
    const std::function<void(const std::string&, ISaveData&)>& registerMandatory) {
    if (registerMandatory) registerMandatory(kSaveKey, *this);
}

// Before the first SetData there is no record, so a default one is written out without being kept.
std::string AdsManager::GetData() const {
    return (mSaveData ? *mSaveData : SaveData{}).ToJson().dump();
}

void AdsManager::SetData(const std::string& json) {
    std::optional<eng::Json> parsed;
    if (!json.empty()) {
        std::string error;
        parsed = eng::parseJson(json, &error);
        if (!parsed || !parsed->is_object()) {
            eng::log::warn("The ads record is not a JSON object ({}); starting a new one",
                           parsed ? "wrong shape" : error);
            parsed.reset();
        }
    }
    // The interstitial-for-reward flag flows in opposite directions here. A loaded record sets the
    // manager's flag, while a new record takes over the flag the manager already has and is marked
    // as changed.
    if (parsed) {
        mSaveData = SaveData::FromJson(*parsed);
        _UseInterstitialForRewardAd = mSaveData->UseInterstitialForReward;
    } else {
        mSaveData = SaveData{};
        mSaveData->UseInterstitialForReward = _UseInterstitialForRewardAd;
        DataChanged = true;
    }
    // try_emplace adds a zero only for names not yet present, so loaded credit totals survive.
    for (const std::string& name : OfferwallCreditNames)
        mSaveData->TotalOfferwallCreditRewarded.try_emplace(name, 0);
}

// Init is left to this call; SetData only fills the record.
void AdsManager::OnAllDataLoaded() {
    Init();
}

} // namespace Orvane::Ads
