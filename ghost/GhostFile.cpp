/*
 * Turns a run into the bytes of a ghost file and back. Writing checks the run, encodes it in
 * memory and hands the whole image to the atomic writer. Reading loads the whole file with a size
 * limit, then decodeGhost checks header, course, counts, size and finally the run itself before
 * the caller's run is replaced. The encoder and decoder must name the fields in the same order,
 * since nothing in the file marks them.
 */
#include "ghost/GhostFile.h"

#include "platform/FileHeader.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/RegularFile.h"
#include "track/TrackFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pelk::ghost {

namespace {

constexpr char kMagic[8] = {'Z', 'R', 'V', 'G', 'H', 'O', 'S', 'T'};
constexpr std::size_t kSampleSize = 32;
// 32 + 4 * 4096 + 32 * 65536 = 2113568 bytes, the image size when both counts are at their limits.
constexpr std::size_t kMaxFileSize =
    kGhostHeaderSize + 4 * GhostRun::kMaxRings + kSampleSize * GhostRun::kMaxSamples;

}  // namespace

std::string encodeGhost(const GhostRun& run) {
    std::string out;
    // This is the exact final size, so the appends below need no further allocation: 3 rings and
    // 100 samples take 32 + 12 + 3200 = 3244 bytes.
    out.reserve(kGhostHeaderSize + 4 * run.ringTimes.size() + kSampleSize * run.samples.size());
    platform::LittleEndianWriter w(out);
    out.append(kMagic, sizeof kMagic);
    w.u32(kGhostFileVersion);
    w.u64(run.courseDigest);
    w.u32(run.finishTime);
    w.u32(static_cast<std::uint32_t>(run.ringTimes.size()));
    w.u32(static_cast<std::uint32_t>(run.samples.size()));
    for (std::uint32_t time : run.ringTimes) w.u32(time);
    for (const GhostSample& s : run.samples) {
        w.u32(s.time);
        w.f32(s.position.x);
        w.f32(s.position.y);
        w.f32(s.position.z);
        // w goes first here and in decodeGhost; swapping the order on one side would still give
        // unit quaternions, so the run check would not notice the wrong rotation.
        w.f32(s.orientation.w);
        w.f32(s.orientation.x);
        w.f32(s.orientation.y);
        w.f32(s.orientation.z);
    }
    return out;
}

bool decodeGhost(const unsigned char* data, std::size_t size, std::uint64_t expectedDigest, GhostRun& out,
                 std::string& error) {
    // Has to pass before the first read below, which takes header fields without checking size
    // itself.
    error = platform::FileHeader::problem(data, size, kMagic, kGhostHeaderSize, kGhostFileVersion, "ghost");
    if (!error.empty()) return false;
    // Skips the 8 magic bytes and the 4-byte version, so the first value read is the digest at
    // offset 12.
    platform::LittleEndianReader r(data + sizeof kMagic + 4);
    GhostRun run;
    run.courseDigest = r.u64();
    // Compared before the counts, so a ghost of another course is reported as that even if the
    // rest of it is damaged.
    if (run.courseDigest != expectedDigest) {
        error = "recorded on another course";
        return false;
    }
    run.finishTime = r.u32();
    const std::uint32_t ringCount = r.u32();
    const std::uint32_t sampleCount = r.u32();
    // Both counts are bounded before they enter the size sum, and the sum must fit the file before
    // anything is resized. A damaged count therefore cannot cause a huge allocation or a read past
    // the end. No rings is allowed, no samples is not.
    error = platform::FileHeader::countProblem(ringCount, 0, GhostRun::kMaxRings, "rings");
    if (error.empty()) error = platform::FileHeader::countProblem(sampleCount, 1, GhostRun::kMaxSamples, "samples");
    if (error.empty()) {
        error = platform::FileHeader::sizeProblem(size,
                                                  kGhostHeaderSize + 4 * std::size_t{ringCount} + kSampleSize * sampleCount);
    }
    if (!error.empty()) return false;
    r = platform::LittleEndianReader(data + kGhostHeaderSize);
    run.ringTimes.resize(ringCount);
    for (std::uint32_t& time : run.ringTimes) time = r.u32();
    run.samples.resize(sampleCount);
    for (GhostSample& s : run.samples) {
        s.time = r.u32();
        s.position.x = r.f32();
        s.position.y = r.f32();
        s.position.z = r.f32();
        s.orientation.w = r.f32();
        s.orientation.x = r.f32();
        s.orientation.y = r.f32();
        s.orientation.z = r.f32();
    }
    // The layout is right by now; this checks the values, such as sample times that do not
    // increase.
    std::string problem = run.problem();
    if (!problem.empty()) {
        error = std::move(problem);
        return false;
    }
    // The first write to out, which is why each earlier return leaves the caller's run as it was.
    out = std::move(run);
    return true;
}

bool readGhostFile(const std::string& path, std::uint64_t expectedDigest, GhostRun& out, platform::Log& log) {
    // One byte more than any valid file may hold is read, so an oversized file is refused unread.
    std::string bytes;
    int errorNumber = 0;
    std::string why;
    if (!platform::readRegularFile(path, kMaxFileSize, bytes, errorNumber, why)) {
        if (errorNumber == ENOENT) return false;  // no best run recorded yet
        if (errorNumber == EFBIG) {
            log.say("Ghost " + path + " not used: " + why);
        } else if (errorNumber == EISDIR || errorNumber == 0) {
            log.say("Ghost " + path + " not used: cannot read it (" + why + ")");
        } else {
            log.say("Ghost " + path + " not used: cannot open it (" + why + ")");
        }
        return false;
    }
    std::string error;
    if (decodeGhost(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), expectedDigest, out, error)) {
        return true;
    }
    log.say("Ghost " + path + " not used: " + error);
    return false;
}

bool writeGhostFile(const std::string& path, const GhostRun& run) {
    std::string why;
    return writeGhostFile(path, run, why);
}

bool writeGhostFile(const std::string& path, const GhostRun& run, std::string& why) {
    // encodeGhost does not check its input, so an unfit run is stopped here, before the file on
    // disk is touched.
    why = run.problem();
    if (!why.empty()) return false;
    return writeFileAtomically(path, encodeGhost(run), why);
}

}  // namespace pelk::ghost
