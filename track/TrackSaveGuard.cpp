/*
 * Gates writes of a track file through state shared by three calls. loaded() records whether the
 * file resisted reading, maySave() is asked before a write and may move that file aside, and
 * saved() takes the result. That result must be reported, because it starts or ends the retry
 * delay and releases the message about the moved file.
 */
#include "track/TrackSaveGuard.h"

#include "platform/FolderLock.h"
#include "platform/RegularFile.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace pelk {

void TrackSaveGuard::loaded(const std::string& path, bool read, bool missing, const std::string& problem) {
    // A missing file leaves this false, so a first save needs no explicit request.
    unreadable = !read && !missing;
    refusalSaid = false;
    if (unreadable) {
        log->say(platform::line(
            path, " could not be read (", problem,
            "): it is not saved over in this run; Left Ctrl + S in the editor keeps it beside your edit"));
    }
}

bool TrackSaveGuard::mayWrite() const { return !lock || !lock->takenByAnother(); }

bool TrackSaveGuard::maySave(const std::string& path, bool explicitSave, std::uint32_t now) {
    if (!mayWrite()) return false;
    // Unsigned subtraction survives tick wraparound: lastFailure 0xFFFFFF00 and now 0x100 give
    // 512, still under 5000. Explicit saves wait too.
    if (failing && now - lastFailure < retryMilliseconds) return false;
    if (!unreadable) return true;
    // A file only this user may not read is the player's to mend: never moved, even by Left Ctrl + S.
    const bool denied = ::access(path.c_str(), R_OK) != 0 && platform::deniedByPermission(errno);
    if (!explicitSave || denied) {
        if (!refusalSaid) {
            log->say(platform::line("Track not saved: ", path, " could not be read at start",
                                    (denied ? " (permission denied)" : ""), " and is kept as it is"));
            refusalSaid = true;
        }
        return false;
    }
    // The first free "<path>.unreadable[-N]": never over anything that is there.
    int error = 0;
    const std::string aside = platform::keepAside(path, error);
    if (aside.empty()) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            unreadable = false;  // gone meanwhile: nothing left to keep
            return true;
        }
        // Reported as a failed save so the retry delay applies; unreadable stays true, so the next
        // explicit save tries the move again.
        saved(path, false, "the unreadable file could not be moved aside", now);
        return false;
    }
    // Announced only once a write succeeds, so it outlasts failed attempts in between.
    keptAs = aside;
    unreadable = false;
    return true;
}

void TrackSaveGuard::saved(const std::string& path, bool ok, const std::string& why, std::uint32_t now) {
    if (ok) {
        if (!keptAs.empty()) {
            log->say(platform::line("Your edit is saved in ", path, "; the file that could not be read is kept as ",
                                    keptAs));
            keptAs.clear();
        }
        failing = false;
        // Forgetting the reason lets the same failure be printed again after a success.
        failureSaid.clear();
        return;
    }
    failing = true;
    lastFailure = now;
    if (why != failureSaid) {
        log->say(platform::line("The track and best time could not be saved to ", path, ": ", why,
                                " (tried again every ", retryMilliseconds / 1000, " s)"));
        failureSaid = why;
    }
}

}  // namespace pelk
