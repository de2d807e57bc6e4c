// PcmStream: an MP3 song decoded as it is read, at the clip's rate, as interleaved 16-bit frames,
// so a long song never sits in memory whole. It gives the very samples that loading the song whole
// gives: the same decoder set-up (Mp3File) and the same resampler blocks and flush (ClipWriter's).
// A song at another rate is resampled on a ResampleWorker of its own, a block or two behind the
// decoding, so the two run side by side. Used from one thread at a time; leaves out WAV files
// (they load whole) and rate changes midway.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/decode/Mp3File.h"
#include "platform/audio/decode/ResampleWorker.h"

namespace platform::audio {

class PcmStream {
public:
    // Opens `path` for a clip at `targetRate`. With `scan` it reads the file's frame headers once
    // first, which makes Frames() exact (an Info header's count may lie, or tell of a file since
    // cut short). nullptr with `error` when it cannot be opened.
    static std::unique_ptr<PcmStream> Open(const std::string& path, int targetRate, bool scan, std::string& error);
    ~PcmStream();
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;

    int Channels() const { return file_.Channels(); }
    int SourceRate() const { return file_.Rate(); }
    // Frames at the clip's rate: the whole-clip length when the stream was scanned (the
    // resampler gives round(frames * out / in) for the whole stream); negative when unknown.
    int64_t Frames() const;
    // Frames handed out since the start of the song.
    int64_t Position() const { return position_; }
    // Up to `frames` frames from the position on into `out`. Fewer only at the end of what
    // decodes; Error() then says why when it is not the end of the song.
    size_t Read(int16_t* out, size_t frames);
    // Moves to `frame` of the clip, exactly: at the song's own rate through libmpg123's seek
    // index; resampled by decoding from the start (the resampler's state is the whole past).
    bool Seek(int64_t frame);
    const std::string& Error() const { return error_; }

private:
    PcmStream(std::string path, int targetRate);
    bool Start();
    bool Refill();
    bool RefillResampled();
    bool FeedWorker();
    bool TakeResampled();
    void Resampled(const int16_t* interleaved, size_t samples);
    void StopWorker();
    bool GatherBlock();
    bool Skip(int64_t frames);

    // Blocks with the worker at once: enough to keep it busy while the next block decodes.
    static constexpr size_t AHEAD_BLOCKS = 2;

    std::string path_;
    int targetRate_;
    Mp3File file_;
    bool resamples_ = false;
    int64_t sourceFrames_ = -1;
    int64_t position_ = 0;
    bool inputDone_ = false;
    bool flushed_ = false;
    std::string error_;
    // What the decoder last gave and the resampler has not taken yet (float samples).
    const float* leftover_ = nullptr;
    size_t leftoverFrames_ = 0;
    std::vector<float> pending_;
    // Frames ready to hand out: a view into the decoder's buffer or into current_.
    const int16_t* ready_ = nullptr;
    size_t readyFrames_ = 0;
    size_t readyPos_ = 0;
    // The worker's results, in stream order, guarded by outMutex_. `awaited_` counts the results
    // still to come (blocks handed over, and the tail once asked for).
    std::mutex outMutex_;
    std::condition_variable outReady_;
    std::deque<std::vector<int16_t>> out_;
    std::vector<std::vector<int16_t>> spareOut_;
    size_t awaited_ = 0;
    std::vector<int16_t> current_;
    // Last, so it is gone (and calls back no more) before the queue it fills.
    std::unique_ptr<ResampleWorker> worker_;
};

}  // namespace platform::audio
