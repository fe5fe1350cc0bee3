#pragma once
// The replay file, "N.replay" beside the course's "N.ghost": the input of the run that
// set the best time, rewritten (atomically) whenever the ghost is.
//
// All fields little-endian, no padding:
//   offset  size  field
//        0     8  magic "ZRVREPLY"
//        8     4  version, u32 = 1
//       12     8  course digest, u64 (see ghost/CourseDigest.h)
//       20     4  ring count R, u32, at most 4096
//       24     4  step count S, u32, 1 to 262144
//       28     8  finish time, f64 ms
//       36    12  final marble position, 3 x f32 (x, y, z)
//       48   8*R  ring times by ring index, f64 ms; -1 for a ring not taken
//        .  36*S  steps: dt f64 s, held u64, pressed u64 (bit i: action i),
//                 yaw f32, pitch f32 (radians), options u32
//        .     4  CRC-32 (IEEE) of every byte before it
// The file is exactly 52 + 8R + 36S bytes (at most 9 MiB + 32 KiB + 52).
// A file is refused as a whole when anything is off (see ReplayRun::problem).
#include "replay/ReplayRun.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelk::replay {

constexpr std::uint32_t kReplayFileVersion = 1;
constexpr std::size_t kReplayHeaderSize = 48;
constexpr std::size_t kReplayStepSize = 36;
constexpr std::size_t kMaxReplayFileSize =
    kReplayHeaderSize + 8 * ReplayRun::kMaxRings + kReplayStepSize * ReplayRun::kMaxSteps + 4;

// CRC-32 as zip and PNG compute it.
std::uint32_t crc32(const unsigned char* data, std::size_t size);

// The file image of a run, whether or not the run is valid.
std::string encodeReplay(const ReplayRun& run);
// True and out filled for a valid replay of the course with expectedDigest; otherwise
// false, out untouched and error says why in a phrase.
bool decodeReplay(const unsigned char* data, std::size_t size, std::uint64_t expectedDigest, ReplayRun& out,
                  std::string& error);
// The same from a file (a FIFO or device in its place is refused without blocking).
// False with an empty error when there is no file.
bool readReplayFile(const std::string& path, std::uint64_t expectedDigest, ReplayRun& out, std::string& error);
// Writes through writeFileAtomically; false, nothing written, for a run that would not
// read back (ReplayRun::problem) or when writing fails, and why says why in a phrase.
bool writeReplayFile(const std::string& path, const ReplayRun& run, std::string& why);

// "N.replay" for "N.ghost" (any other name gets ".replay" added).
std::string replayPathBeside(const std::string& ghostPath);

}  // namespace pelk::replay
