#pragma once
// Cross-promotion: the list of promotions from the remote value "across_promo", grouped
// by screen location; a download pass that fetches their videos and pictures into the
// save folder over Wi-Fi only and then removes the files no promotion names any more;
// and a random pick of a promotion for a location, among those the player's stage allows.
//
// Download pass, for a new list (a newer list stops the running pass):
//   1. remove a left-over temp file; note the cache name of every video and picture
//   2. mark the cache files in the save folder that no entry of the list names
//   3. for each promotion, video then picture: wait for Wi-Fi (and IsSafeToDownload);
//      skip a file already there; else download it into the temp file and move it into
//      place. A failed download waits ErrorWaitTime and is not retried in this pass.
//      The promotion's local paths are set either way.
//   4. delete the marked files, one per frame; raise EventOnDataDownloaded
// Downloads are GETs over the engine's web requests, limited in size and time by the
// settings promo_download_max_bytes and promo_download_timeout_seconds.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/settings.h"
#include "engine/net/web_request.h"
#include "framework/core/event.h"
#include "framework/core/singleton.h"
#include "framework/promo/promo_data.h"
#include "framework/promo/video_handler.h"

namespace Orvane::Promo {

class OrvanePromoManager : public eng::Component, public SingletonMono<OrvanePromoManager> {
  public:
    static constexpr const char* kSingletonName = "OrvanePromoManager";
    static constexpr const char* LEVEL_KEY = "max_stage";
    static constexpr const char* PromoTempFile = "promodownload.temp";
    static constexpr const char* VideoFileExtension = "mp4";
    static constexpr const char* ImageFileExtension = "api";
    static constexpr const char* kMaxBytesSetting = "promo_download_max_bytes";
    static constexpr const char* kTimeoutSetting = "promo_download_timeout_seconds";

    // A list was received (and its download pass started).
    static inline Event<> EventOnDataChanged;
    // A download pass finished.
    static inline Event<> EventOnDataDownloaded;

    static void RegisterSettings(eng::Settings& settings);

    OrvanePromoManager() = default;
    OrvanePromoManager(const OrvanePromoManager& o)
        : eng::Component(o), ErrorWaitTime(o.ErrorWaitTime), audioGroup(o.audioGroup) {}
    ~OrvanePromoManager() override;
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<OrvanePromoManager>(*this);
    }

    std::vector<std::shared_ptr<PromoData>> allPromoData; // the last list, in its order
    bool hasList = false;                                 // a list was received and read
    float ErrorWaitTime = 3;                              // real seconds after a failed download
    std::string audioGroup;                               // the mixer group promotions sound in ("": Master)
    std::map<std::string, std::vector<std::shared_ptr<PromoData>>> mLocationToPromoDataList;

    // A new list (the remote value's text). A malformed one leaves no promotions.
    void OnReceivePromoData(const std::string& json);
    bool IsDownloading() const;

    bool IsDataReady(const std::string& location) const;
    // A promotion for the location drawn uniformly among those the stage allows; null
    // unless IsDataReady.
    std::shared_ptr<PromoData> GetPromoDataForLocation(const std::string& location) const;
    // A handler for a promotion of the location in videoHolder; null when none is ready.
    std::unique_ptr<VideoHandler> PlayVideo(eng::SceneObject* videoHolder, const std::string& location,
                                            std::function<void()> endCallback,
                                            std::shared_ptr<eng::Image> renderTexture = nullptr);
    // A promotion of the location as a full-screen movie that a touch cancels, behind the
    // loading cover; callback afterwards. Waits up to safeStateWaitTime real seconds for
    // IsSafeToShow, else gives up without calling back.
    void PlayVideoFullscreen(const std::string& location, std::function<void()> callback,
                             float safeStateWaitTime = 0);
    bool IsPlayingFullscreen() const;

    virtual bool IsSafeToDownload() const { return true; }
    virtual bool IsSafeToShow() const { return true; }

    // Cache files now in the save folder, sorted (the driver's state).
    std::vector<std::string> FilesOnDisk() const;

  protected:
    void onDestroy() override;

  private:
    eng::Routine CRDownload(std::vector<std::shared_ptr<PromoData>> list);
    eng::Routine CRPlayFullscreen(std::shared_ptr<PromoData> data, std::function<void()> callback,
                                  float waitTime);
    void StopDownload();
    int StageOfPlayer() const;

    eng::RoutineHandle mDownloadThread;
    eng::RoutineHandle mFullscreenRoutine;
    eng::WebRequestId mWebRequest;
};

} // namespace Orvane::Promo
