#pragma once
#include "platform/BackgroundJob.h"
#include "platform/Log.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace pelk {

// Files written whole (writeFileAtomically) on a worker, so the frame that asks never
// waits for the disk's flushes. A write is queued and write() returns at once; the worker
// takes the queue in order, and a file asked for again before its turn is written once,
// with the latest content, in the place of the latest request. A file is either as it
// was or complete, as with a write in place; finish() says when it is complete.
// write() and finish() are called from one thread, the owner's.
class FileWriteJob {
public:
    // Writes content to path whole; false with why on failure.
    using Writer = std::function<bool(const std::string& path, const std::string& content, std::string& why)>;

    // Writes with writeFileAtomically; failures are said to log, which outlives the job.
    explicit FileWriteJob(platform::Log& log);
    FileWriteJob(platform::Log& log, Writer writer);
    // Every write given is finished first.
    ~FileWriteJob();

    // Queues content for path after the writes given before. On failure the worker
    // says failure followed by why to the log, as one line.
    void write(std::string path, std::string content, std::string failure);
    // Waits until every write given so far is on disk or has failed.
    void finish();
    // Writes that failed so far (each said once).
    int failures() const { return failed.load(); }

private:
    struct Request {
        std::string path;
        std::string content;
        std::string failure;
    };
    // The worker's task: the queue's writes one after another until it is empty.
    int writeQueued();

    platform::Log& log;
    Writer writer;
    std::mutex lock;
    std::deque<Request> queue;
    bool writing = false;  // a worker is taking the queue
    std::atomic<int> failed{0};
    platform::BackgroundJob<int> worker;  // last: ends before the queue it takes from
};

}  // namespace pelk
