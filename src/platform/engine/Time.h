// Time: the engine's view of time for one frame: real time since start-up, scaled game time
// and the frame's delta. Everything reads these values, which stay fixed during a frame.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    // Called once at the start of every frame with the clock's reading.
    void BeginFrame(double realNow);

    float RealtimeSinceStartup() const { return static_cast<float>(real_); }
    double RealtimeSinceStartupDouble() const { return real_; }
    // Scaled game time since start-up; timed waits count this.
    double GameTime() const { return game_; }
    // Scaled seconds since the previous frame (0 on the first frame).
    float DeltaTime() const { return static_cast<float>(delta_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float TimeScale() const { return static_cast<float>(scale_); }
    void SetTimeScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }
    int64_t FrameCount() const { return frame_; }

private:
    double real_ = 0.0;
    double game_ = 0.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double scale_ = 1.0;
    int64_t frame_ = 0;
    bool started_ = false;
};

}  // namespace platform
