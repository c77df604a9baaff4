#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace engine {

// Input as it reached the game frame by frame, for recording a play and playing it back. While
// recording, every input phase opens a frame and every event Input applies is noted in it. While
// playing, live input is dropped and each input phase applies the next frame's events instead.
class InputTape {
public:
    // What Input held when a frame began: a play that starts mid-run starts from it.
    struct StartState {
        Vec2 mouse;
        Input::Device device = Input::Device::Pointer;
        std::vector<KeyCode> heldKeys;
        std::array<float, kGamepadAxisCount> padAxes{};
    };
    struct Frame {
        float delta = 0;  // unscaled seconds
        int width = 0, height = 0;  // the output's size when it changed at this frame; 0: unchanged
        std::vector<InputEvent> events;
    };

    // Starts noting frames. Only the current frame is kept until Keep(true).
    static void Record();
    static bool Recording();
    // Keeps every frame from the current one on (true), or only the current one (false).
    static void Keep(bool keep);
    // The kept frames, current one included, and the state before the first of them; recording goes on.
    static const std::vector<Frame>& Frames();
    static const StartState& FirstFrameStart();

    // From the next input phase on, frame i of `frames` replaces the live input of the i-th phase; the
    // first phase starts from `start`.
    static void Play(std::vector<Frame> frames, StartState start);
    static bool Playing();
    // Frames played so far.
    static size_t Played();

    // Back to live input, nothing noted.
    static void Stop();

private:
    friend class Input;
    friend class InputSystem;
    // Input fills in what it holds before each noted frame begins.
    static StartState& CurrentStart();
    static void BeginFrame(float delta);
    static void Note(const InputEvent& event);
    // The next frame to play; null when none is left (playing then applies no input at all).
    static const Frame* NextFrame();
    static const Frame* Peek();
    static bool TakeStart(StartState& out);
};

}  // namespace engine
