/*
 * Turns a ReplayRun into the bytes of a replay file and back, with a checksum at the end. Writing
 * goes from ReplayRun::problem through encodeReplay to an atomic write; reading goes from
 * readReplayFile to decodeReplay, which fills the caller's run only after the last check. The
 * field order in encodeReplay and decodeReplay must stay the same, and a change to it also touches
 * the size constants in the header.
 */
#include "replay/ReplayFile.h"

#include "platform/FileHeader.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/RegularFile.h"
#include "track/TrackFile.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace pelk::replay {

namespace {

constexpr char kMagic[8] = {'Z', 'R', 'V', 'R', 'E', 'P', 'L', 'Y'};

// Entry n is the remainder of the byte n after eight shifts, low bit first. For n = 128, seven
// shifts leave 1 and the eighth gives 0xedb88320.
std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1u ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

// The table is built once, on the first call. The register starts with all bits set and is
// inverted at the end, so zero bytes of input give 0.
std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = crcTable();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xffu] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::string encodeReplay(const ReplayRun& run) {
    std::string out;
    // The exact final size: 2 rings and 10 steps take 48 + 16 + 360 + 4 = 428 bytes.
    out.reserve(kReplayHeaderSize + 8 * run.ringTimes.size() + kReplayStepSize * run.steps.size() + 4);
    platform::LittleEndianWriter w(out);
    out.append(kMagic, sizeof kMagic);
    w.u32(kReplayFileVersion);
    w.u64(run.courseDigest);
    w.u32(static_cast<std::uint32_t>(run.ringTimes.size()));
    w.u32(static_cast<std::uint32_t>(run.steps.size()));
    w.f64(run.finishTime);
    for (int i = 0; i < 3; ++i) w.f32(run.finalPosition[i]);
    for (double time : run.ringTimes) w.f64(time);
    for (const ReplayStep& step : run.steps) {
        w.f64(step.dt);
        w.u64(step.held);
        w.u64(step.pressed);
        w.f32(step.yaw);
        w.f32(step.pitch);
        w.u32(step.options);
    }
    // The checksum is computed before its own four bytes are appended, so it covers everything but
    // itself.
    w.u32(crc32(reinterpret_cast<const unsigned char*>(out.data()), out.size()));
    return out;
}

bool decodeReplay(const unsigned char* data, std::size_t size, std::uint64_t expectedDigest, ReplayRun& out,
                  std::string& error) {
    error = platform::FileHeader::problem(data, size, kMagic, kReplayHeaderSize + 4, kReplayFileVersion, "replay");
    if (!error.empty()) return false;
    // Starts at offset 12, past the magic and the version, which the header check has dealt with.
    platform::LittleEndianReader r(data + sizeof kMagic + 4);
    ReplayRun run;
    run.courseDigest = r.u64();
    const std::uint32_t ringCount = r.u32();
    const std::uint32_t stepCount = r.u32();
    // Both counts come from the file, so they are bounded before they enter the size sum and
    // before any vector is resized to them.
    error = platform::FileHeader::countProblem(ringCount, 0, ReplayRun::kMaxRings, "rings");
    if (error.empty()) error = platform::FileHeader::countProblem(stepCount, 1, ReplayRun::kMaxSteps, "steps");
    if (error.empty()) {
        error = platform::FileHeader::sizeProblem(
            size, kReplayHeaderSize + 8 * std::size_t{ringCount} + kReplayStepSize * std::size_t{stepCount} + 4);
    }
    if (!error.empty()) return false;
    // Compared before the digest, so that a damaged digest is reported as damage and not as
    // another course.
    if (platform::LittleEndianReader(data + size - 4).u32() != crc32(data, size - 4)) {
        error = "checksum does not match: the file is damaged";
        return false;
    }
    if (run.courseDigest != expectedDigest) {
        error = "recorded on another course";
        return false;
    }
    run.finishTime = r.f64();
    for (int i = 0; i < 3; ++i) run.finalPosition[i] = r.f32();
    run.ringTimes.resize(ringCount);
    for (double& time : run.ringTimes) time = r.f64();
    run.steps.resize(stepCount);
    for (ReplayStep& step : run.steps) {
        step.dt = r.f64();
        step.held = r.u64();
        step.pressed = r.u64();
        step.yaw = r.f32();
        step.pitch = r.f32();
        step.options = r.u32();
    }
    // A matching checksum shows only that the bytes are those written; the values are still judged
    // here, while the run is local and out is unchanged.
    std::string problem = run.problem();
    if (!problem.empty()) {
        error = std::move(problem);
        return false;
    }
    out = std::move(run);
    return true;
}

bool readReplayFile(const std::string& path, std::uint64_t expectedDigest, ReplayRun& out, std::string& error) {
    std::string bytes;
    int errorNumber = 0;
    std::string why;
    if (!platform::readRegularFile(path, kMaxReplayFileSize, bytes, errorNumber, why)) {
        // An empty error is how callers tell a missing file from an unusable one. For the codes in
        // the next branch the reason is passed on as it stands; other failures get "cannot open
        // it" around it.
        if (errorNumber == ENOENT) {
            error.clear();
        } else if (errorNumber == EFBIG || errorNumber == EISDIR || errorNumber == 0) {
            error = why;
        } else {
            error = "cannot open it (" + why + ")";
        }
        return false;
    }
    return decodeReplay(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), expectedDigest, out, error);
}

bool writeReplayFile(const std::string& path, const ReplayRun& run, std::string& why) {
    why = run.problem();
    if (!why.empty()) return false;
    return writeFileAtomically(path, encodeReplay(run), why);
}

std::string replayPathBeside(const std::string& ghostPath) {
    const std::string suffix = ".ghost";
    // The comparison is strict, so a bare ".ghost" becomes ".ghost.replay", while "3.ghost"
    // becomes "3.replay".
    if (ghostPath.size() > suffix.size() && ghostPath.compare(ghostPath.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return ghostPath.substr(0, ghostPath.size() - suffix.size()) + ".replay";
    }
    return ghostPath + ".replay";
}

}  // namespace pelk::replay
