#pragma once
#include <cstdint>
#include <string>

namespace pelk {

// Which file a path names and when it last changed: equal stamps mean nobody has
// replaced, rewritten or removed the file in between.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    static FileStamp of(const std::string& path);
    bool operator==(const FileStamp& other) const;
};

}  // namespace pelk
