// Helpers shared by the audio layer's tests: fixture paths, a temporary folder, tones made in
// code and a small WAV writer, so the tests make their own files instead of shipping them.
// Depends on the standard library only; leaves out anything the tests do not need.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

inline std::string Fixture(const std::string& name) {
    return std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/audio/" + name;
}

// A folder of its own per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("audio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Interleaved; every channel carries the same tone.
inline std::vector<float> Sine(double hz, double amplitude, int rate, int64_t frames, int channels) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i) {
        const float v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c) s[static_cast<size_t>(i * channels + c)] = v;
    }
    return s;
}

inline void Put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Byte by byte: GCC 12 takes a four-byte range insert for an overflow in optimised builds.
inline void PutTag(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// A canonical WAV: `format` 1 (PCM) or 3 (float), with `bits` per sample. `declaredData`
// overrides the data chunk's size field (to make lying headers).
inline std::vector<unsigned char> Wav(const std::vector<float>& interleaved, int channels, int rate, int format,
                                      int bits, int64_t declaredData = -1) {
    std::vector<unsigned char> data;
    for (float x : interleaved) {
        if (format == 3) {
            uint32_t u;
            std::memcpy(&u, &x, 4);
            Put32(data, u);
        } else {
            Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(x * 32767.0f))));
        }
    }
    std::vector<unsigned char> b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<uint32_t>(36 + data.size()));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, static_cast<uint32_t>(format));
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<uint32_t>(channels * bits / 8));
    Put16(b, static_cast<uint32_t>(bits));
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(declaredData >= 0 ? declaredData : static_cast<int64_t>(data.size())));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace audiotest
