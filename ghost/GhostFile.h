#pragma once
// The ghost file, "PELK_Zorvel/Tracks/1.ghost" beside the course: the run that
// set the best time, rewritten (atomically) once per new best.
//
// All fields little-endian, no padding:
//   offset  size  field
//        0     8  magic "ZRVGHOST"
//        8     4  version, u32 = 1
//       12     8  course digest, u64 (see CourseDigest.h)
//       20     4  finish time, u32 ms
//       24     4  ring count R, u32, at most 4096
//       28     4  sample count S, u32, 1 to 65536
//       32  4*R   ring times by ring index, u32 ms; 0xffffffff for a ring not taken
//        .  32*S  samples: time u32 ms, position 3 x f32 (x, y, z),
//                 orientation 4 x f32 (w, x, y, z) of unit length
// The file is exactly 32 + 4R + 32S bytes (at most 2 MiB + 16 KiB + 32).
// A file is refused as a whole when anything is off (see GhostRun::problem for
// the sample and ring rules): partial ghosts are never shown.
#include "ghost/GhostRun.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelk::ghost {

constexpr std::uint32_t kGhostFileVersion = 1;
constexpr std::size_t kGhostHeaderSize = 32;

// The file image of a run, whether or not the run is valid.
std::string encodeGhost(const GhostRun& run);
// True and out filled for a valid ghost of the course with expectedDigest;
// otherwise false, out untouched and error says why in one line.
bool decodeGhost(const unsigned char* data, std::size_t size, std::uint64_t expectedDigest, GhostRun& out,
                 std::string& error);
// False without a message when there is no file (no best run yet); false with
// exactly one line said to log for any file that gives no ghost (a FIFO or
// device in its place is refused without blocking).
bool readGhostFile(const std::string& path, std::uint64_t expectedDigest, GhostRun& out, platform::Log& log);
// Writes through writeFileAtomically; false, nothing written, for a run that
// would not read back (GhostRun::problem) or when writing fails.
bool writeGhostFile(const std::string& path, const GhostRun& run);
// The same; on failure why says why in a phrase.
bool writeGhostFile(const std::string& path, const GhostRun& run, std::string& why);

}  // namespace pelk::ghost
