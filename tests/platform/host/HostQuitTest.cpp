// How a windowed host ends: the window's close button goes to whoever guards it (the quit
// dialog asks first), while a real stop signal, which SDL turns into its quit event, ends the
// engine at once even with a guard in place. A real SDL window on the dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <cstdlib>

#include "platform/engine/CloseGuard.h"
#include "platform/host/Host.h"

namespace {

struct CountingGuard : platform::CloseGuard {
    int asked = 0;
    void OnCloseRequested() override { ++asked; }
};

class HostQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::host::HostOptions options;
        options.window.window = true;  // a real SDL window and its event queue; the manual clock
        host = std::make_unique<platform::host::Host>(options);
        if (host->GetRenderer().Name() == std::string("null")) GTEST_SKIP() << "no SDL window opened";
        host->GetEngine().GetServices().Provide<platform::CloseGuard>(&guard);
    }
    void TearDown() override {
        if (host) host->GetEngine().GetServices().Provide<platform::CloseGuard>(nullptr);
        host.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    CountingGuard guard;
    std::unique_ptr<platform::host::Host> host;
};

}  // namespace

TEST_F(HostQuitTest, TheCloseButtonAsksTheGuardAndAStopSignalQuitsPastIt) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
    host->Step();
    EXPECT_EQ(guard.asked, 1);
    EXPECT_FALSE(host->GetEngine().QuitRequested());

    // SDL's own handler must be the one in place, or the signal would end this test.
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL installed no stop-signal handler";
    raise(SIGTERM);
    host->Step();
    EXPECT_TRUE(host->GetEngine().QuitRequested());
    EXPECT_EQ(guard.asked, 1);  // nobody was asked: there is nobody to answer
}
