#include "app/GameReport.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "presentation/GameOver.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

void GameReport::WriteFigures(JsonWriter& w, const PlayerData& stats, int totalNote) {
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
}

std::vector<std::string> GameReport::PanelLines(platform::Engine& engine) {
    platform::Object* object = engine.Find("GameOverPanel");
    GameOver* panel = object ? object->GetComponent<GameOver>() : nullptr;
    if (!panel) return {};
    if (!object->ActiveSelf()) panel->Show();
    return panel->Lines();
}

void GameReport::PrintPanel(platform::Engine& engine) {
    for (const std::string& line : PanelLines(engine)) std::printf("%s\n", line.c_str());
}

}  // namespace spectrail::app
