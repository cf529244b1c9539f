/*
 * Carries work to the main thread through one static, mutex-guarded queue. Enqueue wraps a routine
 * in a closure, a plain action first becoming a one-frame routine, and onUpdate runs the batch.
 */
#include "framework/core/main_thread_dispatcher.h"

namespace Orvane {
namespace {

eng::Routine invokeThenWait(std::function<void()> action) {
    action();
    co_await eng::wait::nextFrame();
}

} // namespace

std::mutex& MainThreadDispatcher::lock() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& MainThreadDispatcher::queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

void MainThreadDispatcher::Enqueue(std::function<eng::Routine()> routine) {
    std::lock_guard<std::mutex> guard(lock());
    // The instance is looked up when the closure runs, not here, so the queuing thread touches no
    // scene object.
    queue().push_back([routine = std::move(routine)] {
        if (MainThreadDispatcher* d = I()) d->startRoutine(routine());
    });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Enqueue(std::function<eng::Routine()>([action = std::move(action)] { return invokeThenWait(action); }));
}

void MainThreadDispatcher::Clear() {
    std::lock_guard<std::mutex> guard(lock());
    queue().clear();
}

void MainThreadDispatcher::onUpdate(float) {
    // Taken out under the lock and run outside it: queued work may queue more.
    {
        std::lock_guard<std::mutex> guard(lock());
        if (queue().empty()) return;
        // running_ was cleared after the last batch, so the swap leaves the queue empty.
        running_.swap(queue());
    }
    for (auto& work : running_)
        work();
    running_.clear();
}

} // namespace Orvane
