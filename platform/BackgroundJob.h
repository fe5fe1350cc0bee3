#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace pelk::platform {

// One task at a time on a worker thread while the owner goes on: its result is taken
// once ready without blocking, or waited for. The task is handed a stop flag and checks
// it between its steps (a race's frames, a search's candidates); cancelling, and the
// job's end, set the flag and wait for the worker, so no worker outlives its owner.
// Every member is called from the owner's thread; only the task runs on the worker.
template <typename Result>
class BackgroundJob {
public:
    using Task = std::function<Result(const std::atomic<bool>& stop)>;

    BackgroundJob() = default;
    ~BackgroundJob() { cancel(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs task on a worker; false (nothing started) while one runs or its result has
    // not been taken yet.
    bool start(Task task) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (busy || finished) return false;
            busy = true;
        }
        join();  // the previous task has ended: its result was taken
        stop = false;
        worker = std::thread([this, task = std::move(task)] {
            Result result = task(stop);
            const std::lock_guard<std::mutex> guard(lock);
            finished = std::move(result);
            busy = false;
        });
        return true;
    }

    bool running() const {
        const std::lock_guard<std::mutex> guard(lock);
        return busy;
    }

    // The ended task's result, once; nothing while it runs or when it was taken.
    std::optional<Result> take() {
        const std::lock_guard<std::mutex> guard(lock);
        std::optional<Result> result = std::move(finished);
        finished.reset();
        return result;
    }

    // Blocks until the task started last has ended; its result stays for take().
    void wait() { join(); }

    // Asks the task to stop, waits for it and drops its result: a start may follow.
    void cancel() {
        stop = true;
        join();
        const std::lock_guard<std::mutex> guard(lock);
        finished.reset();
    }

private:
    void join() {
        if (worker.joinable()) worker.join();
    }

    std::thread worker;
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    bool busy = false;
    std::optional<Result> finished;
};

}  // namespace pelk::platform
