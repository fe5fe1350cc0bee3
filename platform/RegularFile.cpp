/*
 * Opens, reads, sets aside and cleans up data files while insisting that each is a regular file.
 * readRegularFile and isReadableRegularFile both go through openRegularFile, which checks the type
 * on the open descriptor and reports a failure as an errno plus a phrase. The clean-up matches
 * names by pattern, then checks type, owner and age before it deletes. Its age limit for one
 * file's saves is startTime, fixed once at load, so a temporary written later by this process is
 * never old enough to go.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelk::platform {

namespace {

// The test order doesn't matter, since a mode holds exactly one type. Callers rule out regular
// files first.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string notRegular(mode_t mode) { return std::string(kindOf(mode)) + ", not a regular file"; }

// The six characters must be letters or digits. For base "best.txt" the prefix ".best.txt." has 10
// characters, so ".best.txt.a1B2c3" with 16 matches, while ".best.txt.old" fails on length and the
// plain "best.txt" is never taken.
bool isTemporaryName(const std::string& name, const std::string& base) {
    const std::string prefix = "." + base + ".";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Taken while the program loads, before any of its own saves.
const std::time_t startTime = std::time(nullptr);

}  // namespace

std::string notRegularFile(const std::string& path) {
    struct stat info {};
    // Any failure of stat, not just a missing file, gives "": this answers only for the type, and
    // a later open reports the rest.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return "";
    return notRegular(info.st_mode);
}

// On success the caller owns the descriptor and must close it, and error and why are left as they
// were.
int openRegularFile(const std::string& path, int& error, std::string& why, Links links) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // With O_NOFOLLOW a link at the path's end fails with ELOOP. It is reported as a wrong
        // type with error 0; under Follow, ELOOP means a loop of links and goes out as an ordinary
        // errno.
        if (errno == ELOOP && links == Links::Refuse) {
            error = 0;
            why = "a link, not a regular file";
            return -1;
        }
        error = errno;
        why = std::strerror(error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = 0;
        why = notRegular(info.st_mode);
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; clear the flag for readers that check it.
    const int flags = ::fcntl(fd, F_GETFL);
    // Only O_NONBLOCK is taken out, the other status flags stay.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, int& error, std::string& why,
                     Links links) {
    const int fd = openRegularFile(path, error, why, links);
    if (fd < 0) return false;
    // Gathered apart from out, so a failed read leaves the caller's text untouched.
    std::string text;
    char buffer[65536];
    bool ok = true;
    // One byte more than allowed is enough to know a file is too large.
    while (text.size() <= maxBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal cut the read short before any byte came: ask again, keeping what was read
            // so far.
            if (errno == EINTR) continue;
            error = errno;
            why = std::strerror(error);
            ok = false;
            break;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // With maxBytes 100, a file of 100 bytes goes round once more, reads 0 and is accepted; one of
    // 101 ends the loop by its size and is refused here with EFBIG.
    if (ok && text.size() > maxBytes) {
        error = EFBIG;
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    if (ok) out = std::move(text);
    return ok;
}

// Tries a real open instead of asking for permissions, so the answer covers type and access
// together.
bool isReadableRegularFile(const std::string& path) {
    int error = 0;
    std::string why;
    const int fd = openRegularFile(path, error, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string keepAside(const std::string& path, int& error) {
    for (int n = 1; n < 1000; ++n) {
        // The first name has no number: for "best.txt" they run "best.txt.unreadable",
        // "best.txt.unreadable-2" and so on up to "-999", after which the move gives up with
        // EEXIST.
        const std::string aside = path + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
        // RENAME_NOREPLACE: a copy put aside before is never replaced, even by a race.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        // Only these two errors lead to the fallback below; any other, such as a missing source or
        // a denied folder, would meet every name alike, so it ends the search.
        if (errno != EINVAL && errno != ENOSYS) {
            error = errno;
            return "";
        }
        // A file system without it: a second name made exclusively, then the first dropped.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        // link() also refuses a name that exists, so the fallback moves on to the next number just
        // as the rename does.
        if (errno == EEXIST) continue;
        error = errno;
        return "";
    }
    error = EEXIST;
    return "";
}

int removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& bases, std::time_t before) {
    DIR* dir = ::opendir(folder.c_str());
    // A folder that can't be opened counts as having nothing to remove.
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        bool ours = false;
        for (const std::string& base : bases) ours = ours || isTemporaryName(name, base);
        if (!ours) continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        // Never through a link, never another user's file, never one a running save may still write.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        // Times are compared in whole seconds, so a file changed in the same second as the limit
        // is kept.
        if (info.st_mtim.tv_sec >= before) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

int removeStaleTemporariesOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "saves/best.txt" splits into the folder "saves" and the base "best.txt"; a bare "best.txt"
    // has no slash and is looked for in ".".
    return removeStaleTemporaries(slash == std::string::npos ? "." : path.substr(0, slash),
                                  {path.substr(slash == std::string::npos ? 0 : slash + 1)}, startTime);
}

std::time_t processStartTime() { return startTime; }

}  // namespace pelk::platform
