// The real-time host on SDL's disk driver, which plays at a sound card's pace into a file: made
// to run 2 % slow (a buffer every 6 ms where 256 frames last 5.88 ms), the engine's clock still
// ends where the played sound is, read from the file the card wrote; and a pause keeps two copies
// exactly their delay apart and leaves the written sound whole, each sample once, in order.
#include "platform/host/Host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/device/sdl/SdlAudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemClock.h"

namespace platform::host {
namespace {

// 256 frames at this rate last 5.882 ms; SDL's disk driver waits whole milliseconds. The disk
// driver grants the small buffer, so the card takes it.
constexpr int RATE = 43520;
constexpr int BUFFER = audio::SdlAudioDevice::SMALL_BUFFER_FRAMES;

int BufferOf(Host& host) { return dynamic_cast<audio::SdlAudioDevice&>(host.GetDevice()).BufferFrames(); }

// The disk driver for one test, writing into a file of its own.
class DiskCard {
public:
    explicit DiskCard(const char* delayMs) {
        path_ =
            (std::filesystem::temp_directory_path() / ("spectrail-disk-" + std::to_string(getpid()) + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", delayMs, 1);
    }
    ~DiskCard() {
        unsetenv("SDL_DISKAUDIODELAY");
        unsetenv("SDL_DISKAUDIOFILE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(path_);
    }
    // Frames the card has taken so far (stereo float).
    int64_t FramesWritten() const {
        struct stat st {};
        return stat(path_.c_str(), &st) == 0 ? st.st_size / 8 : 0;
    }
    std::vector<float> Channel0() const {
        std::ifstream in(path_, std::ios::binary);
        std::vector<float> frames;
        float pair[2];
        while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) frames.push_back(pair[0]);
        return frames;
    }

private:
    std::string path_;
};

HostOptions RealTime() {
    HostOptions options;
    options.headless = false;
    options.sampleRate = RATE;
    return options;
}

// Frames the real-time host for `seconds` of wall time, calling `each` after every frame.
template <class Each>
void RunFor(Host& host, double seconds, Each each) {
    const double end = SystemClock::Seconds() + seconds;
    while (SystemClock::Seconds() < end) {
        host.Step();
        each();
    }
}

// Watches the card's file from a thread of its own. The disk driver writes through C's buffered
// files (4 KiB), so the file grows only when a write overflows them: a 256-frame buffer is 2 KiB,
// and the file grows by two buffers at the hand-over of the third, which waits in C's buffer. So
// the moment it grows the buffer just handed over, which starts to play, is the one not in it:
// the card's played position is then the file's length. Between those moments the length says
// nothing exact.
class CardWatcher {
public:
    explicit CardWatcher(const DiskCard& card) : card_(card), thread_([this] { Watch(); }) {}
    ~CardWatcher() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    struct Growth {
        double at;       // system seconds the new length was first seen
        int64_t frames;  // the file's new length
    };
    // Only growths that stood for a while: a length seen between the two writes of one hand-over
    // is gone again within microseconds.
    std::vector<Growth> Settled() const {
        std::vector<Growth> settled;
        for (size_t i = 0; i + 1 < growths_.size(); ++i) {
            if (growths_[i + 1].at - growths_[i].at > 0.002) settled.push_back(growths_[i]);
        }
        return settled;
    }

private:
    void Watch() {
        int64_t last = -1;
        while (!stop_) {
            const int64_t frames = card_.FramesWritten();
            if (frames != last) {
                growths_.push_back({SystemClock::Seconds(), frames});
                last = frames;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    const DiskCard& card_;
    std::atomic<bool> stop_{false};
    std::vector<Growth> growths_;
    std::thread thread_;
};

// The engine's clock as the frames read it, at the system second of each reading.
struct ClockReading {
    double at;
    double clock;
};

// The clock at `at`, between the two readings around it: it runs at the system's pace there.
double ClockAt(const std::vector<ClockReading>& readings, double at) {
    const auto after = std::lower_bound(readings.begin(), readings.end(), at,
                                        [](const ClockReading& r, double t) { return r.at < t; });
    if (after == readings.begin() || after == readings.end()) return NAN;
    const auto before = after - 1;
    const double share = (at - before->at) / (after->at - before->at);
    return before->clock + share * (after->clock - before->clock);
}

// Sample i of the clip reads (i % 30000 + 1) / 32768: never 0, so silence is told apart, and
// each sample names its place.
std::shared_ptr<audio::AudioClip> Ramp(int seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds) * RATE);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 30000 + 1) / 32768.0f;
    return audio::AudioClip::FromSamples(samples, 1, RATE, "ramp");
}

// The frames of silence the card wrote before the mixer's first: SDL's thread runs before the
// device is unpaused, and a buffer it hands over then is silence of its own. Found from the
// first sound written: a ramp the mixer has played since its frame `startFrame`.
int64_t SilenceBeforeTheMixer(const std::vector<float>& written, int64_t startFrame) {
    const auto first = std::find_if(written.begin(), written.end(), [](float v) { return v != 0.0f; });
    if (first == written.end()) return -1;
    const int64_t clipIndex = std::lround(*first * 32768.0f) - 1;
    return (first - written.begin()) - (startFrame + clipIndex);
}

TEST(HostSoundClockTest, OnACardTwoPercentSlowTheClockEndsWhereTheSoundIs) {
    DiskCard card("6");
    Log::SetEcho(false);
    Host host(RealTime());
    ASSERT_STRNE(host.GetDevice().Name(), "null") << "the disk driver did not open";
    ASSERT_EQ(BufferOf(host), BUFFER);
    ASSERT_EQ(host.GetMixer().SampleRate(), RATE) << "the disk driver plays at the rate it is asked for";
    // A sound that never falls silent marks where the mixer's own frames start in the file.
    auto marker = host.GetMixer().CreateSource();
    marker->SetClip(Ramp(16));
    marker->Play();
    CardWatcher watcher(card);
    const double wallStart = SystemClock::Seconds();
    std::vector<ClockReading> readings;
    RunFor(host, 15.0, [&] {
        const double clock = host.GetEngine().GetClock().Now();
        const double at = SystemClock::Seconds();
        if (!readings.empty()) {
            ASSERT_GE(clock, readings.back().clock) << "the clock never steps back";
        }
        readings.push_back({at, clock});
    });
    watcher.Stop();
    const int64_t leading = SilenceBeforeTheMixer(card.Channel0(), host.GetMixer().DspFrame() - marker->TimeSamples());
    ASSERT_GE(leading, 0) << "the marker was not written";
    const double wall = SystemClock::Seconds() - wallStart;
    const double played = static_cast<double>(card.FramesWritten()) / RATE;
    // The card really is slow: a clock on the system's time would be 0.3 s ahead by now.
    EXPECT_LT(played / wall, 0.99);
    // Over the song's last second, at every moment the played position is known exactly. The
    // median, because a watcher that wakes late on a busy machine sees a growth late.
    std::vector<double> errors;
    for (const CardWatcher::Growth& growth : watcher.Settled()) {
        if (growth.at < wallStart + 14.0) continue;
        const double clock = ClockAt(readings, growth.at);
        const double playedThen = static_cast<double>(growth.frames - leading) / RATE;
        if (!std::isnan(clock)) errors.push_back(clock - playedThen);
    }
    ASSERT_GT(errors.size(), 20u) << "a hand-over every other buffer";
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    std::printf("[ figures  ] clock less played position over the last second: median %.2f ms of %zu\n",
                errors[errors.size() / 2] * 1000.0, errors.size());
    EXPECT_NEAR(errors[errors.size() / 2], 0.0, 0.005) << "clock less played position over the last second";
}

// The clock's lead over the sound, as a game's end reports it, is read at one moment: frames come
// at 60 per second and the card's buffers at about 170, so a frame meets the device's last report
// anywhere from just made to a whole buffer old. Compared as it stood, the lead would spread over
// that buffer (6 ms here) and sit half a buffer ahead on average.
TEST(HostSoundClockTest, TheClocksLeadOverTheSoundIsReadAtOneMoment) {
    DiskCard card("6");
    Log::SetEcho(false);
    Host host(RealTime());
    ASSERT_STRNE(host.GetDevice().Name(), "null") << "the disk driver did not open";
    double lead = 0.0;
    std::vector<double> leads;
    const double measureFrom = SystemClock::Seconds() + 1.5;
    RunFor(host, 3.5, [&] {
        if (SystemClock::Seconds() < measureFrom) return;
        ASSERT_TRUE(host.ClockAheadOfSound(lead));
        leads.push_back(lead);
    });
    ASSERT_GT(leads.size(), 60u);
    std::sort(leads.begin(), leads.end());
    const double p10 = leads[leads.size() / 10];
    const double median = leads[leads.size() / 2];
    const double p90 = leads[leads.size() * 9 / 10];
    EXPECT_NEAR(median, 0.0, 0.003);
    EXPECT_LT(p90 - p10, 0.004) << "from " << p10 * 1000 << " ms to " << p90 * 1000 << " ms";
}

TEST(HostSoundClockTest, OnTheManualClockThereIsNoLeadToRead) {
    Host host(HostOptions{});
    double lead = 1.0;
    host.Step();
    EXPECT_FALSE(host.ClockAheadOfSound(lead));
}

TEST(HostSoundClockTest, APauseKeepsTheCopiesApartAndTheWrittenSoundWhole) {
    DiskCard card(std::to_string(1000 * BUFFER / RATE).c_str());
    Log::SetEcho(false);
    Host host(RealTime());
    ASSERT_STRNE(host.GetDevice().Name(), "null");
    audio::Mixer& mixer = host.GetMixer();
    auto heard = mixer.CreateSource();
    auto analysed = mixer.CreateSource();
    const auto ramp = Ramp(4);  // longer than the test plays
    heard->SetClip(ramp);
    analysed->SetClip(ramp);
    analysed->SetBus(audio::Bus::Silent);
    host.Step();
    const int64_t delay = std::llround(0.5 * RATE);
    analysed->Play();
    heard->PlayDelayed(0.5);
    RunFor(host, 1.5, [] {});
    host.SetPaused(true);
    RunFor(host, 0.1, [] {});  // the card takes the last buffer
    const int64_t pausedAt = mixer.DspFrame();
    const double clockAtPause = host.GetEngine().GetTime().RealtimeSinceStartupDouble();
    EXPECT_EQ(analysed->TimeSamples() - heard->TimeSamples(), delay);
    RunFor(host, 0.6, [] {});
    EXPECT_EQ(mixer.DspFrame(), pausedAt) << "nothing advanced while paused";
    EXPECT_EQ(host.GetEngine().GetTime().RealtimeSinceStartupDouble(), clockAtPause);
    host.SetPaused(false);
    RunFor(host, 1.0, [] {});
    host.SetPaused(true);
    RunFor(host, 0.1, [] {});
    EXPECT_EQ(analysed->TimeSamples() - heard->TimeSamples(), delay);
    EXPECT_GT(mixer.DspFrame() - pausedAt, RATE / 2);
    // The heard copy as the card wrote it: silence, then the ramp, each sample once and in order,
    // with only silence (the pause) in between.
    const std::vector<float> written = card.Channel0();
    int64_t heardSamples = 0;
    float previous = 0.0f;
    for (float v : written) {
        if (v == 0.0f) continue;
        if (previous != 0.0f) {
            const float expected = previous >= 30000.0f / 32768.0f ? 1.0f / 32768.0f : previous + 1.0f / 32768.0f;
            ASSERT_FLOAT_EQ(v, expected) << "after sample " << heardSamples;
        }
        previous = v;
        ++heardSamples;
    }
    EXPECT_EQ(heardSamples, heard->TimeSamples()) << "every sample the copy played was written";
}

}  // namespace
}  // namespace platform::host
