#include "track/FileWriteJob.h"

#include "track/TrackFile.h"

#include <iostream>
#include <utility>

namespace pelk {

FileWriteJob::~FileWriteJob() { finish(); }

void FileWriteJob::write(std::string path, std::string content, std::string failure) {
    // One write at a time, in order: a later one of the same file must land last.
    finish();
    worker = std::thread([this, path = std::move(path), content = std::move(content), failure = std::move(failure)] {
        std::string why;
        if (writeFileAtomically(path, content, why)) return;
        ++failed;
        std::cout << failure << why << "\n" << std::flush;
    });
}

void FileWriteJob::finish() {
    if (worker.joinable()) worker.join();
}

}  // namespace pelk
