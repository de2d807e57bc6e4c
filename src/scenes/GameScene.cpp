#include "scenes/GameScene.h"

#include <memory>
#include <string>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "input/PlayerInputHandler.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/Mixer.h"
#include "platform/ecs/WorldBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Vibration.h"
#include "presentation/ComboControl.h"
#include "presentation/ComboPool.h"
#include "presentation/GameOver.h"
#include "presentation/NoteFeedback.h"
#include "presentation/NoteTrack.h"
#include "presentation/PauseOverlay.h"
#include "presentation/PlayerVisual.h"
#include "presentation/SongCoverLoader.h"
#include "presentation/TextPool.h"
#include "scenes/GameLook.h"
#include "scenes/SceneIndex.h"
#include "scenes/Tuning.h"
#include "scoring/BoosterBar.h"
#include "scoring/NoteScore.h"
#include "scoring/PlayerData.h"
#include "simulation/LifeTimeCheckSystem.h"
#include "simulation/MoveForwardSystem.h"
#include "simulation/NoteCheckSystem.h"
#include "simulation/NoteComboSystem.h"
#include "simulation/RotationSystem.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;

// Makes an object whose component gets its scene values before it wakes, as a scene's
// stored values are in place before its objects are created.
template <class T, class Configure>
T& Place(Engine& engine, const std::string& name, Configure configure) {
    Object& object = engine.CreateObject(name);
    object.SetActive(false);
    T& component = object.AddComponent<T>();
    configure(component);
    object.SetActive(true);
    return component;
}

void BuildWorld(Engine& engine) {
    auto& holder = engine.CreateObject("EntityWorld").AddComponent<platform::ecs::WorldBehaviour>();
    platform::ecs::World& world = holder.GetWorld();
    // Movement and spin run as jobs; the main-thread passes that follow wait for them.
    world.CreateSystem<MoveForwardSystem>();
    world.CreateSystem<RotationSystem>();
    world.CreateSystem<NoteComboSystem>();  // declares itself before the judging
    world.CreateSystem<NoteCheckSystem>();
    world.CreateSystem<LifeTimeCheckSystem>();
}

std::vector<Object*> BuildNoteTemplates(Engine& engine) {
    // Template objects stay inactive: they only lend their look and pose to the notes.
    Object& root = engine.CreateObject("NoteTemplates");
    root.SetActive(false);
    const char* names[] = {"NoteRight", "NoteCenter", "NoteLeft", "ComboNoteRight", "ComboNoteCenter", "ComboNoteLeft"};
    std::vector<Object*> templates;
    for (const char* n : names) templates.push_back(&engine.CreateObject(n, &root));
    GameLook::Notes(engine, templates);
    return templates;
}

JAudio& BuildAnalyser(Engine& engine) {
    auto* mixer = engine.GetServices().Get<platform::audio::Mixer>();
    Object& object = engine.CreateObject("JAudio");
    auto render = mixer->CreateSource();
    // The analysed copy plays at full volume for its spectrum, on a bus nobody hears.
    render->SetBus(platform::audio::Bus::Silent);
    object.AddComponent<platform::audio::AudioSourceComponent>(render);
    JAudio& analyser = object.AddComponent<JAudio>();
    analyser.playerAudioSource =
        &engine.CreateObject("PlayerAudio").AddComponent<platform::audio::AudioSourceComponent>(mixer->CreateSource());
    return analyser;
}

DifficultyTuning CurrentTuning() {
    GameSettings* settings = GameSettings::Instance();
    const int index = settings ? static_cast<int>(settings->Difficulity) : 0;
    return Tuning::Difficulties()[static_cast<size_t>(index >= 0 && index < 5 ? index : 0)];
}

// A sound reaches the player's ears the device's output latency after the mixer plays it,
// and the player's calibration says how much later than that they hear it; the note is judged
// that much later too. The generator's own delay stays as the base.
// The Classic style keeps the generator's own delay as its base, so that its charts stay as
// they always were; the Tuned style places each onset where its sound begins and takes out only
// what the analysis adds.
float NoteDelay(Engine& engine, float generatorDelay, ChartStyle style) {
    auto* mixer = engine.GetServices().Get<platform::audio::Mixer>();
    const double latency = mixer ? mixer->OutputLatency() : 0.0;
    GameSettings* settings = GameSettings::Instance();
    const double offset = settings ? settings->Player().AudioOffsetMs() / 1000.0 : 0.0;
    const double base = style == ChartStyle::Classic ? generatorDelay : -Tuning::Tuned().analysisLag;
    return static_cast<float>(base + latency + offset);
}

// The calibration's visual offset: how long after a flash is drawn the player taps on it
// (positive: they see the screen late).
float VisualOffsetSeconds() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? settings->Player().VisualOffsetMs() / 1000.0f : 0.0f;
}

ChartStyle CurrentStyle() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? settings->Player().Style() : PlayerSettings::DEFAULT_STYLE;
}

void BuildGenerator(Engine& engine, JAudio& analyser) {
    const GeneratorTuning& g = Tuning::Generator();
    const DifficultyTuning d = CurrentTuning();
    std::vector<Object*> templates = BuildNoteTemplates(engine);
    Place<LevelGenerater>(engine, "LevelGenerater", [&](LevelGenerater& gen) {
        gen.jAudio = &analyser;
        gen.noteTemplates = templates;
        gen.tuning.useBuffer = g.useBuffer;
        gen.tuning.peakMultipy = g.peakMultipy;
        gen.tuning.harmonicRange = g.harmonicRange;
        gen.tuning.midRange = g.midRange;
        gen.tuning.bassRange = g.bassRange;
        gen.tuning.minNoteSpacing = d.noteSpacing;
        const ChartStyle style = CurrentStyle();
        gen.tuning.noteDelay = NoteDelay(engine, gen.tuning.noteDelay, style);
        if (style == ChartStyle::Tuned)
            gen.UseTunedRule(std::make_unique<TunedNoteRule>(d.tunedRate, d.tunedFloor, d.tunedSpacing));
        // A note spawns noteOffset beyond pre-render x speed and is judged noteDelay after
        // the pre-render delay; an offset of noteDelay x speed makes it cross the player's
        // plane (z = 0) exactly when it is judged. A player who sees the screen late sees
        // each note where it was that long ago, so it is drawn that much further along: to
        // their eyes it then crosses the plane when it is judged.
        gen.tuning.noteOffset = (gen.tuning.noteDelay - VisualOffsetSeconds()) * d.noteSpeed;
    });
}

template <class T>
T& Label(Engine& engine, Object& parent, const char* name, glm::vec3 position) {
    Object& object = engine.CreateObject(name, &parent);
    object.GetTransform().localPosition = position;
    return object.AddComponent<T>();
}

// The score display: labels and bars on the screen's canvas, and the two pop-up pools above
// the track.
void BuildScoreDisplay(Engine& engine) {
    Object& canvas = engine.CreateObject("HUD");
    canvas.AddComponent<platform::ui::Canvas>();
    auto& pool = Place<TextPool>(engine, "StreakPopups", [](TextPool& p) {
        // Messages drop in from above the track and settle just over the player.
        p.startPoint = glm::vec3(0.0f, 6.0f, 8.0f);
    });
    pool.GetTransform().localPosition = glm::vec3(0.0f, 2.2f, 4.0f);
    auto& combo = Place<ComboPool>(engine, "ComboPopups", [](ComboPool& p) {
        p.startScale = 0.6f;  // the running combo score swells a little with every hit
        p.fxScale = 1.0f;
        p.fxTime = 0.15f;
        p.fxStayTime = 0.3f;
    });
    combo.GetTransform().localPosition = glm::vec3(0.0f, 3.0f, 5.0f);
    auto& display = Place<NoteScore>(engine, "NoteScore", [&](NoteScore& score) {
        score.textPool = &pool;
        score.comboPool = &combo;
        score.scoreText = &Label<platform::ui::Text>(engine, canvas, "ScoreText", {0.5f, 0.05f, 0.0f});
        score.comboText = &Label<platform::ui::Text>(engine, canvas, "StreakText", {0.5f, 0.15f, 0.0f});
        score.starText = &Label<platform::ui::Text>(engine, canvas, "PercentText", {0.9f, 0.05f, 0.0f});
        score.timerText = &Label<platform::ui::Text>(engine, canvas, "TimerText", {0.1f, 0.05f, 0.0f});
        score.songProgressBar = &Label<platform::ui::Slider>(engine, canvas, "SongProgress", {0.5f, 0.0f, 0.0f});
        score.starProgressBar = &Label<platform::ui::Slider>(engine, canvas, "HitProgress", {0.5f, 0.02f, 0.0f});
    });
    GameLook::Hud(engine, display);
}

platform::ui::Color Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The booster: a bar beside the track whose depth is its fill, a particle glow and a label in
// the phase's colour. The colours climb from cool to hot with the multiplier.
BoosterBar& BuildBooster(Engine& engine) {
    auto& bar = Place<BoosterBar>(engine, "BoosterBar", [&](BoosterBar& booster) {
        // Twenty hits fill the bar, and a fill step is short enough to keep up with the densest
        // chart; a full bar spent on a combo lasts eight seconds, long enough to be worth it.
        booster.boostAmount = 5.0f;
        booster.addBoosterTimeLength = 0.2f;
        booster.comboBoosterTimeLength = 8.0f;
        Object& self = booster.GetObject();
        Object& bar = engine.CreateObject("BoosterFill", &self);
        bar.GetTransform().localPosition = glm::vec3(-3.2f, 0.0f, 2.0f);
        bar.GetTransform().localScale = glm::vec3(0.3f, 0.3f, 0.0f);
        booster.boosterBar = &bar;
        Object& glow = engine.CreateObject("BoosterGlow", &self);
        auto& particles = glow.AddComponent<platform::ui::ParticleEffect>();
        particles.SetLooping(true);  // the phase's colour is always on show
        booster.boosterParticle = &particles;
        Object& label = engine.CreateObject("BoosterLabel", &self);
        label.GetTransform().localPosition = glm::vec3(-3.2f, 0.8f, 2.0f);
        booster.boostTextDisplay = &label.AddComponent<platform::ui::Text3D>();
        self.AddComponent<platform::ui::Vibration>();
        const platform::ui::Color phases[] = {Rgb(0.6f, 0.8f, 1.0f), Rgb(0.3f, 1.0f, 0.6f), Rgb(1.0f, 0.9f, 0.2f),
                                              Rgb(1.0f, 0.5f, 0.1f), Rgb(1.0f, 0.2f, 0.6f)};
        platform::ui::Gradient* gradients[] = {&booster.phaseTWO, &booster.phaseTHREE, &booster.phaseFORE,
                                               &booster.phaseEIGHT, &booster.phaseMAX};
        platform::ui::Color* texts[] = {&booster.phaseTextTWO, &booster.phaseTextTHREE, &booster.phaseTextFORE,
                                        &booster.phaseTextEIGHT, &booster.phaseTextMAX};
        for (int i = 0; i < 5; ++i) {
            const platform::ui::Color fade{phases[i].r, phases[i].g, phases[i].b, 0.0f};
            *gradients[i] = platform::ui::Gradient{{0.0f, phases[i]}, {1.0f, fade}};
            *texts[i] = phases[i];
        }
    });
    GameLook::Booster(engine, bar);
    return bar;
}

// The result panel: inactive until the game ends, with a badge that pulses for a new record.
GameOver& BuildResultPanel(Engine& engine, bool touch) {
    Object& panel = engine.CreateObject("GameOverPanel");
    panel.AddComponent<platform::ui::Canvas>();
    GameLook::ResultBackdrop(engine, panel);
    auto& result = panel.AddComponent<GameOver>();
    const char* names[] = {"SongText", "ScoreText", "AccuracyText", "StreakText", "ComboText", "HitsText"};
    platform::Ref<platform::ui::Text>* slots[] = {&result.songText,   &result.scoreText, &result.accuracyText,
                                                  &result.streakText, &result.comboText, &result.hitsText};
    for (int i = 0; i < 6; ++i) {
        *slots[i] =
            &Label<platform::ui::Text>(engine, panel, names[i], {0.5f, 0.25f + 0.1f * static_cast<float>(i), 0.0f});
    }
    Object& badge = engine.CreateObject("NewRecordBadge", &panel);
    badge.AddComponent<platform::ui::Text>().SetText("New Record!");
    result.newRecord = &badge;
    result.newRecordScale = 1.25f;  // a visible pulse: the badge rests at 1
    result.newRecordTimeLength = 0.6f;
    // The shake curve returns to its start on every leg, which ping-ponged reads as a jitter;
    // a sine swell reads as a pulse.
    result.newRecordType = platform::tween::Ease::EaseInOutSine;
    result.adDelay = 2.5f;  // the score, the hits and the badge read before anything covers them
    GameLook::ResultPanel(engine, result, touch);
    panel.SetActive(false);
    return result;
}

// The song's cover in the top left corner, under the time, where it names the song without
// covering the track; hidden until the picture has loaded.
void BuildCoverPanel(Engine& engine) {
    Place<SongCoverLoader>(engine, "SongCoverLoader", [&](SongCoverLoader& loader) {
        // The canvas sits below the loader: hiding the panel must not stop the loading sequence.
        Object& panel = engine.CreateObject("CoverCanvas", &loader.GetObject());
        loader.canvas = &panel.AddComponent<platform::ui::Canvas>();
        Object& picture = engine.CreateObject("Cover", &panel);
        picture.GetTransform().localPosition = glm::vec3(0.1f, 0.3f, 0.0f);
        auto& image = picture.AddComponent<platform::ui::Image>();
        image.SetSize({180.0f, 180.0f});  // large enough to recognise, small beside the track
        loader.cover = &image;
        loader.fadeTime = 2.0f;  // the Part's default: a calm fade while the track rises
    });
}

// The track the notes run on, waiting below its resting height until the game starts.
void BuildTrack(Engine& engine) {
    Place<NoteTrack>(engine, "NoteTrack", [&](NoteTrack& track) {
        track.trackTransform = &engine.CreateObject("Track", &track.GetObject());
        GameLook::Track(engine, *track.trackTransform, LevelGenerater::I() ? LevelGenerater::I()->NoteSpace() : 1.5f);
        // The shake curve ends each leg where it began; a sine dip goes down and comes back.
        track.shakeLeanType = platform::tween::Ease::EaseInOutSine;
    });
}

// A hit burst in a lane's colour at that lane's place, switched off until its first hit (which
// switches it on, and so starts it).
ObjectTemplate HitEffect(platform::ui::Color color, float x) {
    return [color, x](Engine& engine, Object& parent) -> Object& {
        Object& copy = engine.CreateObject("HitEffect", &parent);
        copy.GetTransform().localPosition = glm::vec3(x, 0.0f, 0.0f);
        auto& fx = copy.AddComponent<platform::ui::ParticleEffect>();
        fx.SetDuration(0.4f);
        fx.SetColorOverLifetime(platform::ui::Gradient{{0.0f, color}, {1.0f, {color.r, color.g, color.b, 0.0f}}});
        copy.SetActive(false);
        return copy;
    };
}

// The marks every judged note leaves on its lane, and the news of a long streak broken.
void BuildNoteFeedback(Engine& engine) {
    auto& lost = Place<TextPool>(engine, "StreakLostPopups", [](TextPool& p) {
        // Drops in low and close, where the eye is when the note went by.
        p.startPoint = glm::vec3(0.0f, 4.0f, 6.0f);
        p.fxStayTime = 0.8f;
    });
    lost.GetTransform().localPosition = glm::vec3(0.0f, 1.6f, 3.0f);
    Place<NoteFeedback>(engine, "NoteFeedback", [&](NoteFeedback& feedback) {
        feedback.hitMarkPf = &GameLook::HitMark;
        feedback.missMarkPf = &GameLook::MissMark;
        // Enough for the densest chart: a lane's mark lasts 0.8 s.
        feedback.marksPerLane = 4;
        // Long enough that the last note's mark is still in sight when the next one comes (half
        // a second apart on a busy chart): a hit and a miss can be told apart side by side.
        feedback.hitTime = 0.8f;
        feedback.missTime = 0.8f;
        feedback.streakLostPool = &lost;
        // Ten hits in a row is a run a player notices losing.
        feedback.streakLostMin = 10;
    });
}

// The player's marker with its body (which hops), the pooled hit effects per lane, the
// new-record pop-up, the finish and combo buttons (hidden together at the end) and the result
// panel the finish opens.
void BuildPlayer(Engine& engine, GameOver& panel, BoosterBar& booster, PauseOverlay& pause, bool touch) {
    auto& records = Place<TextPool>(engine, "NewRecordPopups", [](TextPool& p) {
        p.startPoint = glm::vec3(0.0f, 8.0f, 10.0f);  // the news comes in from high above the track
        p.fxStayTime = 1.0f;                          // and stays long enough to be read
    });
    records.GetTransform().localPosition = glm::vec3(0.0f, 3.5f, 6.0f);
    Object& finish = engine.CreateObject("FinishButton");
    GameLook::FinishButton(engine, finish, pause, touch);
    auto& combo = finish.AddComponent<ComboControl>();
    combo.booster = &booster;
    GameLook::ComboButton(engine, finish, combo, touch);
    Place<PlayerVisual>(engine, "Player", [&](PlayerVisual& player) {
        Object& self = player.GetObject();
        Object& body = engine.CreateObject("Body", &self);
        body.GetTransform().localPosition = glm::vec3(0.0f, 0.5f, 0.0f);  // standing on the track
        player.bodyTransform = &body;
        GameLook::Player(engine, self, body);
        // The bursts stay where the note was hit, not with the player, who may already be leaving.
        player.fxTransform = &engine.CreateObject("HitEffects");
        const float space = LevelGenerater::I() ? LevelGenerater::I()->NoteSpace() : 1.5f;
        player.yellowFXPf = HitEffect(GameLook::LaneColor(0), space);
        player.redFXPf = HitEffect(GameLook::LaneColor(1), 0.0f);
        player.blueFXPf = HitEffect(GameLook::LaneColor(2), -space);
        player.textPoolNewRecord = &records;
        player.finishButton = &finish;
        player.GameOver = &panel;
    });
}

}  // namespace

void GameScene::Build(Engine& engine) {
    BuildWorld(engine);
    GameLook::Stage(engine);
    JAudio& analyser = BuildAnalyser(engine);
    BuildGenerator(engine, analyser);
    auto& input = Place<PlayerInputHandler>(engine, "PlayerInputHandler", [](PlayerInputHandler& h) {
        // A phone always plays by touch; a desktop with a touch screen when the player asks.
        const GameSettings* settings = GameSettings::Instance();
        h.testMobileControl = settings && settings->Player().TouchControls();
    });
    GameLook::SideControls(engine, input);
    engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    BuildScoreDisplay(engine);
    BoosterBar& booster = BuildBooster(engine);
    BuildTrack(engine);
    BuildCoverPanel(engine);
    BuildNoteFeedback(engine);
    PauseOverlay& pause = GameLook::PauseOverlay(engine, input.inputMobile);
    BuildPlayer(engine, BuildResultPanel(engine, input.inputMobile), booster, pause, input.inputMobile);
    Place<GameManager>(engine, "GameManager", [](GameManager& gm) {
        gm.mainMenuIndex = MENU_SCENE;   // quitting returns to the song list
        gm.gameSceneIndex = GAME_SCENE;  // a retry builds this scene afresh
        gm.gameStartDelay = 2.0f;        // time to settle in before the track rises
    });
}

}  // namespace spectrail
