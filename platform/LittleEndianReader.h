/*
 * Decodes integers and floats by moving one pointer through the bytes, so calls must follow the
 * order of the fields.
 */
#pragma once
// Reads little-endian numbers from bytes the caller has checked are there.
#include <cstdint>
#include <cstring>

namespace pelk::platform {

class LittleEndianReader {
public:
    explicit LittleEndianReader(const unsigned char* bytes) : data(bytes) {}
    std::uint32_t u32() {
        // Widened before shifting, so a high top byte cannot reach an int's sign bit; bytes 01 02
        // 00 00 give 513.
        const std::uint32_t v = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        data += 4;
        return v;
    }
    std::uint64_t u64() {
        // Read in its own statement because the operands of | have no fixed order.
        const std::uint64_t low = u32();
        return low | static_cast<std::uint64_t>(u32()) << 32;
    }
    float f32() {
        const std::uint32_t bits = u32();
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double f64() {
        const std::uint64_t bits = u64();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const unsigned char* data;
};

}  // namespace pelk::platform
