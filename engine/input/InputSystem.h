#pragma once
#include <functional>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

// The SDL event pump. In the frame's input phase it drains SDL's queue (when a window exists and
// SDL video is up), turns the events into Input's terms and then lets Input apply them. Closing the
// window quits the engine; a resize updates Screen and tells the resize listeners.
class InputSystem {
public:
    using ResizeListener = std::function<void(int width, int height)>;

    // Hooks the input phase. Engine::Shutdown undoes it, forgets the input state and the listeners.
    static void Init(bool hasWindow);
    static void Shutdown();
    static bool IsInitialized();

    static int AddResizeListener(ResizeListener listener);
    static void RemoveResizeListener(int id);

    // One SDL event, queued for the next input phase (window events act at once). The pump calls
    // this; tools and tests may too.
    static void HandleEvent(const SDL_Event& event);

    // Window coordinates (origin top left, window units) to screen pixels (origin bottom left of the
    // game's frame; a letterboxed window's bars lie outside it).
    static Vec2 WindowToScreen(float x, float y, int windowWidth, int windowHeight);
    // Whether a screen point lies in the frame. A press in the bars is dropped, and its release with it.
    static bool InFrame(Vec2 screen);

    // Text entry (on-screen keyboards and input methods follow it).
    static void StartTextInput();
    static void StopTextInput();

private:
    static void Frame();
};

}  // namespace engine
