// Texture: a decoded picture in memory (straight RGBA, 8 bits a channel, rows top to bottom),
// as a file request or the image loader hands it over. Immutable once made, so a loader thread
// can build it and the main thread can share it; the renderer uploads it to the screen the
// first time an Image shows it and keys that upload by Id().
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {})
        : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)), id_(NextId()) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Rgba() const { return rgba_; }
    const std::string& Name() const { return name_; }
    // Unique for the life of the process: a new picture never reuses an old one's upload.
    uint64_t Id() const { return id_; }

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
    std::string name_;
    uint64_t id_;
};

}  // namespace platform::ui
