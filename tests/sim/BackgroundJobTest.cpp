// A task on a worker while the owner goes on: one at a time, its result taken once,
// waited for, and stopped by a cancel or the job's end.
#include "platform/BackgroundJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using Job = pelk::platform::BackgroundJob<std::string>;

// Runs until it is asked to stop; says when it has begun and that it saw the stop.
Job::Task untilStopped(std::promise<void>& begun, bool& sawStop) {
    return [&begun, &sawStop](const std::atomic<bool>& stop) {
        begun.set_value();
        while (!stop.load()) std::this_thread::yield();
        sawStop = true;
        return std::string("abandoned");
    };
}

TEST(BackgroundJob, OneTaskAtATimeItsResultTakenOnceAfterWait) {
    Job job;
    EXPECT_FALSE(job.running());
    EXPECT_FALSE(job.take().has_value()) << "nothing before any start";

    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    ASSERT_TRUE(job.start([gate](const std::atomic<bool>&) {
        gate.wait();
        return std::string("first");
    }));
    EXPECT_TRUE(job.running());
    EXPECT_FALSE(job.take().has_value()) << "take does not block on a task still running";
    EXPECT_FALSE(job.start([](const std::atomic<bool>&) { return std::string("second"); }))
        << "a second start while one runs is refused";

    release.set_value();
    job.wait();
    EXPECT_FALSE(job.running());
    EXPECT_FALSE(job.start([](const std::atomic<bool>&) { return std::string("third"); }))
        << "refused while the result waits to be taken";
    EXPECT_EQ(job.take(), std::optional<std::string>("first"));
    EXPECT_FALSE(job.take().has_value()) << "taken once";
    EXPECT_TRUE(job.start([](const std::atomic<bool>&) { return std::string("fourth"); })) << "then the next starts";
}

// Cancelling and the job's end both stop a task still running and drop its result;
// after a cancel the job takes the next task.
TEST(BackgroundJob, CancelAndTheJobsEndStopTheTaskRunning) {
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "cancel" : "the job's end");
        std::promise<void> begun;
        bool sawStop = false;
        auto job = std::make_unique<Job>();
        ASSERT_TRUE(job->start(untilStopped(begun, sawStop)));
        begun.get_future().wait();
        if (byCancel) {
            job->cancel();
            EXPECT_FALSE(job->running());
            EXPECT_FALSE(job->take().has_value()) << "a cancelled task's result is dropped";
            ASSERT_TRUE(job->start([](const std::atomic<bool>& stop) { return std::string(stop ? "stopped" : "next"); }));
            job->wait();
            EXPECT_EQ(job->take(), std::optional<std::string>("next")) << "the next task starts with the flag cleared";
        } else {
            job.reset();
        }
        EXPECT_TRUE(sawStop) << "the worker ended on the stop, not on its own";
    }
}

}  // namespace
