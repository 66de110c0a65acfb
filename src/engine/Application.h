#pragma once
// The application: the frame loop and its stages, pause and quit, frame rate and screen size.
//
// Frame order: input sampling, main-thread queue, fixed steps (FixedUpdate, then routines waiting
// for the fixed update), Start of new behaviours, Update, timers, routines, tweens, animations,
// late destruction and scene loads, render.
#include <functional>
#include <string>

#include "engine/Event.h"

namespace engine {

enum class FrameStage { Input, Tweens, Animations, Render };

class Application {
  public:
    // Runs one frame of `unscaledDelta` seconds; with the virtual clock on it first advances the
    // clock by that much.
    static void Step(double unscaledDelta);
    // Runs frames on the real clock until Quit (or maxFrames when positive), pacing to the
    // target frame rate; then raises the quit hooks. Returns the number of frames run.
    static int Run(int maxFrames = 0);

    // Stage callbacks, run in registration order within their stage.
    static EventToken AddStage(FrameStage stage, std::function<void()> fn);
    static void RemoveStage(FrameStage stage, EventToken token);

    // Raises OnApplicationPause(paused) on every behaviour whose object is active, when the
    // state changes.
    static void SetPaused(bool paused);
    static bool isPaused();
    static bool isFocused() { return !isPaused(); }
    static Event<bool>& pauseChanged();

    // Asks the loop to end after this frame; Run raises OnApplicationQuit on every behaviour.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    // Raises OnApplicationQuit on every behaviour (once) and the quitting event.
    static void RaiseQuit();
    static Event<>& quitting();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    static Event<int, int>& screenSizeChanged();

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static bool isHeadless();
    static void SetHeadless(bool headless);

    // Destroys every scene and object, stops routines and timers, clears the queue, the stages,
    // the scene registry and the templates, and resets the frame clocks: a clean slate for the
    // next test. Without runHooks no OnDisable/OnDestroy runs (test teardown, where the state
    // the hooks would touch may already be gone).
    static void Reset(bool runHooks = true);
};

}  // namespace engine
