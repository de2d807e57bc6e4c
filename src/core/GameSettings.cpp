/*
 * Holds the current difficulty and translates it into note speed, beat delay and pre-render delay.
 * Awake copies the configured starting choices into the live fields, SetDiff changes the
 * difficulty, and SetupLevel hands the matching pair to the generator. SetDiff does not touch the
 * generator itself, so SetupLevel must run afterwards for a new choice to reach it.
 */
#include "core/GameSettings.h"

#include <algorithm>

#include "core/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace spectrail {

platform::SingletonSlot<GameSettings> GameSettings::_i;

void GameSettings::Awake() {
    // A later scene's copy gives way, so the choices made earlier stay in force.
    if (!_i.Claim(*this)) return;
    GetEngine().DontDestroyOnLoad(GetObject());
    SortItemDescend = false;
    Difficulity = diff;
    SortItemType = sortItemType;
}

void GameSettings::SetDiff(int diffIndex) {
    // Out-of-range indexes land on the nearest difficulty: -1 gives 0 (BABY), 7 gives 4 (EXPERT).
    const int clamped = std::clamp(diffIndex, 0, 4);
    Difficulity = static_cast<Diff>(clamped);
}

glm::vec2 GameSettings::CurrentPair() const {
    switch (Difficulity) {
        case Diff::EASY:
            return easy;
        case Diff::MEDIUM:
            return medium;
        case Diff::HARD:
            return hard;
        case Diff::EXPERT:
            return expert;
        default:
            return baby;
    }
}

void GameSettings::SetupLevel() {
    LevelControl* generator = LevelControl::I();
    if (!generator) return;
    const glm::vec2 pair = CurrentPair();
    generator->SetNoteSpeed(pair.x);
    // Without a playback only the note speed is set; the beat delay is not kept for later.
    if (SongPlayback* song = generator->Playback()) song->SetBeatDelay(pair.y);
}

float GameSettings::GetPreRederSettings() const {
    switch (Difficulity) {
        case Diff::EASY:
            return easyPreRenderDelay;
        case Diff::MEDIUM:
            return mediumPreRenderDelay;
        case Diff::HARD:
            return hardPreRenderDelay;
        case Diff::EXPERT:
            return expertPreRenderDelay;
        default:
            return babyPreRenderDelay;
    }
}

const char* GameSettings::DiffName(Diff diff) {
    switch (diff) {
        case Diff::BABY:
            return "BABY";
        case Diff::EASY:
            return "EASY";
        case Diff::MEDIUM:
            return "MEDIUM";
        case Diff::HARD:
            return "HARD";
        case Diff::EXPERT:
            return "EXPERT";
    }
    // Reached only by a value outside the five named ones, such as a cast integer.
    return "";
}

}  // namespace spectrail
