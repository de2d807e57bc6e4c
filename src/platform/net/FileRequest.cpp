/*
 * Carries a request from its making to its result on the main thread, around a state that the
 * handle shares with the waits it gives out. Send copies the address and the mixer's rates into a
 * job and submits it; the worker publishes into that job, and the first look afterwards moves the
 * outcome into the state. Nothing is pushed to the main thread: IsDone, Result, the getters and
 * the wait poll for it. Abort, Dispose, destruction and assignment settle an unfinished request on
 * the spot, so a wait still held elsewhere ends as well.
 */
#include "platform/net/FileRequest.h"

#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/FileLoader.h"
#include "platform/net/RequestBackend.h"
#include "platform/net/Url.h"
#include "platform/net/null/NullRequestBackend.h"

namespace platform::net {

// The main thread's side of a request. `job` is shared with the worker; `outcome` here is
// the main thread's copy, filled once the worker has published or the request was aborted.
struct FileRequest::State {
    RequestJob::Kind kind = RequestJob::Kind::Texture;
    std::string url;
    bool sent = false;
    bool done = false;
    RequestOutcome outcome;
    std::shared_ptr<RequestJob> job;

    // The acquire load pairs with the release store in RequestJob::Finish, so the outcome is fully
    // written before it is moved out here.
    void Poll() {
        if (done || !job || !job->finished.load(std::memory_order_acquire)) return;
        outcome = std::move(job->outcome);
        job.reset();
        done = true;
    }
    // Polls first so that a result already published wins over the abort. Otherwise the job is
    // flagged and released, and its outcome is not read, since the worker may still be writing it;
    // the state gets an outcome of its own with response code 0.
    void Abort() {
        Poll();
        if (done) return;
        if (job) job->cancelled.store(true, std::memory_order_release);
        job.reset();
        outcome = RequestOutcome{};
        outcome.result = RequestResult::ConnectionError;
        outcome.error = std::string(FileLoader::ABORTED) + " (" + url + ")";
        done = true;
    }
};

namespace {

RequestBackend& BackendOf(Engine* engine) {
    if (engine) {
        if (auto* backend = engine->GetServices().Get<RequestBackend>()) return *backend;
    }
    // An engine without the service behaves as one that cannot load: the caller's failure
    // path runs, and nothing crashes.
    static NullRequestBackend none;
    return none;
}

audio::Mixer* MixerOf(Engine* engine) { return engine ? engine->GetServices().Get<audio::Mixer>() : nullptr; }

const std::string& NoText() {
    static const std::string empty;
    return empty;
}

}  // namespace

FileRequest FileRequest::Make(bool texture, std::string_view urlOrPath) {
    auto state = std::make_shared<State>();
    state->kind = texture ? RequestJob::Kind::Texture : RequestJob::Kind::AudioClip;
    state->url = Url::Absolute(urlOrPath);
    return FileRequest(std::move(state));
}

FileRequest FileRequest::ForTexture(std::string_view urlOrPath) { return Make(true, urlOrPath); }

FileRequest FileRequest::ForAudioClip(std::string_view urlOrPath) { return Make(false, urlOrPath); }

FileRequest& FileRequest::operator=(FileRequest&& other) noexcept {
    if (this != &other) {
        // The request being replaced is settled first, or a wait on it would run on with no handle
        // left to abort it.
        Dispose();
        state_ = std::move(other.state_);
    }
    return *this;
}

FileRequest::~FileRequest() { Dispose(); }

const std::string& FileRequest::Url() const { return state_ ? state_->url : NoText(); }

void FileRequest::SetUrl(std::string url) {
    if (!state_) return;
    if (state_->sent) {
        Log::Write("File request: the address of a sent request stays " + state_->url);
        return;
    }
    state_->url = std::move(url);
}

WaitUntil FileRequest::Send() {
    if (!state_) return WaitUntil{};
    // An aborted request stays aborted: sending it later loads nothing.
    if (!state_->sent && !state_->done) {
        state_->sent = true;
        Engine* engine = Engine::Current();
        auto job = std::make_shared<RequestJob>();
        job->kind = state_->kind;
        job->url = state_->url;
        // Without a mixer the job keeps its default rates. The fields are set before Submit,
        // because a worker may read the job from then on.
        if (audio::Mixer* mixer = MixerOf(engine)) {
            job->sampleRate = mixer->ClipRate();
            job->heardRate = mixer->SampleRate();
            job->streamAfterSeconds = mixer->StreamAfterSeconds();
        }
        // The state keeps one reference for polling and the other moves to the backend, so an
        // abort here cannot free a job still in use there.
        state_->job = job;
        BackendOf(engine).Submit(std::move(job));
    }
    // The wait holds the state, not this handle, so the handle may move while it is awaited.
    return WaitUntil{[state = state_] {
        state->Poll();
        return state->done;
    }};
}

// Needs a state: callers test state_ first, as it is null after a move or Dispose.
FileRequest::State& FileRequest::Polled() {
    state_->Poll();
    return *state_;
}

// A request without a state counts as done, so a loop waiting on IsDone ends; Result then gives
// ConnectionError.
bool FileRequest::IsDone() { return !state_ || Polled().done; }

RequestResult FileRequest::Result() {
    if (!state_) return RequestResult::ConnectionError;
    return Polled().done ? state_->outcome.result : RequestResult::InProgress;
}

long FileRequest::ResponseCode() { return state_ && Polled().done ? state_->outcome.responseCode : 0; }

const std::string& FileRequest::Error() { return state_ && Polled().done ? state_->outcome.error : NoText(); }

std::shared_ptr<const ui::Texture> FileRequest::GetTexture(std::string& error) {
    if (!state_ || !Polled().done) {
        error = "the request has not completed";
        return nullptr;
    }
    if (state_->kind != RequestJob::Kind::Texture) {
        error = "the request was made for an audio clip, not a texture";
        return nullptr;
    }
    // error is written only on failure; on success the caller's text is left as it was.
    if (!state_->outcome.texture) error = state_->outcome.error;
    return state_->outcome.texture;
}

std::shared_ptr<audio::AudioClip> FileRequest::GetAudioClip(std::string& error) {
    if (!state_ || !Polled().done) {
        error = "the request has not completed";
        return nullptr;
    }
    if (state_->kind != RequestJob::Kind::AudioClip) {
        error = "the request was made for a texture, not an audio clip";
        return nullptr;
    }
    if (!state_->outcome.clip) error = state_->outcome.error;
    return state_->outcome.clip;
}

void FileRequest::Abort() {
    if (state_) state_->Abort();
}

void FileRequest::Dispose() {
    if (!state_) return;
    state_->Abort();
    state_.reset();
}

}  // namespace platform::net
