/*
 * Builds the whole WAV file in memory, header first and low byte first throughout, then writes it
 * out in a single call.
 */
#include "tools/soundgen/WavFile.h"

#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pelk::soundgen {

namespace {

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<double>& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, kSampleRate);
    put32(bytes, kSampleRate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (double s : samples) {
        // Clamping before scaling keeps the result within 16 bits: 1.0 gives 32767 and -1.0 gives
        // -32767.
        const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first so that the file is closed even after a short write, and a failed final
    // flush counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace pelk::soundgen
