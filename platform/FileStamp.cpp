/*
 * Snapshots a path's stat data, following links, so that two snapshots can be compared field by
 * field.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace pelk {

FileStamp FileStamp::of(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    // Any failure, not just a missing file, leaves the default stamp, so two failed looks compare
    // equal.
    if (::stat(path.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

bool FileStamp::operator==(const FileStamp& other) const {
    // Device and inode catch a file swapped in by rename even when size and time agree.
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

}  // namespace pelk
