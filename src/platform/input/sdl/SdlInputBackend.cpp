/*
 * Empties SDL's event queue on each Pump and turns what it finds into the game's keys, pointer
 * events, scrolling and text, plus the window's own requests as flags. Handle sorts the events:
 * keyboard ones go on to HandleKey, and those it has no case for go to HandlePad. The open pads,
 * the stick's last position and the last axis value live on between calls, so UpdateAxis can
 * settle the "Horizontal" axis once the queue is empty. Pointer positions leave in drawing pixels
 * and scrolling in canvas points. Input must already hold the current screen size when Pump runs,
 * because finger positions are scaled by it.
 */
#include "platform/input/sdl/SdlInputBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/CanvasLayout.h"

namespace platform::input {

namespace {

// One notch of the wheel scrolls about a list row's worth.
constexpr float WHEEL_POINTS = 40.0f;

// Writes `out` only when it returns true, so a caller must not read the key after false.
bool KeyFor(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_p:
            out = Key::P;
            return true;
        case SDLK_r:
            out = Key::R;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Return;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_F11:
            out = Key::F11;
            return true;
        case SDLK_F12:
            out = Key::F12;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        default:
            return false;
    }
}

// Pads speak in keyboard keys, so a screen that listens for Return, Escape or the arrows works
// with a pad unchanged. As in KeyFor, `out` is untouched on false.
bool PadKeyFor(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            out = Key::Return;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            out = Key::Escape;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = Key::P;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y:
            out = Key::Space;
            return true;
        // The right shoulder is R on most pads: the keyboard's R, again.
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = Key::R;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlInputBackend::SdlInputBackend(SDL_Window* window) : window_(window) {
    // Touches come as fingers; SDL's mouse copies of them would press every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A failure here is only logged: keyboard, mouse and touch do not need this subsystem.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(std::string("No game controllers: ") + SDL_GetError());
    }
}

SdlInputBackend::~SdlInputBackend() {
    // The pads are closed while their subsystem is still up; once it quits, these handles are no
    // longer valid.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Drawing pixels per window unit, because SDL reports the mouse in window units: an 800 wide
// window with a 1600 pixel output gives 2. The widths alone decide, and the result serves both
// axes. Without a window, a renderer or a usable width it falls back to 1, which leaves positions
// as they came and avoids dividing by zero.
float SdlInputBackend::PixelScale() const {
    if (!window_) return 1.0f;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Renderer* r = SDL_GetRenderer(window_);
    if (!r || SDL_GetRendererOutputSize(r, &dw, &dh) != 0 || w <= 0) return 1.0f;
    return static_cast<float>(dw) / static_cast<float>(w);
}

// Every open pad gets the same level on both motors. Strength is held to 0 to 1 and negative time
// counts as 0: 0.5 for 0.25 seconds becomes level 32767 for 250 ms. The result is ignored, so a
// pad that cannot rumble is simply passed by.
void SdlInputBackend::Rumble(float strength, float seconds) {
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f);
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, level, level, ms);
}

void SdlInputBackend::HandleKey(const SDL_Event& event, Input& input, WindowEvents& window) {
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Keycode code = event.key.keysym.sym;
    // Only the first press toggles; the repeats of a held key would flip the window back and
    // forth.
    if (down && !event.key.repeat &&
        (code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)))) {
        window.toggleFullscreen = true;
        return;  // Alt+Enter is not also a press of Return
    }
    // Goes before the KeyFor check so that keys with no Key value are still heard by name. SDL
    // gives an empty name for a key it does not know, and that is skipped.
    if (const char* name = SDL_GetKeyName(code); name && *name) input.SetNamedKey(name, down);
    Key key;
    if (!KeyFor(code, key)) return;
    if (down && event.key.repeat && key == Key::Backspace) input.RepeatBackspace();
    input.SetKey(key, down);
}

void SdlInputBackend::HandlePad(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is an index into the present device list, good only for
            // opening it. The instance id asked for next stays with the pad while it is connected,
            // so pads_ is keyed by that.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) {
                    // SDL counts the opens of one pad: this close gives back the extra one and
                    // leaves the handle in pads_ open.
                    SDL_GameControllerClose(pad);
                } else {
                    pads_[id] = pad;
                    const char* name = SDL_GameControllerName(pad);
                    Log::Write(std::string("Game controller connected: ") + (name ? name : "unnamed"));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is the instance id, the key of pads_, not an index as in the added
            // event.
            if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pad pulled out mid-lean sends no motion back to the centre, so without this
                // the axis would stay leaning.
                stick_ = 0.0f;
                Log::Write("Game controller disconnected");
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // SDL's range is -32768 to 32767, so full left comes out just below -1 and the
                // clamp below trims it.
                const float v = static_cast<float>(event.caxis.value) / 32767.0f;
                stick_ = std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            // The prefix keeps a pad's "a" apart from a keyboard key's name.
            if (name && *name) input.SetNamedKey(std::string("Pad ") + name, down);
            Key key;
            if (PadKeyFor(event.cbutton.button, key)) input.SetKey(key, down);
            break;
        }
        default:
            break;
    }
}

void SdlInputBackend::Handle(const SDL_Event& event, Input& input, WindowEvents& window) {
    const float scale = PixelScale();
    switch (event.type) {
        case SDL_QUIT:
            window.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) window.focusLost = true;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) window.closeClicked = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event, input, window);
            break;
        case SDL_TEXTINPUT:
            input.AddText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch already arrives as finger events, so mouse events marked as coming from touch
            // are dropped here even if the hint did not stop them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            input.PushPointer(
                {event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, PointerSource::Mouse, 0,
                 glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * scale});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.PushPointer(
                {PointerPhase::Move, PointerSource::Mouse, 0,
                 glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * scale});
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            input.AddScroll(glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) *
                            WHEEL_POINTS);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Fingers come as fractions of the window, not window units, so the screen size scales
            // them instead of PixelScale: 0.25 across 1200 pixels is 300.
            const glm::vec2 screen = input.ScreenSize();
            const glm::vec2 at(event.tfinger.x * screen.x, event.tfinger.y * screen.y);
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            input.PushPointer({phase, PointerSource::Touch, static_cast<int64_t>(event.tfinger.fingerId), at});
            if (phase == PointerPhase::Move) {
                // Dragging the content down shows what is above it, as the wheel turned up does.
                const float ppp = ui::CanvasLayout(screen).PixelsPerPoint();
                // Pixels are divided down to points to match the wheel: a move of 0.01 on a 1200
                // pixel screen is 12 pixels, or 6 points at 2 pixels per point.
                input.AddScroll(glm::vec2(event.tfinger.dx * screen.x, event.tfinger.dy * screen.y) / ppp);
            }
            break;
        }
        default:
            HandlePad(event, input);
            break;
    }
}

void SdlInputBackend::UpdateAxis(Input& input) {
    // Keys first (the player's hand is on them), then the d-pad (arrows), then the stick.
    const float keys = static_cast<float>((input.GetKey(Key::Right) || input.GetKey(Key::D) ? 1 : 0) -
                                          (input.GetKey(Key::Left) || input.GetKey(Key::A) ? 1 : 0));
    // Opposite keys held together cancel to 0, and the stick then decides.
    const float axis = keys != 0.0f ? keys : stick_;
    // Only a change is passed on: an autoplay holding the axis between its leans is not
    // pulled back to the centre by devices nobody touches.
    if (axis != lastAxis_) input.SetAxis("Horizontal", axis);
    // Letting go of a stick at 0.6 passes on 0 once; after that nothing is sent until the devices'
    // value changes again.
    lastAxis_ = axis;
}

WindowEvents SdlInputBackend::Pump(Input& input) {
    // Starts with no flag raised, so each request is reported by one Pump only.
    WindowEvents window;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, input, window);
    // Runs after the loop, even when no event came, so it sees the keys and stick as the whole
    // queue left them.
    UpdateAxis(input);
    return window;
}

}  // namespace platform::input
