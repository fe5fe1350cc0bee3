#include "track/FileWriteJob.h"

#include "track/TrackFile.h"

#include <algorithm>
#include <utility>

namespace pelk {

FileWriteJob::FileWriteJob(platform::Log& sink)
    : FileWriteJob(sink, [](const std::string& path, const std::string& content, std::string& why) {
          return writeFileAtomically(path, content, why);
      }) {}

FileWriteJob::FileWriteJob(platform::Log& sink, Writer writeWith) : log(sink), writer(std::move(writeWith)) {}

FileWriteJob::~FileWriteJob() { finish(); }

void FileWriteJob::write(std::string path, std::string content, std::string failure) {
    bool startWorker = false;
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Only the latest content of a file counts: an earlier one not yet written goes.
        queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const Request& r) { return r.path == path; }),
                    queue.end());
        queue.push_back({std::move(path), std::move(content), std::move(failure)});
        startWorker = !writing;
        writing = true;
    }
    if (!startWorker) return;
    // A worker that found the queue empty has ended, or is about to: a new one takes over.
    worker.wait();
    worker.take();
    worker.start([this](const std::atomic<bool>&) { return writeQueued(); });
}

int FileWriteJob::writeQueued() {
    // Every write given lands, the job's end included: the stop flag is not asked.
    int written = 0;
    for (;;) {
        Request next;
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (queue.empty()) {
                writing = false;
                return written;
            }
            next = std::move(queue.front());
            queue.pop_front();
        }
        std::string why;
        if (!writer(next.path, next.content, why)) {
            ++failed;
            log.say(next.failure + why);
        }
        ++written;
    }
}

void FileWriteJob::finish() { worker.wait(); }

}  // namespace pelk
