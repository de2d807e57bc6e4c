// Engine: owns the scene objects, the clock, time, random numbers, templates and timed
// sequences, and runs the frame: input, Start, Update, coroutines, tweens, systems,
// deferred destroys, scene load, render. Modules (audio, tweens, entity systems, renderer)
// plug into their place in the frame through hooks, so the engine knows none of them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/CoroutineScheduler.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"

namespace platform {

class Engine {
public:
    enum class Stage { Input, Tweens, Systems, LateSystems, Render };
    using SceneBuilder = std::function<void(Engine&)>;

    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine: the one context that static accessors of singletons reach.
    static Engine* Current();

    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Marks the object and its children; they go at the end of the frame.
    void Destroy(Object& object);
    void DontDestroyOnLoad(Object& object);

    void RegisterScene(int index, SceneBuilder build);
    // Loads at the end of this frame: every object not kept across loads is destroyed first.
    void LoadScene(int index);
    // Loads at once (start-up, tests).
    void LoadSceneNow(int index);
    int ActiveScene() const { return activeScene_; }
    // How many scenes have loaded so far; a scene loaded again (a retry) counts again.
    int SceneLoads() const { return sceneLoads_; }
    bool HasScene(int index) const { return scenes_.count(index) != 0; }

    Resources& GetResources() { return resources_; }
    Object* Instantiate(const std::string& templateName) { return resources_.Instantiate(*this, templateName); }

    Clock& GetClock() { return *clock_; }
    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    CoroutineScheduler& Coroutines() { return coroutines_; }
    Services& GetServices() { return services_; }
    Input& GetInput() { return input_; }

    int AddHook(Stage stage, std::function<void()> hook);
    void RemoveHook(int id);

    // One whole frame at the clock's current reading. A paused frame reads no clock and runs only
    // the Input and Render hooks (events are polled, the picture is drawn) and the Update of the
    // behaviours that update while paused (a control may resume); no other Start or Update, timed
    // sequence, tween or system runs, so nothing in the game moves.
    void Frame();
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
    Object* Find(const std::string& name) const;

private:
    friend class Object;
    struct Hook {
        int id;
        Stage stage;
        std::function<void()> run;
    };

    void RegisterBehaviour(Behaviour& behaviour);
    void RunHooks(Stage stage);
    void PausedFrame();
    void CompactHooks();
    void RunStarts();
    void RunUpdates();
    void RunPausedUpdates();
    void DestroyPending();
    void DestroyNow(std::vector<Object*> doomed);
    void MarkDestroyed(Object& object);
    void LoadPendingScene();

    std::unique_ptr<Clock> clock_;
    Time time_;
    Random random_;
    Resources resources_;
    CoroutineScheduler coroutines_;
    Services services_;
    Input input_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Ref<Behaviour>> behaviours_;
    std::map<int, SceneBuilder> scenes_;
    // A deque: adding a hook while one runs must not move the running one.
    std::deque<Hook> hooks_;
    int nextHookId_ = 1;
    int activeScene_ = -1;
    int sceneLoads_ = 0;
    int pendingScene_ = -1;
    bool destroyPending_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace platform
