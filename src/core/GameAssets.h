// GameAssets: the app-wide holder that carries the chosen song from the song list into the
// game and owns the sound cues. Made on first use from its stored template and kept across
// scene loads.
#pragma once

#include <memory>
#include <vector>

#include "core/CuePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class MusicData;

class GameAssets : public platform::Behaviour {
public:
    using Clip = std::shared_ptr<platform::audio::AudioClip>;
    using Pool = std::vector<Clip>;

    Clip Music;
    std::shared_ptr<spectrail::MusicData> MusicData;
    Clip notes_ripple_up;
    Clip star_available;
    Clip star_deployed;
    Clip star_release;
    Clip ui_lose_multiplier;
    Clip zub_sudden_death;
    Clip NewRecord;
    Clip combo_failed;
    Clip combo_phase1;
    Clip combo_phase2;
    Clip combo_phase3;
    Clip ui_play;

    static GameAssets* I() { return _i.Get() ? _i.Get() : Make(); }
    void Awake() override;

    // Each read picks one clip of its pool at random; an empty pool gives no clip.
    Clip good_note() const { return Pick(good_note_Array); }
    Clip bad_note() const { return Pick(bad_note_Array); }
    Clip boostlevelup() const { return Pick(boostlevelup_array); }
    Clip Crowd() const { return Pick(crowd_array); }
    Clip Combo_Complete() const { return Pick(combo_complete_array); }

    // The cues played so far (bounded), for the headless front end and tests.
    void RecordCue(std::string_view clip, float volume);
    const std::vector<CuePlayer::Played>& CueHistory() const { return cueHistory_; }
    void ClearCueHistory() { cueHistory_.clear(); }

    // The stored template fills the pools.
    void SetPools(Pool goodNotes, Pool badNotes, Pool boostLevelUps, Pool crowds, Pool comboCompletes);

private:
    Clip Pick(const Pool& pool) const;

    Pool good_note_Array;
    Pool bad_note_Array;
    Pool boostlevelup_array;
    Pool crowd_array;
    Pool combo_complete_array;
    std::vector<CuePlayer::Played> cueHistory_;
    // The holder made from its template in the running engine, or none when no engine runs.
    static GameAssets* Make();

    static platform::SingletonSlot<GameAssets> _i;
};

}  // namespace spectrail
