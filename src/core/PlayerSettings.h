// PlayerSettings: what the player sets once and expects to find again at the next start: the
// audio and visual offsets from the calibration, the music and effects volumes, the window
// mode, the chart style and the touch controls. Kept in settings.json in the data folder
// (platform SettingsFile); a value out of its range is brought into it, a missing or mistyped
// one gives its default. One-run overrides (the command line's --offset-ms, --style, --touch)
// are never saved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ChartStyle.h"
#include "platform/storage/SettingsFile.h"

namespace spectrail {}  // namespace spectrail
namespace platform {
class Input;
}
namespace spectrail {

class PlayerSettings {
public:
    static constexpr const char* FILE_NAME = "settings.json";
    // A calibration further off than this is a mistake, not a sound card.
    static constexpr float MAX_OFFSET_MS = 500.0f;
    static constexpr ChartStyle DEFAULT_STYLE = ChartStyle::Tuned;

    // Reads settings.json from the data folder; with no data folder the defaults stay.
    void LoadFromDataFolder();
    void Load(const std::string& path);
    // Writes the stored values (never the overrides). False when the write failed (logged).
    bool Save();

    // How much later than the sound the player hears it (positive: the notes come later).
    float AudioOffsetMs() const { return audioOffsetOverride_.value_or(audioOffsetMs_); }
    // How much later than its moment the player sees a picture.
    float VisualOffsetMs() const { return visualOffsetMs_; }
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }
    bool Fullscreen() const { return fullscreen_; }
    ChartStyle Style() const { return styleOverride_.value_or(style_); }
    // The game's on-screen side controls instead of the keys, on a desktop with a touch screen
    // (the options panel's "Touch play"; a phone always has them).
    bool TouchControls() const { return touchOverride_.value_or(touchControls_); }
    // Folders the player keeps music in besides the desktop's music folder: the text
    // "musicFolders", one absolute path a line (edited by hand; the game only reads it).
    const std::vector<std::string>& MusicFolders() const { return musicFolders_; }
    // How far the player has come through the game's tips: the next one they have not seen.
    int TipsSeen() const { return tipsSeen_; }

    // Each setter stores the value (clamped) and saves the file at once: the player's choice
    // survives even an app that is killed right after.
    void SetAudioOffsetMs(float ms);
    void SetVisualOffsetMs(float ms);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetFullscreen(bool fullscreen);
    void SetChartStyle(ChartStyle style);
    // The chart style by its place in the picker's list (0 Classic, 1 Tuned; clamped).
    void SetChartStyleIndex(int index);
    void SetTouchControls(bool touch);
    void SetTipsSeen(int count);

    // The game's actions the player can give keys of their own: one keyboard key and one pad
    // button each, by the names the system gives them ("J", "Pad a"; see platform::Input's
    // named keys). The arrows, A/D, Space, P and the pad's d-pad, X/Y and Start always work too.
    enum class Action { LeanLeft, LeanRight, Combo, Pause };
    static constexpr int ACTIONS = 4;
    struct Binding {
        std::string key, pad;
        bool operator==(const Binding&) const = default;
    };
    static Binding DefaultBinding(Action action);
    // "Lean left", "Lean right", "Combo", "Pause": what the options panel calls them.
    static const char* ActionName(Action action);
    const Binding& Bound(Action action) const { return bindings_[static_cast<int>(action)]; }
    // Stores and saves at once. A key already bound to another action leaves it (that action
    // gets its default back), so one key never does two things.
    void SetBinding(Action action, const Binding& binding);
    // Whether the action's own key or button is held, or went down this frame.
    bool Held(const platform::Input& input, Action action) const;
    bool Pressed(const platform::Input& input, Action action) const;

    // For this run only.
    void OverrideAudioOffsetMs(float ms) { audioOffsetOverride_ = ClampOffset(ms); }
    void OverrideChartStyle(ChartStyle style) { styleOverride_ = style; }
    void OverrideTouchControls(bool touch) { touchOverride_ = touch; }

private:
    static float ClampOffset(float ms);
    float ReadNumber(const char* key, float fallback, float low, float high) const;
    bool ReadBool(const char* key, bool fallback) const;
    void Store();
    void ReadMusicFolders();

    platform::storage::SettingsFile file_;
    float audioOffsetMs_ = 0.0f;
    float visualOffsetMs_ = 0.0f;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool fullscreen_ = false;
    ChartStyle style_ = DEFAULT_STYLE;
    bool touchControls_ = false;
    int tipsSeen_ = 0;
    std::vector<std::string> musicFolders_;
    Binding bindings_[ACTIONS] = {DefaultBinding(Action::LeanLeft), DefaultBinding(Action::LeanRight),
                                  DefaultBinding(Action::Combo), DefaultBinding(Action::Pause)};
    void ReadBindings();
    void StoreBindings();
    std::optional<float> audioOffsetOverride_;
    std::optional<ChartStyle> styleOverride_;
    std::optional<bool> touchOverride_;
};

}  // namespace spectrail
