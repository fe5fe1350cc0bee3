#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pelk::platform {

FolderLock::FolderLock(const std::string& folder) {
    // Never follows a link or blocks on a FIFO someone put in its place; never inherited.
    const std::string path = folder + "/" + fileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return;
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        descriptor = fd;
        return;
    }
    taken = errno == EWOULDBLOCK;
    ::close(fd);
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (descriptor < 0) return;
    ::close(descriptor);
    descriptor = -1;
}

}  // namespace pelk::platform
