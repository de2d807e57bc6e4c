/*
 * Runs the frame and controls when objects die. Frame passes through hooks, behaviours and
 * coroutines in a fixed order; Destroy and LoadScene only leave a request that its end carries
 * out, so an object is not freed under the code that asks for it. Lists that can grow during a
 * pass are walked by index up to their starting count, and hooks removed meanwhile stay blanked
 * until CompactHooks. Engines nest: the newest is current until its destructor restores the one
 * before.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(gCurrent) { gCurrent = this; }

Engine::~Engine() {
    std::vector<Object*> all;
    for (auto& o : objects_) all.push_back(o.get());
    // Runs while gCurrent still points here, so OnDestroy handlers can reach this engine through
    // Current.
    DestroyNow(all);
    gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

Object& Engine::CreateObject(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    if (parent) o.GetTransform().SetParent(&parent->GetTransform());
    return o;
}

void Engine::Destroy(Object& object) {
    MarkDestroyed(object);
    destroyPending_ = true;
}

void Engine::MarkDestroyed(Object& object) {
    object.destroyRequested_ = true;
    for (Transform* child : object.GetTransform().Children()) MarkDestroyed(child->GetObject());
}

void Engine::DontDestroyOnLoad(Object& object) {
    // Only whole trees are kept, as children follow their root.
    Object* root = &object;
    while (root->Parent()) root = root->Parent();
    root->persistent_ = true;
}

void Engine::RegisterScene(int index, SceneBuilder build) { scenes_[index] = std::move(build); }

// The last request in a frame wins: 2 then 3 loads only 3, and a negative index leaves none
// pending.
void Engine::LoadScene(int index) { pendingScene_ = index; }

void Engine::LoadSceneNow(int index) {
    auto it = scenes_.find(index);
    // An unknown index returns before anything is destroyed, so the current scene stays.
    if (it == scenes_.end()) {
        Log::Write("No scene with index " + std::to_string(index));
        return;
    }
    std::vector<Object*> doomed;
    for (auto& o : objects_) {
        Object* root = o.get();
        while (root->Parent()) root = root->Parent();
        if (!root->persistent_) doomed.push_back(o.get());
    }
    DestroyNow(doomed);
    activeScene_ = index;
    ++sceneLoads_;
    it->second(*this);
}

int Engine::AddHook(Stage stage, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, stage, std::move(hook)});
    // Ids start at 1 and count up, so 0 can stand for no hook.
    return nextHookId_++;
}

void Engine::RemoveHook(int id) {
    // Blanked, not erased: a hook may remove itself or another while hooks run.
    for (auto& h : hooks_) {
        if (h.id == id) h.run = nullptr;
    }
}

void Engine::RunHooks(Stage stage) {
    // By index over the hooks there were when the stage began: a hook may add hooks (they
    // wait for the next frame) without the list being copied every frame.
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].stage == stage && hooks_[i].run) hooks_[i].run();
    }
}

void Engine::CompactHooks() {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.run; }), hooks_.end());
}

void Engine::Frame() {
    if (paused_) {
        PausedFrame();
        return;
    }
    time_.BeginFrame(clock_->Now());
    input_.BeginFrame();
    RunHooks(Stage::Input);
    RunStarts();
    RunUpdates();
    coroutines_.Tick(time_.GameTime(), time_.RealtimeSinceStartupDouble(), time_.FrameCount());
    RunHooks(Stage::Tweens);
    RunHooks(Stage::Systems);
    RunHooks(Stage::LateSystems);
    // Destroys and the scene load come before Render, so its hooks see the new scene without the
    // objects destroyed in this frame.
    DestroyPending();
    LoadPendingScene();
    RunHooks(Stage::Render);
    CompactHooks();
}

// Destroy and LoadScene requests made in a paused frame stay pending until the first unpaused one,
// as neither is carried out here.
void Engine::PausedFrame() {
    input_.BeginFrame();
    RunHooks(Stage::Input);
    RunPausedUpdates();
    RunHooks(Stage::Render);
    CompactHooks();
}

void Engine::RegisterBehaviour(Behaviour& behaviour) { behaviours_.emplace_back(&behaviour); }

void Engine::RunStarts() {
    // Behaviours registered by a Start lie past this count; they stay unstarted, so RunUpdates
    // skips them too until the next frame.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || b->started_ || !b->awoken_ || b->GetObject().IsDestroyed() || !b->IsActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
}

void Engine::RunUpdates() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || !b->started_ || b->GetObject().IsDestroyed() || !b->IsActiveAndEnabled()) continue;
        b->Update();
    }
    // Dead references are dropped only after the loop, when no index into the list is in use.
    behaviours_.erase(
        std::remove_if(behaviours_.begin(), behaviours_.end(), [](const Ref<Behaviour>& r) { return !r; }),
        behaviours_.end());
}

void Engine::RunPausedUpdates() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || !b->updatesWhilePaused_ || !b->started_ || b->GetObject().IsDestroyed() || !b->IsActiveAndEnabled())
            continue;
        b->Update();
    }
}

void Engine::DestroyPending() {
    if (!destroyPending_) return;
    destroyPending_ = false;
    std::vector<Object*> doomed;
    for (auto& o : objects_) {
        if (o->destroyRequested_) doomed.push_back(o.get());
    }
    DestroyNow(doomed);
}

void Engine::DestroyNow(std::vector<Object*> doomed) {
    // All handlers run before the objects are freed below, so an OnDestroy can still reach other
    // doomed objects.
    for (Object* o : doomed) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
        }
    }
    // Objects made by OnDestroy handlers stay; only flagged ones go.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& o) { return o->destroyRequested_; }),
                   objects_.end());
}

void Engine::LoadPendingScene() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    // Cleared before the load, so a LoadScene call made by the scene's builder is kept for the
    // next frame.
    pendingScene_ = -1;
    LoadSceneNow(index);
}

Object* Engine::Find(const std::string& name) const {
    for (const auto& o : objects_) {
        // Names may repeat; the earliest-created match that is not destroyed wins.
        if (o->Name() == name && !o->IsDestroyed()) return o.get();
    }
    return nullptr;
}

}  // namespace platform
