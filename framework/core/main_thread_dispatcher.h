#pragma once
// Work handed to the main thread from any thread (store results, fetch completions). Every
// frame the dispatcher runs what was queued before the frame, in order; work queued while
// it runs waits for the next frame.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/singleton.h"

namespace Orvane {

class MainThreadDispatcher : public eng::ComponentOf<MainThreadDispatcher>,
                             public SingletonMono<MainThreadDispatcher> {
  public:
    static constexpr const char* kSingletonName = "MainThreadDispatcher";

    // Safe from any thread. The routine is made and started on the dispatcher (main thread).
    static void Enqueue(std::function<eng::Routine()> routine);
    // Safe from any thread. Runs the action on the main thread, then waits one frame.
    static void Enqueue(std::function<void()> action);
    // Drops everything queued (a new run in the same process).
    static void Clear();

  protected:
    void onUpdate(float dt) override;

  private:
    static std::mutex& lock();
    static std::vector<std::function<void()>>& queue();
    std::vector<std::function<void()>> running_; // reused each frame
};

} // namespace Orvane
