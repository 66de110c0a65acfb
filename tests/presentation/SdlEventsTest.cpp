/*
 * Sends hand-made SDL events through the real event queue into SdlRenderer::PumpEvents and checks
 * what reaches Application: the pause state and the screen size. A listener on pauseChanged() also
 * notes every raise in order, so repeats that should stay silent are noticed. State carries over
 * from one event to the next within a test, so the sequence matters.
 */
#include "engine/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "testkit/Harness.h"

namespace engine::test {
namespace {

// Everything but the type and the kind of window event stays zero, including the two data fields
// that would carry a new size.
SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class SdlEventsTest : public ::testing::Test {
  protected:
    // The queue is emptied before the renderer exists, so events left from earlier do not reach
    // its first pump. The listener comes last and notes only changes made after the setup.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        renderer_ = SdlRenderer::CreateOffscreen(64, 64);
        ASSERT_NE(renderer_, nullptr);
        token_ = Application::pauseChanged().Add([this](bool p) { raised_.push_back(p); });
    }
    // The listener captures this and has to be removed before the fixture is destroyed. SDL counts
    // subsystem starts, so this quit balances the one in SetUp.
    void TearDown() override {
        Application::pauseChanged().Remove(token_);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Pushes one event through the driver's pump; the pause state after it.
    bool Feed(const SDL_Event& event) {
        // SDL_PushEvent takes a non-const pointer, so it gets a copy. It returns 1 when the event
        // was queued, 0 when a filter dropped it and a negative value on error.
        SDL_Event copy = event;
        EXPECT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        EXPECT_TRUE(renderer_->PumpEvents());
        return Application::isPaused();
    }

    // Declared first, so it is built before the renderer and destroyed after it.
    testkit::Harness harness_;
    std::shared_ptr<SdlRenderer> renderer_;
    std::vector<bool> raised_;
    EventToken token_;
};

// One continuous sequence, not separate cases: each row starts from the state the previous row
// left. Focus events change nothing in either direction. Of the 15 events 10 change the state; the
// three focus events and the two that repeat a background or foreground change raise nothing.
TEST_F(SdlEventsTest, OutOfSightPausesAndBackInSightResumes) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool paused;
    };
    const Case cases[] = {
        {"focus lost alone", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {"focus gained while minimised", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), true},
        {"shown", WindowEvent(SDL_WINDOWEVENT_SHOWN), false},
        {"minimised again", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {"restored to maximised", WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), false},
        {"will enter background", AppEvent(SDL_APP_WILLENTERBACKGROUND), true},
        {"did enter background", AppEvent(SDL_APP_DIDENTERBACKGROUND), true},
        {"will enter foreground", AppEvent(SDL_APP_WILLENTERFOREGROUND), false},
        {"did enter foreground", AppEvent(SDL_APP_DIDENTERFOREGROUND), false},
        {"background with focus gained", AppEvent(SDL_APP_DIDENTERBACKGROUND), true},
        {"focus gained in background", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true},
        {"foreground at last", AppEvent(SDL_APP_DIDENTERFOREGROUND), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Feed(c.event), c.paused) << c.name;
    // One raise per change of state, none for the repeats.
    EXPECT_EQ(raised_,
              (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
}

TEST_F(SdlEventsTest, ResizeStillReachesTheScreenSize) {
    // Differs from the renderer's 64 x 64, so the check passes only if the event is handled. The
    // event itself carries a size of zero, so the 64 has to come from the renderer.
    Application::SetScreenSize(10, 10);
    Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(Application::screenWidth(), 64);
    EXPECT_EQ(Application::screenHeight(), 64);
    EXPECT_FALSE(Application::isPaused());
}

}  // namespace
}  // namespace engine::test
