// SDL's events as the frame's input: a tap is one press (SDL's mouse copy of it is dropped),
// the lean keys and the stick make the "Horizontal" axis without undoing an autoplay's lean,
// Alt+Enter and F11 ask for fullscreen instead of pressing Return, the wheel and touch drags
// scroll, text arrives as typed, and a pad plugged in while the game runs is found and let go.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/engine/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/SdlInputBackend.h"

using namespace platform;
using platform::input::SdlInputBackend;
using platform::input::WindowEvents;

namespace {

class SdlInputBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        return e;
    }
    void Send(const SDL_Event& e) { backend.Handle(e, input, window); }
    // Through SDL's own queue, as a device would.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Frame() {
        input.BeginFrame();
        window = backend.Pump(input);
    }

    SdlInputBackend backend{nullptr};
    Input input;
    WindowEvents window;
};

TEST_F(SdlInputBackendTest, ATapIsOnePressNotAlsoAMouseClick) {
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    Send(Finger(SDL_FINGERUP, 0.5f, 0.25f));
    Send(Mouse(SDL_MOUSEBUTTONUP, 640, 180, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    for (const PointerEvent& p : input.PointerEvents()) {
        EXPECT_EQ(p.source, PointerSource::Touch);
        EXPECT_EQ(p.id, 7);
        EXPECT_FLOAT_EQ(p.position.x, 640.0f);  // a share of the window, in its pixels
        EXPECT_FLOAT_EQ(p.position.y, 180.0f);
    }
    EXPECT_EQ(input.PointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(input.PointerEvents()[1].phase, PointerPhase::Up);
    // A real mouse is a mouse.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0));
    ASSERT_EQ(input.PointerEvents().size(), 3u);
    EXPECT_EQ(input.PointerEvents()[2].source, PointerSource::Mouse);
}

struct LeanCase {
    const char* name;
    std::vector<SDL_Keycode> held;
    float axis;
};

class SdlInputLeans : public SdlInputBackendTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(SdlInputLeans, LeanKeysMakeTheHorizontalAxis) {
    for (SDL_Keycode k : GetParam().held) Push(KeyEvent(SDL_KEYDOWN, k));
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), GetParam().axis);
    for (SDL_Keycode k : GetParam().held) Push(KeyEvent(SDL_KEYUP, k));
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlInputLeans,
                         ::testing::Values(LeanCase{"LeftArrow", {SDLK_LEFT}, -1.0f},
                                           LeanCase{"RightArrow", {SDLK_RIGHT}, 1.0f}, LeanCase{"A", {SDLK_a}, -1.0f},
                                           LeanCase{"D", {SDLK_d}, 1.0f},
                                           LeanCase{"BothWaysCancel", {SDLK_LEFT, SDLK_d}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputBackendTest, UntouchedDevicesLeaveAnAutoplaysLeanAlone) {
    input.SetAxis("Horizontal", 1.0f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST_F(SdlInputBackendTest, AltEnterAndF11SwitchFullscreenWithoutPressingReturn) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(window.toggleFullscreen);
    EXPECT_FALSE(input.GetKeyDown(Key::Return));
    window = {};
    Send(KeyEvent(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(window.toggleFullscreen);
    window = {};
    Send(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(window.toggleFullscreen);
    EXPECT_TRUE(input.GetKeyDown(Key::Return));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));  // the phone's back key is Escape
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
}

TEST_F(SdlInputBackendTest, WheelAndTouchDragScrollTextArrivesAndTheWindowSpeaks) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Send(wheel);
    EXPECT_FLOAT_EQ(input.ScrollDelta().y, 80.0f);
    SDL_Event drag = Finger(SDL_FINGERMOTION, 0.5f, 0.5f);
    drag.tfinger.dy = -0.1f;  // 72 pixels up on a 720-pixel window: 72 points
    Send(drag);
    EXPECT_NEAR(input.ScrollDelta().y, 80.0f - 72.0f, 1e-3f);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é漢");
    Send(text);
    EXPECT_EQ(input.TextTyped(), "é漢");
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_TRUE(window.focusLost);
    // The close button and a stop signal reach the host apart: one may be asked about, the other not.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Send(close);
    EXPECT_TRUE(window.closeClicked);
    EXPECT_FALSE(window.quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(window.quit);
    input.BeginFrame();
    EXPECT_EQ(input.ScrollDelta(), glm::vec2(0.0f));
    EXPECT_TRUE(input.TextTyped().empty());
}

TEST_F(SdlInputBackendTest, APadPluggedInLeansWithItsStickAndIsLetGo) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame();
    ASSERT_EQ(backend.Pads(), 1);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.1f * 32767));
    SDL_JoystickUpdate();
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    SDL_JoystickUpdate();
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Return));  // A presses the focused button
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_EQ(backend.Pads(), 0);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
