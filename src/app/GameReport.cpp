/*
 * Turns a game's results into output. Figures and frame timings go as key-value pairs into a
 * JsonWriter that the caller has begun and will end, while the panel's text comes from the scene's
 * GameOver component. Nothing is kept between calls, so the answers reflect the moment of asking.
 */
#include "app/GameReport.h"

#include <cstdio>

#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "presentation/GameOver.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

void GameReport::WriteFigures(JsonWriter& w, const PlayerData& stats, int totalNote, bool saved) {
    w.Key("score");
    w.Integer(stats.Score());
    w.Key("totalHit");
    w.Integer(stats.TotalHit);
    w.Key("totalNote");
    w.Integer(totalNote);
    w.Key("rate");
    w.Number(stats.Rate());
    w.Key("highestStreak");
    w.Integer(stats.HigthestStreak);
    w.Key("highestComboScore");
    w.Integer(stats.HigthestComboScore);
    w.Key("newRecord");
    w.Bool(stats.IsNewRecord);
    w.Key("saved");
    w.Bool(saved);
}

// With no GameManager there is no failure to report, so this returns true.
bool GameReport::RecordSaved() { return !(GameManager::I() && GameManager::I()->recordSaveFailed); }

void GameReport::WriteFrameWork(JsonWriter& w, const platform::host::FrameStats& frames) {
    w.Key("frames");
    w.Integer(static_cast<int64_t>(frames.workMs.size()));
    w.Key("frameWorkP50Ms");
    w.Number(frames.Percentile(50.0));
    w.Key("frameWorkP99Ms");
    w.Number(frames.Percentile(99.0));
}

std::vector<std::string> GameReport::PanelLines(platform::Engine& engine) {
    platform::Object* object = engine.Find("GameOverPanel");
    GameOver* panel = object ? object->GetComponent<GameOver>() : nullptr;
    // A missing object or component gives an empty list, and PrintPanel then prints nothing.
    if (!panel) return {};
    // An already active panel is not shown a second time.
    if (!object->ActiveSelf()) panel->Show();
    return panel->Lines();
}

void GameReport::PrintPanel(platform::Engine& engine) {
    for (const std::string& line : PanelLines(engine)) std::printf("%s\n", line.c_str());
}

}  // namespace spectrail::app
