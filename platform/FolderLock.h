#pragma once
// One game at a time writes a player's folder: two games saving into one folder would
// each overwrite the other's new best. The lock is advisory (flock) on a file of ours in
// the folder and lasts as long as this object; the system drops it when the process
// ends however it ends, so a killed game never leaves the folder locked.
#include <string>

namespace pelk::platform {

class FolderLock {
public:
    // The name of the lock file inside the folder.
    static constexpr const char* fileName = ".zorvel.lock";

    // Tries once, without waiting, to take the lock on folder.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Another process (or another FolderLock here) holds the folder: do not write there.
    bool takenByAnother() const { return taken; }
    // Whether this object holds the lock. False also when the lock file could not be
    // made (a read-only or missing folder): nobody else writes there either, so the
    // savers go ahead and report their own failures.
    bool held() const { return descriptor >= 0; }
    // Releases the lock now (as the destructor does); harmless twice.
    void release();

private:
    int descriptor = -1;
    bool taken = false;
};

}  // namespace pelk::platform
