#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace pelk {

// Files written whole (writeFileAtomically) on a worker, one after another in the order
// given, so the frame that asks never waits for the disk's flushes. A file is either as
// it was or complete, as with a write in place; finish() says when it is complete.
class FileWriteJob {
public:
    FileWriteJob() = default;
    // Every write given is finished first.
    ~FileWriteJob();
    FileWriteJob(const FileWriteJob&) = delete;
    FileWriteJob& operator=(const FileWriteJob&) = delete;

    // Writes content to path after the writes given before. On failure the worker prints
    // failure followed by why, as one line.
    void write(std::string path, std::string content, std::string failure);
    // Waits until every write given so far is on disk or has failed.
    void finish();
    // Writes that failed so far (each said once).
    int failures() const { return failed.load(); }

private:
    std::thread worker;
    std::atomic<int> failed{0};
};

}  // namespace pelk
