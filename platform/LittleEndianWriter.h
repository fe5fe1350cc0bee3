#pragma once
// Appends numbers to a byte string little-endian, as the game's binary files keep them
// (floats by their bits).
#include <cstdint>
#include <cstring>
#include <string>

namespace pelk::platform {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::string& target) : out(target) {}
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    void f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void f64(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }

private:
    std::string& out;
};

}  // namespace pelk::platform
