/*
 * Holds the current promotion list, fetches its files into the save folder and hands out
 * promotions to play. OnReceivePromoData replaces the list and starts CRDownload, which writes
 * local paths into the same PromoData objects that the list and the location map share;
 * IsDataReady and GetPromoDataForLocation read those paths, and both ways of playing go through
 * GetPromoDataForLocation. mWebRequest identifies the transfer in flight and must be empty before
 * a pass goes on to its next promotion. StopDownload therefore comes before each new pass.
 */
#include "framework/promo/orvane_promo_manager.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "framework/core/player_prefs.h"
#include "framework/core/utility.h"
#include "framework/promo/full_screen_movie.h"
#include "framework/promo/promo_cache.h"
#include "framework/ui/canvas_manager.h"

namespace Orvane::Promo {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultMaxBytes = 32 << 20;    // a promotion video is a few megabytes
constexpr float kDefaultTimeoutSeconds = 120; // connect, and separately the whole transfer

// The error_code overload does not throw, and a file that is not there counts as removed.
void removeQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The regular files of a folder that have the cache's name form for the extension.
std::vector<fs::path> cacheFiles(const std::string& folder, std::string_view extension) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty result, and an error while stepping ends the
    // scan with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so an entry whose type cannot be read is passed over without
        // ending the loop through ec.
        std::error_code kind;
        if (it->is_regular_file(kind) && IsCacheFileName(it->path().filename().string(), extension))
            out.push_back(it->path());
    }
    return out;
}

// A promotion file to fetch: its cache name (none when the URL names no file).
struct Entry {
    std::optional<std::string> name;
    const char* extension;
    std::string url;
};

} // namespace

void OrvanePromoManager::RegisterSettings(eng::Settings& settings) {
    // CRDownload passes the same two constants as its fallbacks, so change them in one place only.
    settings.setDefault(kMaxBytesSetting, kDefaultMaxBytes);
    settings.setDefault(kTimeoutSetting, kDefaultTimeoutSeconds);
}

OrvanePromoManager::~OrvanePromoManager() = default;

void OrvanePromoManager::onDestroy() {
    StopDownload();
}

// engine() is reached only while the component has an object.
bool OrvanePromoManager::IsDownloading() const {
    return mDownloadThread && object() && engine().routines().isRunning(mDownloadThread);
}

// True from the wait for a safe state until the callback has returned, not just while the movie is
// visible.
bool OrvanePromoManager::IsPlayingFullscreen() const {
    return mFullscreenRoutine && object() && engine().routines().isRunning(mFullscreenRoutine);
}

// Stops the routine before cancelling its request, so the pass does not see the cancellation as a
// failed download. Clearing mWebRequest matters as well: the next pass waits for it to be empty
// and would otherwise never start fetching.
void OrvanePromoManager::StopDownload() {
    if (mDownloadThread) stopRoutine(mDownloadThread);
    mDownloadThread = {};
    if (mWebRequest)
        if (eng::WebRequests* web = eng::WebRequests::find(engine())) web->cancel(mWebRequest);
    mWebRequest = {};
}

void OrvanePromoManager::OnReceivePromoData(const std::string& json) {
    std::string error;
    std::optional<std::vector<PromoData>> list = ParsePromoList(json, &error);
    // Done for a malformed list too, since the running pass belongs to the list being replaced.
    StopDownload();
    if (!list) {
        eng::log::warn("Cross-promotion: the promotion list is malformed ({}); no promotions show", error);
        allPromoData.clear();
        mLocationToPromoDataList.clear();
        hasList = false;
        return;
    }
    allPromoData.clear();
    mLocationToPromoDataList.clear();
    for (PromoData& p : *list) {
        // The map and allPromoData hold the same object, so a path set by the download pass shows
        // up through either one.
        auto shared = std::make_shared<PromoData>(std::move(p));
        mLocationToPromoDataList[shared->location].push_back(shared);
        allPromoData.push_back(std::move(shared));
    }
    hasList = true;
    eng::log::info("Cross-promotion: {} promotions in {} locations", allPromoData.size(),
                   mLocationToPromoDataList.size());
    mDownloadThread = startRoutine(CRDownload(allPromoData));
    // Raised after both containers are rebuilt, so listeners see the new list. The malformed case
    // returns earlier and does not raise it.
    EventOnDataChanged.invoke();
}

// The list is taken by value: the coroutine keeps its own shared pointers, and the promotions stay
// alive across every wait even when a newer list clears the members.
eng::Routine OrvanePromoManager::CRDownload(std::vector<std::shared_ptr<PromoData>> list) {
    const std::string folder = Utility::GetSavePath();
    // A path of one character, such as "/", counts as no save folder.
    if (folder.size() <= 1) {
        eng::log::warn("Cross-promotion: there is no save folder; nothing is downloaded");
        co_return;
    }
    const fs::path temp = fs::path(folder) / PromoTempFile;
    removeQuietly(temp);
    co_await eng::wait::nextFrame();

    std::vector<Entry> entries;
    for (const auto& p : list) {
        // Two entries are pushed per promotion, named or not, so the loop below can find them by
        // position: promotion 3 has its video at index 6 and its picture at index 7.
        entries.push_back({CacheName(p->videoUrl), VideoFileExtension, p->videoUrl});
        entries.push_back({CacheName(p->imageUrl), ImageFileExtension, p->imageUrl});
    }
    // Only files of the cache's own form are ever removed, never anything else of the folder.
    std::set<std::string> listed;
    for (const Entry& e : entries)
        if (e.name) listed.insert(CacheFileName(*e.name, e.extension));
    // Only collected here and deleted after the downloads. A pass that is stopped midway leaves
    // these files for a later pass to find again.
    std::vector<fs::path> stale;
    for (const char* extension : {VideoFileExtension, ImageFileExtension}) {
        for (fs::path& f : cacheFiles(folder, extension))
            if (!listed.contains(f.filename().string())) stale.push_back(std::move(f));
        co_await eng::wait::nextFrame();
    }

    const eng::Settings& settings = eng::Settings::global();
    // The lower bound is applied before the cast, because a negative setting would turn into a
    // huge size_t; -5 becomes 1 byte.
    const size_t maxBytes =
        static_cast<size_t>(std::max(1, settings.getInt(kMaxBytesSetting, kDefaultMaxBytes)));
    const float timeout = std::max(1.0f, settings.getFloat(kTimeoutSetting, kDefaultTimeoutSeconds));
    for (size_t i = 0; i < list.size(); ++i) {
        co_await eng::wait::until([this] { return !mWebRequest && IsSafeToDownload(); });
        std::string paths[2];
        for (size_t k = 0; k < 2; ++k) {
            const Entry& e = entries[2 * i + k];
            // The path stays empty, which is how IsDataReady tells that the promotion has no such
            // file.
            if (!e.name) continue;
            // Asked again for each file, since the network can change during a pass. The wait
            // precedes the look on disk, so files already cached also get their paths only once it
            // is over.
            co_await eng::wait::until(
                [this] { return IsSafeToDownload() && Utility::IsOnLocalAreaNetwork(); });
            const fs::path target = fs::path(folder) / CacheFileName(*e.name, e.extension);
            paths[k] = target.string();
            std::error_code ec;
            // If the check itself fails, exists() returns false and the file is fetched.
            if (fs::exists(target, ec)) continue;
            // The list comes from outside: it may point at the network, never at this device's files.
            if (!e.url.starts_with("http://") && !e.url.starts_with("https://")) {
                eng::log::warn("Cross-promotion: {} is not an http(s) address; it is not downloaded", e.url);
                continue;
            }
            eng::WebRequests* web = eng::WebRequests::find(engine());
            if (!web) {
                eng::log::warn("Cross-promotion: this run has no web requests; {} is not downloaded", e.url);
                continue;
            }
            // The transfer writes to the temp file and only a complete one is renamed, so the
            // presence of a target file is enough to skip it in later passes.
            mWebRequest = web->get({.url = e.url,
                                    .timeoutSeconds = timeout,
                                    .maxBytes = maxBytes,
                                    .downloadPath = temp.string()});
            // Looked up each frame: the system may go away first when the game shuts down.
            co_await eng::wait::until([this] {
                const eng::WebRequests* w = eng::WebRequests::find(engine());
                return !w || w->isDone(mWebRequest);
            });
            web = eng::WebRequests::find(engine());
            const std::optional<eng::WebResult> result = web ? web->poll(mWebRequest) : std::nullopt;
            // Cleared on success and failure alike; the wait at the top of the outer loop would
            // never end with an old id left here.
            mWebRequest = {};
            if (!result || !result->ok) {
                eng::log::warn(
                    "Cross-promotion: {} did not download ({}); it is tried again with the next list", e.url,
                    result ? result->error : "cancelled");
                removeQuietly(temp);
                co_await eng::wait::realSeconds(ErrorWaitTime);
                continue;
            }
            // Both paths lie in the same folder, so this is a plain rename and not a copy between
            // file systems.
            fs::rename(temp, target, ec);
            if (ec) {
                eng::log::warn("Cross-promotion: cannot move the download into {} ({})", target.string(),
                               ec.message());
                removeQuietly(temp);
            }
        }
        // Set together after both files were dealt with, so IsDataReady does not see a promotion
        // with only its video handled.
        list[i]->VideoFileDownloaded = paths[0];
        list[i]->ImageFileDownloaded = paths[1];
    }

    for (const fs::path& path : stale) {
        removeQuietly(path);
        co_await eng::wait::nextFrame();
    }
    // Reached only by a pass that ran to its end, not by one that was stopped or found no save
    // folder.
    EventOnDataDownloaded.invoke();
}

// A player without a stored stage counts as stage 0, which admits promotions that leave max_stage
// out.
int OrvanePromoManager::StageOfPlayer() const {
    return PlayerPrefs::GetInt(LEVEL_KEY, 0);
}

bool OrvanePromoManager::IsDataReady(const std::string& location) const {
    if (!hasList) return false;
    const auto it = mLocationToPromoDataList.find(location);
    if (it == mLocationToPromoDataList.end()) return false;
    const int stage = StageOfPlayer();
    // max_stage is a lower bound here: at stage 5 a promotion with max_stage 3 qualifies and one
    // with 7 does not. One qualifying promotion with a path is enough.
    return std::any_of(it->second.begin(), it->second.end(), [stage](const std::shared_ptr<PromoData>& p) {
        return p->max_stage <= stage && (!p->VideoFileDownloaded.empty() || !p->ImageFileDownloaded.empty());
    });
}

std::shared_ptr<PromoData> OrvanePromoManager::GetPromoDataForLocation(const std::string& location) const {
    if (!IsDataReady(location)) return nullptr;
    const int stage = StageOfPlayer();
    std::vector<std::shared_ptr<PromoData>> allowed;
    // IsDataReady has already found the location, so at() does not throw.
    for (const auto& p : mLocationToPromoDataList.at(location))
        if (p->max_stage <= stage) allowed.push_back(p);
    const std::shared_ptr<PromoData>* picked = Utility::RandomItem(allowed);
    return picked ? *picked : nullptr;
}

std::unique_ptr<VideoHandler> OrvanePromoManager::PlayVideo(eng::SceneObject* videoHolder,
                                                            const std::string& location,
                                                            std::function<void()> endCallback,
                                                            std::shared_ptr<eng::Image> renderTexture) {
    std::shared_ptr<PromoData> data = GetPromoDataForLocation(location);
    if (!data) return nullptr;
    return std::make_unique<VideoHandler>(videoHolder, std::move(data), std::move(endCallback),
                                          std::move(renderTexture));
}

void OrvanePromoManager::PlayVideoFullscreen(const std::string& location, std::function<void()> callback,
                                             float safeStateWaitTime) {
    std::shared_ptr<PromoData> data = GetPromoDataForLocation(location);
    // The callback is dropped without being called when nothing is ready or another movie is
    // running.
    if (!data || IsPlayingFullscreen()) return;
    mFullscreenRoutine =
        startRoutine(CRPlayFullscreen(std::move(data), std::move(callback), safeStateWaitTime));
}

eng::Routine OrvanePromoManager::CRPlayFullscreen(std::shared_ptr<PromoData> data,
                                                  std::function<void()> callback, float waitTime) {
    // Unscaled time keeps the wait in real seconds while the game is paused. With a waitTime of
    // 0.5 and frames of 0.2 s it goes 0.3, 0.1, -0.1 and gives up after three frames; with 0 the
    // state is checked just once, below.
    while (waitTime > 0 && !IsSafeToShow()) {
        co_await eng::wait::nextFrame();
        waitTime -= engine().time().unscaledDeltaTime;
    }
    if (!IsSafeToShow()) {
        eng::log::warn("Current state does not safe to show cross promo");
        co_return;
    }
    // The cover goes up one frame before the movie is created and comes down one frame after it is
    // destroyed. Keep early returns out of this stretch, or the cover stays up.
    UI::CanvasManager::ShowSystemLoadingPopup(true);
    co_await eng::wait::nextFrame();
    eng::Ref<FullScreenMovie> movie = FullScreenMovie::Show(std::move(data));
    while (movie && !movie->Done()) // no closure owning the Ref inside a co_await (see video_handler.cpp)
        co_await eng::wait::nextFrame();
    if (FullScreenMovie* m = movie.get()) eng::destroy(m->object());
    co_await eng::wait::nextFrame();
    UI::CanvasManager::ShowSystemLoadingPopup(false);
    if (callback) callback();
}

std::vector<std::string> OrvanePromoManager::FilesOnDisk() const {
    std::vector<std::string> files;
    const std::string folder = Utility::GetSavePath();
    if (folder.size() <= 1) return files;
    for (const char* extension : {VideoFileExtension, ImageFileExtension})
        for (const fs::path& f : cacheFiles(folder, extension))
            files.push_back(f.filename().string());
    // Directory order is unspecified, hence the sort. It compares text, so "10.mp4" comes before
    // "9.mp4".
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace Orvane::Promo
