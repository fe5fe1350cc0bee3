/*
 * Clamps and interleaves two channels, has libsndfile encode them to disk, then reads the finished
 * file back, patches its pages in memory and writes it over the first version. The patching has to
 * wait until the encoder has closed the file, because closing is what completes it.
 */
#include "tools/musicgen/OggFile.h"

#include "tools/soundgen/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace pelk::musicgen {

namespace {

// Changing this value changes the bytes of every file written, even for the same samples.
const std::uint32_t kSerial = 0x5A4F5256;

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected, starting at 0.
std::uint32_t oggCrc(const unsigned char* bytes, size_t size) {
    std::uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void put32(unsigned char* at, std::uint32_t value) {
    // Shifting instead of copying memory puts the low byte first on any host, as Ogg requires.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Sets the serial number of every page and its checksum again. False if the
// bytes are not a sequence of whole Ogg pages.
bool fixSerial(std::string& file) {
    auto* bytes = reinterpret_cast<unsigned char*>(file.data());
    size_t at = 0;
    while (at < file.size()) {
        // A page header has 27 fixed bytes, and the last of them, at offset 26, counts the segment
        // table entries that follow. The length test comes first so that neither read runs past
        // the end.
        if (file.size() - at < 27 || file.compare(at, 4, "OggS") != 0) return false;
        const size_t segments = bytes[at + 26];
        if (file.size() - at < 27 + segments) return false;
        size_t size = 27 + segments;
        // Each table entry is the length of one piece of the body. Entries 255, 255 and 10 give 27
        // + 3 + 520 = 550 bytes.
        for (size_t s = 0; s < segments; ++s) size += bytes[at + 27 + s];
        if (file.size() - at < size) return false;
        put32(bytes + at + 14, kSerial);
        // The checksum covers its own field as zero, and the new serial too, so both must be in
        // place before it is computed.
        put32(bytes + at + 22, 0);
        put32(bytes + at + 22, oggCrc(bytes + at, size));
        at += size;
    }
    return true;
}

}  // namespace

std::string writeOgg(const std::string& path, const std::vector<double>& left, const std::vector<double>& right,
                     double quality) {
    SF_INFO info{};
    info.samplerate = soundgen::kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return sf_strerror(nullptr);
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // The left channel sets the length, so right must hold at least as many samples.
    std::vector<float> interleaved(2 * left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = static_cast<float>(std::clamp(left[i], -1.0, 1.0));
        interleaved[2 * i + 1] = static_cast<float>(std::clamp(right[i], -1.0, 1.0));
    }
    const sf_count_t frames = static_cast<sf_count_t>(left.size());
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    // The message is copied now because the handle is gone after sf_close.
    const std::string why = written ? "" : sf_strerror(file);
    // Closing comes first in the test so that the handle is released even after a short write.
    if (sf_close(file) != 0 || !written) return why.empty() ? "cannot finish the file" : why;

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!fixSerial(bytes)) return "libsndfile wrote something other than Ogg pages";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so a failure there still shows in the stream state tested
    // below.
    out.close();
    return out ? "" : "cannot rewrite the file";
}

}  // namespace pelk::musicgen
