/*
 * Keeps the player's choices in two layers: fields read from and written to the settings file, and
 * one-run overrides that the getters prefer when set. Load starts from the defaults and replaces
 * only what the file gives in usable form. The setters change their field, then call Save, which
 * copies the fields into file_ before writing it. Held and Pressed answer from the bindings, whose
 * names go straight to the platform's input.
 */
#include "core/PlayerSettings.h"

#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"

namespace spectrail {

namespace {
// These are the keys in players' files: rename one and the value stored under the old name reads
// as missing, so its default comes back.
constexpr const char* AUDIO_OFFSET = "audioOffsetMs";
constexpr const char* VISUAL_OFFSET = "visualOffsetMs";
constexpr const char* MUSIC_VOLUME = "musicVolume";
constexpr const char* EFFECTS_VOLUME = "effectsVolume";
constexpr const char* FULLSCREEN = "fullscreen";
constexpr const char* CHART_STYLE = "chartStyle";
constexpr const char* MUSIC_FOLDERS = "musicFolders";
constexpr const char* TOUCH_CONTROLS = "touchControls";
constexpr const char* TIPS_SEEN = "tipsSeen";
// Far beyond any list of tips; a number the file can hold exactly.
constexpr float MAX_TIPS_SEEN = 1.0e6f;

// std::clamp would let a NaN through, so anything not finite becomes full volume first; -0.2 gives
// 0.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
}  // namespace

// Not finite means no offset, even for an infinity, which is not taken to the edge of the range;
// 650 gives 500.
float PlayerSettings::ClampOffset(float ms) {
    return std::isfinite(ms) ? std::clamp(ms, -MAX_OFFSET_MS, MAX_OFFSET_MS) : 0.0f;
}

// The name is joined on without a separator, so the folder's path has to end in one.
void PlayerSettings::LoadFromDataFolder() {
    const std::string& folder = platform::storage::DataFolder::Path();
    if (!folder.empty()) Load(folder + FILE_NAME);
}

// A missing key is quiet, one that holds no number is logged, and a number outside low to high is
// clamped without a word: a musicVolume of 1.7 reads as 1.
float PlayerSettings::ReadNumber(const char* key, float fallback, float low, float high) const {
    if (!file_.Has(key)) return fallback;
    const std::optional<double> v = file_.Number(key);
    if (!v || !std::isfinite(*v)) {
        platform::Log::Write(std::string("The setting ") + key + " is not a number: using the default");
        return fallback;
    }
    return std::clamp(static_cast<float>(*v), low, high);
}

bool PlayerSettings::ReadBool(const char* key, bool fallback) const {
    // The test is for whether there is a value, not for the value itself, so a stored false is
    // returned as false and not replaced by the fallback.
    if (std::optional<bool> v = file_.Bool(key)) return *v;
    if (file_.Has(key))
        platform::Log::Write(std::string("The setting ") + key + " is not true or false: using the default");
    return fallback;
}

// The reset also drops the overrides, so those have to be set after loading. It empties
// musicFolders_ too, which ReadMusicFolders only appends to; without it a second Load would list
// the folders twice.
void PlayerSettings::Load(const std::string& path) {
    *this = PlayerSettings{};
    file_.Load(path);
    audioOffsetMs_ = ReadNumber(AUDIO_OFFSET, 0.0f, -MAX_OFFSET_MS, MAX_OFFSET_MS);
    visualOffsetMs_ = ReadNumber(VISUAL_OFFSET, 0.0f, -MAX_OFFSET_MS, MAX_OFFSET_MS);
    musicVolume_ = ReadNumber(MUSIC_VOLUME, 1.0f, 0.0f, 1.0f);
    effectsVolume_ = ReadNumber(EFFECTS_VOLUME, 1.0f, 0.0f, 1.0f);
    fullscreen_ = ReadBool(FULLSCREEN, false);
    touchControls_ = ReadBool(TOUCH_CONTROLS, false);
    // The clamp comes before the cast, so the number always fits an int; a fraction is cut off,
    // 3.7 giving 3.
    tipsSeen_ = static_cast<int>(ReadNumber(TIPS_SEEN, 0.0f, 0.0f, MAX_TIPS_SEEN));
    // In both logged cases, and when the key is missing, style_ keeps the default that the reset
    // gave it.
    if (std::optional<std::string> s = file_.Text(CHART_STYLE)) {
        if (std::optional<ChartStyle> style = ParseChartStyle(*s)) {
            style_ = *style;
        } else {
            platform::Log::Write("Unknown chart style '" + *s + "' in the settings: using the default");
        }
    } else if (file_.Has(CHART_STYLE)) {
        platform::Log::Write("The setting chartStyle is not a word: using the default");
    }
    ReadMusicFolders();
    ReadBindings();
}

namespace {
// The file's names of each action's key and button: "keyLeanLeft", "padLeanLeft", ...
const char* const BINDING_NAMES[] = {"LeanLeft", "LeanRight", "Combo", "Pause"};
}  // namespace

PlayerSettings::Binding PlayerSettings::DefaultBinding(Action action) {
    switch (action) {
        case Action::LeanLeft:
            return {"Left", "Pad dpleft"};
        case Action::LeanRight:
            return {"Right", "Pad dpright"};
        case Action::Combo:
            return {"Space", "Pad x"};
        case Action::Pause:
            return {"P", "Pad start"};
    }
    // Only a value outside the enum gets here; it has neither key nor button.
    return {};
}

bool PlayerSettings::Held(const platform::Input& input, Action action) const {
    const Binding& b = Bound(action);
    return input.GetNamedKey(b.key) || input.GetNamedKey(b.pad);
}

bool PlayerSettings::Pressed(const platform::Input& input, Action action) const {
    const Binding& b = Bound(action);
    return input.GetNamedKeyDown(b.key) || input.GetNamedKeyDown(b.pad);
}

const char* PlayerSettings::ActionName(Action action) {
    switch (action) {
        case Action::LeanLeft:
            return "Lean left";
        case Action::LeanRight:
            return "Lean right";
        case Action::Combo:
            return "Combo";
        case Action::Pause:
            return "Pause";
    }
    return "";
}

// The index is at once the Action's value, the place in bindings_ and the place in BINDING_NAMES,
// so the names must stay in the enum's order. With i = 2 the keys read are "keyCombo" and
// "padCombo". A key that is missing or refused leaves the default binding.
void PlayerSettings::ReadBindings() {
    for (int i = 0; i < ACTIONS; ++i) {
        for (const bool pad : {false, true}) {
            const std::string key = std::string(pad ? "pad" : "key") + BINDING_NAMES[i];
            if (!file_.Has(key)) continue;
            const std::optional<std::string> name = file_.Text(key);
            // A name is short (empty: the action has none); anything else is not one the game wrote.
            if (!name || name->size() > 64) {
                platform::Log::Write("The setting " + key + " is not a key's name: using the default");
                continue;
            }
            (pad ? bindings_[i].pad : bindings_[i].key) = *name;
        }
    }
}

// Only bindings the player changed are written, so a file of an older game stays as it was.
void PlayerSettings::StoreBindings() {
    for (int i = 0; i < ACTIONS; ++i) {
        const Binding fallback = DefaultBinding(static_cast<Action>(i));
        const std::string name = BINDING_NAMES[i];
        // The Has test matters when the player goes back to a default: with "J" stored for Combo
        // and "Space" chosen again, the binding equals its default, yet it must be written or "J"
        // would return at the next start.
        if (bindings_[i].key != fallback.key || file_.Has("key" + name)) file_.SetText("key" + name, bindings_[i].key);
        if (bindings_[i].pad != fallback.pad || file_.Has("pad" + name)) file_.SetText("pad" + name, bindings_[i].pad);
    }
}

// The new binding goes in first, so that taken() sees it when a displaced action looks for a
// replacement. If Combo has "J" and Pause is given "J", Combo goes back to "Space"; if LeanLeft is
// given "Right", LeanRight's own default is the name just taken, so it ends with none. Empty names
// never clash: several actions may have no key.
void PlayerSettings::SetBinding(Action action, const Binding& binding) {
    const int at = static_cast<int>(action);
    bindings_[at] = binding;
    // Whether another action than `except` holds the name.
    auto taken = [this](const std::string& name, bool pad, int except) {
        for (int i = 0; i < ACTIONS; ++i) {
            if (i != except && (pad ? bindings_[i].pad : bindings_[i].key) == name) return true;
        }
        return false;
    };
    for (int i = 0; i < ACTIONS; ++i) {
        if (i == at) continue;
        const Binding fallback = DefaultBinding(static_cast<Action>(i));
        // Back to its default, or to none when that is taken too.
        if (!binding.key.empty() && bindings_[i].key == binding.key) {
            bindings_[i].key = taken(fallback.key, false, i) ? "" : fallback.key;
        }
        // Keys and buttons are settled apart: losing the button leaves the action's key as it is.
        if (!binding.pad.empty() && bindings_[i].pad == binding.pad) {
            bindings_[i].pad = taken(fallback.pad, true, i) ? "" : fallback.pad;
        }
    }
    Save();
}

// The lines "/a", "music" and "/b" give the two folders "/a" and "/b" and one log line; empty
// lines are passed over quietly.
void PlayerSettings::ReadMusicFolders() {
    const std::optional<std::string> text = file_.Text(MUSIC_FOLDERS);
    if (!text) {
        if (file_.Has(MUSIC_FOLDERS))
            platform::Log::Write("The setting musicFolders is not text: no extra music folders");
        return;
    }
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // A relative folder would move with the working folder the game was started from.
        if (line.front() != '/') {
            platform::Log::Write("The music folder '" + line + "' in the settings is not an absolute path: left out");
            continue;
        }
        musicFolders_.push_back(line);
    }
}

// Takes the fields and not the getters, since AudioOffsetMs(), Style() and TouchControls() would
// hand a one-run override to the file.
void PlayerSettings::Store() {
    file_.SetNumber(AUDIO_OFFSET, audioOffsetMs_);
    file_.SetNumber(VISUAL_OFFSET, visualOffsetMs_);
    file_.SetNumber(MUSIC_VOLUME, musicVolume_);
    file_.SetNumber(EFFECTS_VOLUME, effectsVolume_);
    file_.SetBool(FULLSCREEN, fullscreen_);
    file_.SetBool(TOUCH_CONTROLS, touchControls_);
    file_.SetNumber(TIPS_SEEN, tipsSeen_);
    file_.SetText(CHART_STYLE, ChartStyleName(style_));
    StoreBindings();
}

// The setters ignore the result: after a failed write the new value still holds for this run.
bool PlayerSettings::Save() {
    Store();
    return file_.Save();
}

void PlayerSettings::SetAudioOffsetMs(float ms) {
    audioOffsetMs_ = ClampOffset(ms);
    audioOffsetOverride_.reset();  // a calibrated offset is what this run plays with from now on
    Save();
}

void PlayerSettings::SetVisualOffsetMs(float ms) {
    visualOffsetMs_ = ClampOffset(ms);
    Save();
}

void PlayerSettings::SetMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
    Save();
}

void PlayerSettings::SetEffectsVolume(float volume) {
    effectsVolume_ = Clamp01(volume);
    Save();
}

// The same limit as in Load, so a stored count reads back unchanged.
void PlayerSettings::SetTipsSeen(int count) {
    tipsSeen_ = std::clamp(count, 0, static_cast<int>(MAX_TIPS_SEEN));
    Save();
}

void PlayerSettings::SetTouchControls(bool touch) {
    touchControls_ = touch;
    touchOverride_.reset();  // the player's own choice holds from now on
    Save();
}

void PlayerSettings::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    Save();
}

// Without the reset, Style() would go on giving the override instead of this choice.
void PlayerSettings::SetChartStyle(ChartStyle style) {
    style_ = style;
    styleOverride_.reset();
    Save();
}

// An index of -3 gives Classic and 7 gives Tuned.
void PlayerSettings::SetChartStyleIndex(int index) {
    SetChartStyle(std::clamp(index, 0, 1) == 0 ? ChartStyle::Classic : ChartStyle::Tuned);
}

}  // namespace spectrail
