#pragma once
// Starts the cloud-services SDK once and tells waiting parties when it is ready. A failed
// dependency check is logged and keeps the waiting callbacks; the next request checks
// again. Main thread only.
#include <functional>
#include <vector>

#include "platform/cloud/cloud_sdk.h"

namespace Orvane::CloudService {

class CloudServiceInstance {
  public:
    // The SDK once its check passed, else null.
    static inline platform::CloudSdk* sInstance = nullptr;
    // Callbacks waiting for the SDK to be ready.
    static inline std::vector<std::function<void()>> EventOnInitSuccess;
    static inline bool sIsInitializing = false;

    // Ready, and still the run's SDK.
    static bool HasInstance() { return sInstance && sInstance == platform::cloudSdk(); }
    // Calls back now when ready; otherwise when the SDK becomes ready (starting the check
    // unless one is running).
    static void ChecAndTryInit(std::function<void()> callback);
    // Forgets the instance and every waiting callback (a new run in the same process).
    static void Reset();

  private:
    static inline int sGeneration = 0; // a check answer from before Reset is ignored
};

} // namespace Orvane::CloudService
