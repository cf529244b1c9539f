/*
 * Runs the SDK's asynchronous dependency check and releases the queued callbacks once it passes.
 * Requests made while a check runs only join the queue. The generation number ties an answer to
 * the run that asked for it.
 */
#include "framework/cloud/cloud_service_instance.h"

#include "engine/core/log.h"

namespace Orvane::CloudService {

void CloudServiceInstance::ChecAndTryInit(std::function<void()> callback) {
    if (HasInstance()) {
        if (callback) callback();
        return;
    }
    sInstance = nullptr;
    if (callback) EventOnInitSuccess.push_back(std::move(callback));
    if (sIsInitializing) return;
    platform::CloudSdk* sdk = platform::cloudSdk();
    if (!sdk) {
        eng::log::error("Could not resolve all cloud services dependencies: {}",
                        platform::toString(platform::DependencyStatus::UnavailableMissing));
        return;
    }
    sIsInitializing = true;
    const int generation = sGeneration;
    sdk->checkAndFixDependencies([sdk, generation](platform::DependencyStatus status) {
        if (generation != sGeneration) return;
        // Cleared before the status is looked at, so a failed check does not block the next
        // request from starting another.
        sIsInitializing = false;
        if (status != platform::DependencyStatus::Available) {
            eng::log::error("Could not resolve all cloud services dependencies: {}",
                            platform::toString(status));
            return;
        }
        sInstance = sdk;
        std::vector<std::function<void()>> waiting;
        // The list is emptied before the calls, so a callback that changes EventOnInitSuccess
        // cannot disturb this loop.
        waiting.swap(EventOnInitSuccess);
        for (auto& w : waiting)
            w();
    });
}

void CloudServiceInstance::Reset() {
    ++sGeneration;
    sInstance = nullptr;
    EventOnInitSuccess.clear();
    sIsInitializing = false;
}

} // namespace Orvane::CloudService
