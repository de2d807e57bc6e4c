// File requests against real files: pictures decoded by the SDL backend on its workers, clips
// through the audio loaders, every failure with its network- or HTTP-style text, completion
// seen by an awaiting sequence at the coroutine step, and requests abandoned mid-flight.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "platform/net/FileLoader.h"
#include "platform/net/FileRequest.h"
#include "platform/net/RequestBackend.h"
#include "platform/net/Url.h"
#include "platform/net/sdl/SdlImageDecoder.h"

using namespace platform;
using platform::net::FileRequest;
using platform::net::RequestResult;
using platform::net::Url;

namespace {

// Runs FileRequest through a real engine whose clock the tests step by hand. Local turns a path
// into a file address, Load sends the request and runs frames until it is done, and the test then
// reads the result, the error text and the picture or clip. The fixture registers its backend as
// an engine service before each test; some tests swap in a backend that holds jobs, one that loads
// nothing, or none at all. Whatever is registered is held by plain pointer, so it has to be
// unregistered before it is destroyed.
std::string Image(const std::string& name) {
    return std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

// The loaders' own way to address a local path.
FileRequest Local(FileRequest request) {
    request.SetUrl(Url::LoopbackToFile(request.Url()));
    return request;
}

// Sends the request and waits the way a sequence does: one request per object, resumed at the
// coroutine step; `frame` records when.
struct Waiter : Behaviour {
    FileRequest* request = nullptr;
    // -1 means not reached yet; tests wait for resumedFrame to become 0 or more.
    int64_t sentFrame = -1;
    int64_t resumedFrame = -1;
    // Points to a flag outside the component, so a test can still read it after the waiter's
    // object has been destroyed.
    bool* resumedFlag = nullptr;
    // The coroutine keeps only a reference to the request, so the caller must leave the request
    // alive and in place until the wait ends or the coroutine is gone.
    Coroutine Await(FileRequest& r) {
        request = &r;
        sentFrame = GetEngine().GetTime().FrameCount();
        co_await r.Send();
        resumedFrame = GetEngine().GetTime().FrameCount();
        if (resumedFlag) *resumedFlag = true;
    }
};

class FileRequestTest : public ::testing::Test {
protected:
    FileRequestTest() {
        Log::SetEcho(false);
        Log::Clear();
        // Members are initialised before this body runs, so the engine and the backend both exist
        // here.
        engine.GetServices().Provide<net::RequestBackend>(backend.get());
    }
    // Members die in reverse order, the backend before the engine, so the service is cleared
    // first; otherwise the engine would shut down holding a pointer to a freed backend.
    ~FileRequestTest() override { engine.GetServices().Provide<net::RequestBackend>(nullptr); }

    void Frame() {
        // The clock steps before the frame, so each frame sees new time. Real time spent sleeping
        // between frames does not count towards engine time.
        clock->Step();
        engine.Frame();
    }
    // Frames until the condition holds, giving the workers real time; bounded so a lost
    // request fails the test instead of hanging it.
    template <class Pred>
    bool FramesUntil(Pred done) {
        // 5000 rounds with a sleep of at least 1 ms each give the workers five seconds or more.
        for (int i = 0; i < 5000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met during the very last frame still counts.
        return done();
    }
    // ASSERT_TRUE leaves only this helper, not the calling test. After a timeout the test goes on
    // with an unfinished request, and the failure is already recorded with its address.
    void Load(FileRequest& request) {
        request.Send();
        ASSERT_TRUE(FramesUntil([&] { return request.IsDone(); })) << request.Url();
    }

    // The engine's unique_ptr on the next line owns the clock; this pointer is for stepping it. It
    // must be declared before the engine, whose initialiser reads it.
    ManualClock* clock = new ManualClock(1.0 / 60.0);
    Engine engine{std::unique_ptr<Clock>(clock)};
    std::unique_ptr<net::RequestBackend> backend = net::RequestBackend::Open();
    audiotest::TempDir dir;
};

}  // namespace

// The tests that load real files depend on this: a backend that loads nothing would fail them all
// as unreachable.
TEST_F(FileRequestTest, ThePictureBackendIsTheLoadingOne) { EXPECT_STREQ(backend->Name(), "sdl"); }

TEST_F(FileRequestTest, PngDecodesToStraightRgbaRowsTopToBottom) {
    FileRequest request = Local(FileRequest::ForTexture(Image("red_over_blue.png")));
    Load(request);
    ASSERT_EQ(request.Result(), RequestResult::Success) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 200);
    std::string error;
    auto texture = request.GetTexture(error);
    ASSERT_NE(texture, nullptr) << error;
    ASSERT_EQ(texture->Width(), 4);
    ASSERT_EQ(texture->Height(), 4);
    const auto& px = texture->Rgba();
    // Checked with ASSERT because the fixed offsets below would run past a shorter buffer.
    ASSERT_EQ(px.size(), 4u * 4u * 4u);
    const std::vector<uint8_t> red{255, 0, 0, 255};
    const std::vector<uint8_t> blue{0, 0, 255, 255};
    // A row is 4 pixels of 4 bytes, so 16 bytes. Counting from zero, byte 28 starts pixel 3 of row
    // 1 and byte 32 starts pixel 0 of row 2. Flipped rows alone, or red and blue swapped alone,
    // would show the wrong colour here.
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), red);         // top left
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 28, px.begin() + 32), red);   // end of row 1
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 32, px.begin() + 36), blue);  // row 2 starts blue
    EXPECT_EQ(std::vector<uint8_t>(px.end() - 4, px.end()), blue);            // bottom right
    EXPECT_EQ(texture->Name(), "red_over_blue.png");
}

TEST_F(FileRequestTest, JpegDecodesToItsSizeAndColour) {
    FileRequest request = Local(FileRequest::ForTexture(Image("green.jpg")));
    Load(request);
    std::string error;
    auto texture = request.GetTexture(error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Width(), 16);
    EXPECT_EQ(texture->Height(), 16);
    const auto& px = texture->Rgba();
    // JPEG is lossy, so each colour may be off by up to 6. It stores no alpha, which must
    // therefore come out as exactly 255.
    EXPECT_NEAR(px[0], 0x20, 6);
    EXPECT_NEAR(px[1], 0xC0, 6);
    EXPECT_NEAR(px[2], 0x40, 6);
    EXPECT_EQ(px[3], 255);
}

TEST_F(FileRequestTest, PathWithSpacesHashAndNonAsciiLettersLoads) {
    const std::filesystem::path folder = std::filesystem::path(dir.File("Mes pochettes #1"));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Été à Zürich?.png").string();
    std::filesystem::copy_file(Image("red_over_blue.png"), path);
    FileRequest request = Local(FileRequest::ForTexture(path));
    // Left raw, "#" would start a fragment and "?" a query, and the path would end there. They
    // have to be escaped in the address and turned back before the file is opened, which the load
    // below proves.
    EXPECT_EQ(request.Url().find_first_of(" #?"), std::string::npos) << request.Url();
    Load(request);
    std::string error;
    EXPECT_NE(request.GetTexture(error), nullptr) << error;
}

namespace {

struct FailureCase {
    const char* name;
    // A fixture file name, or an address when it holds "://"; "" names a file that is not there.
    const char* target;
    // Chooses the kind of request: true asks for a picture, false for an audio clip.
    bool texture;
    RequestResult result;
    // 0 when no answer came at all, 404 when the path is not a readable file, 200 when the file
    // was found but its content could not be decoded.
    long code;
    // The start of the error text; the address must appear in it too.
    const char* text;
};

const FailureCase FAILURE_CASES[] = {
    {"MissingFile", "", true, RequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
    {"Folder", ".", true, RequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
    {"TextNamedPng", "not_an_image.png", true, RequestResult::DataProcessingError, 200, "Cannot decode the image"},
    {"TruncatedPng", "truncated.png", true, RequestResult::DataProcessingError, 200, "Cannot decode the image"},
    {"ChunkPastTheEnd", "chunk_past_end.png", true, RequestResult::DataProcessingError, 200, "Cannot decode the image"},
    {"PictureAsAudio", "red_over_blue.png", false, RequestResult::DataProcessingError, 200, "Cannot decode the audio"},
    {"LoopbackLeftAsWebAddress", "http://localhost/tmp/a.png", true, RequestResult::ConnectionError, 0,
     "Cannot connect to destination host"},
    {"OtherHost", "file://server/a.png", true, RequestResult::ConnectionError, 0, "Cannot resolve destination host"},
    {"UnknownScheme", "gopher://x/a.png", true, RequestResult::ConnectionError, 0, "Unsupported protocol"},
    {"BadEscape", "file:///a%zz.png", true, RequestResult::ConnectionError, 0, "Malformed URL"},
};

// Adds only the parameter interface, because TestWithParam would bring in a second Test base
// beside the fixture's.
class RequestFailureTest : public FileRequestTest, public ::testing::WithParamInterface<FailureCase> {};

}  // namespace

TEST_P(RequestFailureTest, EndsWithItsErrorTextNamingTheAddress) {
    const FailureCase& c = GetParam();
    const std::string target = c.target;
    // "" becomes a file that is never created, "." the temporary folder itself, and any other
    // plain name a fixture picture.
    std::string where;
    if (target.find("://") != std::string::npos) {
        where = target;
    } else if (target.empty()) {
        where = dir.File("gone.png");
    } else if (target == ".") {
        where = dir.File("");
    } else {
        where = Image(target);
    }
    // Full addresses skip Local, so they reach the loader exactly as the table spells them.
    FileRequest request =
        target.find("://") != std::string::npos
            ? FileRequest(c.texture ? FileRequest::ForTexture(where) : FileRequest::ForAudioClip(where))
            : Local(c.texture ? FileRequest::ForTexture(where) : FileRequest::ForAudioClip(where));
    Load(request);
    EXPECT_EQ(request.Result(), c.result);
    // The two flags cover one kind of failure each; a decoding failure sets neither, so callers
    // must look at Result or Error for it.
    EXPECT_EQ(request.IsNetworkError(), c.result == RequestResult::ConnectionError);
    EXPECT_EQ(request.IsHttpError(), c.result == RequestResult::ProtocolError);
    EXPECT_EQ(request.ResponseCode(), c.code);
    EXPECT_EQ(request.Error().find(c.text), 0u) << request.Error();
    EXPECT_NE(request.Error().find(request.Url()), std::string::npos) << request.Error();
    std::string error;
    if (c.texture) {
        EXPECT_EQ(request.GetTexture(error), nullptr);
    } else {
        EXPECT_EQ(request.GetAudioClip(error), nullptr);
    }
    // Asking a failed request for its content hands back the request's own error text.
    EXPECT_EQ(error, request.Error());
    // A failed request writes nothing itself: the caller's one line is the only one.
    EXPECT_TRUE(Log::Lines().empty());
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(FileRequest, RequestFailureTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileRequestTest, AudioClipFormatComesFromTheFile) {
    // The same tone as an MP3 and as a WAV named ".mp3": the bytes decide, not the name.
    const std::string wav = dir.File("really a wav.mp3");
    // Written at 22050 Hz, so the 44100 expected below can only come from resampling.
    audiotest::WriteBytes(wav, audiotest::Wav(audiotest::Sine(440.0, 0.5, 22050, 22050, 1), 1, 22050, 1, 16));
    for (const std::string& path : {audiotest::Fixture("tone_1khz.mp3"), wav}) {
        FileRequest request = Local(FileRequest::ForAudioClip(path));
        Load(request);
        std::string error;
        auto clip = request.GetAudioClip(error);
        ASSERT_NE(clip, nullptr) << path << ": " << error;
        EXPECT_EQ(clip->SampleRate(), 44100) << "resampled to the rate an engine without a mixer assumes";
        EXPECT_GT(clip->Length(), 0.9f);
        // The request succeeded, yet asking for the wrong kind gives null and a reason instead of
        // a converted result.
        EXPECT_EQ(request.GetTexture(error), nullptr);
        EXPECT_NE(error.find("audio clip, not a texture"), std::string::npos);
    }
}

// The worker only opens and measures a song past the mixer's streaming length: the request
// completes with a streamed clip of the exact whole-clip length, at the mixer's rate.
TEST_F(FileRequestTest, ASongPastTheMixersStreamingLengthCompletesAsAStreamedClip) {
    audio::Mixer mixer(48000, 2);
    engine.GetServices().Provide<audio::Mixer>(&mixer);
    const std::string song = audiotest::Fixture("tone_1khz_22k.mp3");  // 3 s
    // The reference is decoded whole at the mixer's rate, so its frame count can be compared
    // directly with the request's clip.
    auto whole = audio::AudioClip::LoadFile(song, 48000);
    ASSERT_NE(whole, nullptr);
    // The limits lie on either side of the 3 s song: past 2.5 s it streams, while under 3.5 s it
    // is loaded whole. The frame count must be the same both ways.
    for (const double streamAfter : {2.5, 3.5}) {
        mixer.SetStreamAfterSeconds(streamAfter);
        FileRequest request = Local(FileRequest::ForAudioClip(song));
        Load(request);
        std::string error;
        auto clip = request.GetAudioClip(error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Streams(), streamAfter < 3.0);
        EXPECT_EQ(clip->SampleRate(), 48000);
        EXPECT_EQ(clip->Frames(), whole->Frames());
    }
    // The mixer is local to this test and dies before the fixture's engine, so it must be
    // unregistered here.
    engine.GetServices().Provide<audio::Mixer>(nullptr);
}

TEST_F(FileRequestTest, AwaitingSequenceResumesAtTheCoroutineStepAfterCompletion) {
    auto& waiter = engine.CreateObject("waiter").AddComponent<Waiter>();
    Frame();
    FileRequest request = Local(FileRequest::ForTexture(Image("green.jpg")));
    waiter.StartCoroutine(waiter.Await(request));
    // Waits for the sequence rather than for IsDone, since the request can be done before the
    // coroutine step that resumes the waiter.
    ASSERT_TRUE(FramesUntil([&] { return waiter.resumedFrame >= 0; }));
    EXPECT_GT(waiter.resumedFrame, waiter.sentFrame) << "a wait never ends in the frame it began";
    EXPECT_TRUE(request.IsDone());
    std::string error;
    EXPECT_NE(request.GetTexture(error), nullptr) << error;
}

namespace {

// A loader that holds sent jobs until the test runs them, so an abort lands before the load
// ends on every machine. The loading itself is the real one.
struct HeldBackend : net::RequestBackend {
    // Jobs are shared, so one kept here stays valid whatever becomes of the request that sent it.
    std::vector<std::shared_ptr<net::RequestJob>> held;
    void Submit(std::shared_ptr<net::RequestJob> job) override { held.push_back(std::move(job)); }
    const char* Name() const override { return "held"; }
    // Loads on the calling thread and delivers each result as a worker would. Jobs stay in the
    // list afterwards, so a second call would finish them again.
    void FinishAll() {
        const net::SdlImageDecoder images;
        for (auto& job : held) job->Finish(net::FileLoader::Load(*job, images));
    }
};

}  // namespace

TEST_F(FileRequestTest, AbortedRequestStaysAbortedWhateverTheWorkerFinds) {
    HeldBackend held;
    engine.GetServices().Provide<net::RequestBackend>(&held);
    FileRequest request = Local(FileRequest::ForAudioClip(audiotest::Fixture("tone_1khz.mp3")));
    request.Send();
    request.Abort();
    // Abort ends the request at once; no frame has run since Send.
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Error().find("Request aborted"), 0u);
    ASSERT_EQ(held.held.size(), 1u);
    EXPECT_TRUE(held.held[0]->cancelled.load()) << "the worker is told, so it can skip the job";
    held.FinishAll();  // a worker that had already begun finishes with a good clip
    std::string error;
    // The late result must not replace the abort: the clip loaded, but the request still gives
    // none.
    EXPECT_EQ(request.GetAudioClip(error), nullptr);
    EXPECT_TRUE(request.IsNetworkError());
    // The held backend goes out of scope here, so the fixture's own is registered again first.
    engine.GetServices().Provide<net::RequestBackend>(backend.get());
}

TEST_F(FileRequestTest, AbortAfterCompletionKeepsTheResult) {
    FileRequest request = Local(FileRequest::ForTexture(Image("red_over_blue.png")));
    Load(request);
    // The request is already done, so aborting it changes neither the result nor the picture.
    request.Abort();
    EXPECT_EQ(request.Result(), RequestResult::Success);
    std::string error;
    EXPECT_NE(request.GetTexture(error), nullptr) << error;
}

TEST_F(FileRequestTest, RequesterDestroyedBeforeCompletionIsNeverResumed) {
    bool resumed = false;
    {
        auto& waiter = engine.CreateObject("row").AddComponent<Waiter>();
        waiter.resumedFlag = &resumed;
        // Kept on the heap so the test can choose the moment it is destroyed, while its load may
        // still be running.
        auto request =
            std::make_unique<FileRequest>(Local(FileRequest::ForAudioClip(audiotest::Fixture("tone_1khz.mp3"))));
        waiter.StartCoroutine(waiter.Await(*request));
        // The order matters: the coroutine refers to the request, so the object goes first, a
        // frame passes, and only then is the request freed.
        engine.Destroy(waiter.GetObject());
        Frame();
        request.reset();  // the row's request goes with the row
    }
    // Loading the same file again gives the workers time to get through the abandoned job. The ten
    // frames after it give a stray resume its chance to show.
    FileRequest after = Local(FileRequest::ForAudioClip(audiotest::Fixture("tone_1khz.mp3")));
    Load(after);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine.Coroutines().Count(), 0u);
}

TEST_F(FileRequestTest, BackendStoppingWithRequestsInFlightLeavesNothingRunning) {
    std::vector<FileRequest> requests;
    for (int i = 0; i < 32; ++i) {
        // Growing the vector moves requests that are already sent, so a request has to survive a
        // move while its job is in flight.
        requests.push_back(Local(FileRequest::ForAudioClip(audiotest::Fixture("tone_1khz.mp3"))));
        requests.back().Send();
    }
    // Unregistered before it is destroyed, so the engine never holds a dead backend.
    engine.GetServices().Provide<net::RequestBackend>(nullptr);
    backend.reset();  // joins the workers after their current job; queued jobs never run
    // Counts finished requests without running a frame, so a rising count could come only from a
    // worker.
    auto finished = [&] {
        int n = 0;
        for (auto& r : requests) n += r.IsDone() ? 1 : 0;
        return n;
    };
    const int atStop = finished();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(finished(), atStop) << "no worker went on loading after the stop";
    // Disposing also settles requests whose jobs never ran; the first one must report done either
    // way.
    for (auto& r : requests) r.Dispose();
    EXPECT_TRUE(requests.front().IsDone());
}

TEST_F(FileRequestTest, AddressIsSetBackBeforeSendingAndKeptAfter) {
    FileRequest request = FileRequest::ForTexture("/storage/art/cover.jpg");
    EXPECT_EQ(request.Url(), "http://localhost/storage/art/cover.jpg");
    request.SetUrl(Url::LoopbackToFile(request.Url()));
    EXPECT_EQ(request.Url(), "file:///storage/art/cover.jpg");
    request.Send();
    // Refused because the request is already sent: the address stays and one log line says so. The
    // picture need not exist, as only the address is checked.
    request.SetUrl("file:///elsewhere.png");
    EXPECT_EQ(request.Url(), "file:///storage/art/cover.jpg");
    EXPECT_EQ(Log::Count("address of a sent request"), 1);
}

namespace {

struct NoLoaderCase {
    const char* name;
    bool nullBackend;  // else no service at all
};

class NoLoaderTest : public FileRequestTest, public ::testing::WithParamInterface<NoLoaderCase> {};

}  // namespace

TEST_P(NoLoaderTest, EveryRequestFailsAsUnreachable) {
    // Open(false) gives a backend that loads nothing.
    auto none = net::RequestBackend::Open(false);
    // With a null backend or no service, the request must still complete with an error, or a
    // sequence awaiting it would hang.
    engine.GetServices().Provide<net::RequestBackend>(GetParam().nullBackend ? none.get() : nullptr);
    FileRequest request = Local(FileRequest::ForTexture(Image("red_over_blue.png")));
    Load(request);
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Error().find("Cannot connect to destination host"), 0u);
    // Puts the fixture's backend back before the local one is destroyed.
    engine.GetServices().Provide<net::RequestBackend>(backend.get());
}

INSTANTIATE_TEST_SUITE_P(FileRequest, NoLoaderTest,
                         ::testing::Values(NoLoaderCase{"NullBackend", true}, NoLoaderCase{"NoService", false}),
                         [](const auto& info) { return std::string(info.param.name); });
