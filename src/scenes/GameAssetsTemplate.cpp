#include "scenes/GameAssetsTemplate.h"

#include <memory>

#include "core/GameAssets.h"
#include "platform/engine/Engine.h"
#include "scenes/CueSynthesizer.h"

namespace spectrail {

namespace {

// The cues, made once per run and shared by every holder made from the template. Unheard, each
// cue is a silent frame under the cue's own name, so the played-cue history and the random picks
// from the pools are those of a heard run, without synthesising sound nobody plays.
struct CueSet {
    CueSet(int rate, GameAssetsTemplate::Cues cues) {
        const CueSynthesizer s(rate, cues == GameAssetsTemplate::Cues::Unheard);
        ripple = s.Sweep("notes_ripple_up", 220.0f, 880.0f, 0.7f);
        goodNotes = {s.Pluck("good_note_1", 1046.5f, 0.12f), s.Pluck("good_note_2", 1174.7f, 0.12f)};
        badNotes = {s.Buzz("bad_note_1", 110.0f, 0.18f), s.Buzz("bad_note_2", 98.0f, 0.18f)};
        levelUps = {s.Arpeggio("boostlevelup_1", {523.3f, 659.3f, 784.0f}, 0.06f, 0.3f),
                    s.Arpeggio("boostlevelup_2", {587.3f, 740.0f, 880.0f}, 0.06f, 0.3f)};
        crowds = {s.Swell("crowd_1", 1.6f, 1), s.Swell("crowd_2", 1.8f, 2)};
        starAvailable = s.Chord("star_available", {784.0f, 987.8f, 1174.7f, 1568.0f}, 0.8f);
        starDeployed = s.Sweep("star_deployed", 300.0f, 1800.0f, 0.45f);
        starRelease = s.Sweep("star_release", 1800.0f, 300.0f, 0.45f);
        loseMultiplier = s.Sweep("ui_lose_multiplier", 660.0f, 165.0f, 0.5f);
        suddenDeath = s.Sweep("zub_sudden_death", 220.0f, 40.0f, 1.2f);
        newRecord = s.Arpeggio("NewRecord", {523.3f, 659.3f, 784.0f, 1046.5f}, 0.09f, 0.6f);
        comboFailed = s.Buzz("combo_failed", 82.4f, 0.4f);
        phase1 = s.Chord("combo_phase1", {523.3f, 659.3f}, 0.5f);
        phase2 = s.Chord("combo_phase2", {587.3f, 740.0f, 880.0f}, 0.55f);
        phase3 = s.Chord("combo_phase3", {659.3f, 830.6f, 987.8f, 1318.5f}, 0.6f);
        comboCompletes = {s.Arpeggio("combo_complete_1", {523.3f, 784.0f, 1046.5f, 1568.0f}, 0.07f, 0.7f),
                          s.Arpeggio("combo_complete_2", {587.3f, 880.0f, 1174.7f, 1760.0f}, 0.07f, 0.7f)};
        uiPlay = s.Pluck("ui_play", 880.0f, 0.15f, 0.5f);
    }

    // A new cue needs a field, a line in the constructor and a line here; without the last it
    // never reaches a holder. Being const, this can run for any number of holders.
    void Fill(GameAssets& a) const {
        a.notes_ripple_up = ripple;
        a.star_available = starAvailable;
        a.star_deployed = starDeployed;
        a.star_release = starRelease;
        a.ui_lose_multiplier = loseMultiplier;
        a.zub_sudden_death = suddenDeath;
        a.NewRecord = newRecord;
        a.combo_failed = comboFailed;
        a.combo_phase1 = phase1;
        a.combo_phase2 = phase2;
        a.combo_phase3 = phase3;
        a.ui_play = uiPlay;
        a.SetPools(goodNotes, badNotes, levelUps, crowds, comboCompletes);
    }

    GameAssets::Clip ripple, starAvailable, starDeployed, starRelease, loseMultiplier, suddenDeath, newRecord,
        comboFailed, phase1, phase2, phase3, uiPlay;
    GameAssets::Pool goodNotes, badNotes, levelUps, crowds, comboCompletes;
};

}  // namespace

void GameAssetsTemplate::Register(platform::Engine& engine, int sampleRate, Cues heard) {
    auto cues = std::make_shared<const CueSet>(sampleRate, heard);
    engine.GetResources().Register("GameAssets", [cues](platform::Engine& e) -> platform::Object& {
        platform::Object& object = e.CreateObject("GameAssets");
        // Filled before Awake would matter: the holder only registers itself there.
        auto& assets = object.AddComponent<GameAssets>();
        cues->Fill(assets);
        return object;
    });
}

}  // namespace spectrail
