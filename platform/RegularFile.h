#pragma once
// Data files the game reads and writes must be ordinary files: a FIFO blocks an open
// forever, a device node never ends or turns into a file when saved over.
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace pelk::platform {

// "" when path names nothing or a regular file (links followed); otherwise what it
// names, e.g. "a FIFO, not a regular file".
std::string notRegularFile(const std::string& path);

// Whether a link at the path itself is followed: the player's own records and lists are
// never links (a save could not replace them), the shipped data may be.
enum class Links { Follow, Refuse };

// Opens path for reading without ever blocking. -1 when it cannot be opened or is not a
// regular file; then error holds the errno (0 for a file of the wrong type or a refused
// link) and why a phrase.
int openRegularFile(const std::string& path, int& error, std::string& why, Links links = Links::Follow);

// Reads a whole regular file of at most maxBytes. False with why (and error, as above;
// EFBIG when it is too large) when it cannot.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, int& error, std::string& why,
                     Links links = Links::Follow);

// Whether path can be opened as a regular file (without blocking, links followed).
bool isReadableRegularFile(const std::string& path);

// Whether the file could be read but this user may not: it is the player's to mend, so it
// is neither put aside nor saved over.
inline bool deniedByPermission(int error) { return error == EACCES || error == EPERM; }

// Moves path aside to the first free "<path>.unreadable", "<path>.unreadable-2", ...
// never over anything there (an earlier copy stays). The name it went to, or "" with
// error set when it could not be moved.
std::string keepAside(const std::string& path, int& error);

// Removes leftovers of saves killed midway: in folder, regular files of ours named
// "." + base + "." and six more characters (mkstemp), for each base, last changed before
// `before`. Returns how many went.
int removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& bases, std::time_t before);
// The same for one file's saves, beside it, left before this process started.
int removeStaleTemporariesOf(const std::string& path);

// When this process started (seconds since the epoch): what is older was left by another.
std::time_t processStartTime();

}  // namespace pelk::platform
