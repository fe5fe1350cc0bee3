// The ghost file reader: whatever the file holds, a ghost it accepts has at
// least one sample, strictly increasing times none after the finish, finite
// positions in range and unit orientations, gives finite poses at any time,
// and writes back to the very same bytes; a refused file leaves the target
// untouched and gives a one-line reason.
#include "ghost/GhostFile.h"
#include "ghost/GhostRecorder.h"
#include "ghost/GhostRun.h"
#include "ghost/GhostSplit.h"
#include "tests/fuzz/FuzzCheck.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using pelk::ghost::GhostRun;

std::uint64_t digestField(const std::uint8_t* data, std::size_t size) {
    if (size < 20) return 0x5eedULL;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | data[12 + i];
    return v;
}

void checkPose(const GhostRun& run, std::uint32_t t) {
    glm::vec3 p;
    glm::quat q;
    FUZZ_CHECK(run.pose(t, p, q));
    for (int i = 0; i < 3; ++i) FUZZ_CHECK(std::fabs(p[i]) <= GhostRun::kMaxCoordinate);
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    FUZZ_CHECK(std::fabs(length - 1.0f) <= 1e-3f);
    glm::mat4 model;
    FUZZ_CHECK(run.modelMatrix(t, model));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) FUZZ_CHECK(pelk::fuzz::finite(model[c][r]));
}

void checkAccepted(const GhostRun& run, const std::uint8_t* data, std::size_t size, std::uint64_t digest) {
    FUZZ_CHECK(run.problem().empty());
    FUZZ_CHECK(run.courseDigest == digest);
    FUZZ_CHECK(!run.samples.empty() && run.samples.size() <= GhostRun::kMaxSamples);
    FUZZ_CHECK(run.ringTimes.size() <= GhostRun::kMaxRings);
    for (std::size_t i = 0; i < run.samples.size(); ++i) {
        FUZZ_CHECK(i == 0 || run.samples[i].time > run.samples[i - 1].time);
        FUZZ_CHECK(run.samples[i].time <= run.finishTime);
    }
    for (std::uint32_t ring : run.ringTimes) FUZZ_CHECK(ring == GhostRun::kNoTime || ring <= run.finishTime);

    // Every field is stored as it is: the writer must give back the input.
    const std::string again = pelk::ghost::encodeGhost(run);
    FUZZ_CHECK(again.size() == size && std::memcmp(again.data(), data, size) == 0);

    // Around, at and between the samples.
    const std::uint32_t first = run.samples.front().time;
    const std::uint32_t last = run.samples.back().time;
    checkPose(run, 0);
    checkPose(run, first);
    checkPose(run, first + (last - first) / 2);
    checkPose(run, last);
    checkPose(run, 0xffffffffu);
    for (std::size_t i = 1; i < run.samples.size(); ++i) {
        const std::uint32_t a = run.samples[i - 1].time;
        checkPose(run, a + (run.samples[i].time - a) / 3);
    }

    // Recording what the ghost shows gives a run fit to store.
    // Reused: each recorder reserves its full 2 MiB up front.
    static pelk::ghost::GhostRecorder recorder;
    recorder.start(digest, run.ringTimes.size());
    for (const pelk::ghost::GhostSample& s : run.samples) {
        recorder.record(s.time, glm::translate(glm::mat4(1.0f), s.position) * glm::mat4_cast(s.orientation));
    }
    for (std::size_t i = 0; i < run.ringTimes.size(); ++i) {
        if (run.ringTimes[i] != GhostRun::kNoTime) recorder.ringCollected(static_cast<int>(i), run.ringTimes[i]);
    }
    recorder.finish(run.finishTime, glm::mat4(1.0f));
    FUZZ_CHECK(recorder.run().problem().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The digest the file claims, so the fuzzer gets past the course check.
    const std::uint64_t digest = digestField(data, size);
    GhostRun run;
    run.finishTime = 12345;  // a refused file must leave this alone
    std::string error;
    const bool ok = pelk::ghost::decodeGhost(data, size, digest, run, error);
    if (ok) {
        FUZZ_CHECK(error.empty());
        checkAccepted(run, data, size, digest);
        // The same file is never a ghost of another course.
        GhostRun other;
        std::string otherError;
        FUZZ_CHECK(!pelk::ghost::decodeGhost(data, size, digest ^ 1, other, otherError));
        FUZZ_CHECK(!otherError.empty() && other.samples.empty());
    } else {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        FUZZ_CHECK(run.finishTime == 12345 && run.samples.empty() && run.ringTimes.empty());
    }

    // Any gap formats as a sign and mm:ss:hh.
    if (size >= 8) {
        std::int64_t gap = 0;
        std::memcpy(&gap, data, sizeof gap);
        const std::string text = pelk::ghost::GhostSplit::format(gap);
        FUZZ_CHECK(text.size() == 9 && (text[0] == '-') == (gap < 0) && (text[0] == '+') == (gap >= 0));
        FUZZ_CHECK(text[3] == ':' && text[6] == ':');
        FUZZ_CHECK(text[4] <= '5');  // seconds below 60
    }
    return 0;
}
