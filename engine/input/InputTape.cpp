/*
 * Holds a single input tape that either records frames of input events or feeds stored ones back.
 * While recording, BeginFrame opens a frame and Note appends events to it. For playback, Play
 * loads the frames, TakeStart hands out the starting state once and NextFrame steps forward. The
 * methods share one static State without locking, and Record and Play both reset it through Stop
 * first.
 */
#include "engine/input/InputTape.h"

#include <utility>

#include "engine/core/Screen.h"

namespace engine {
namespace {

enum class Mode { Off, Recording, Playing };

struct State {
    Mode mode = Mode::Off;
    bool keep = false;
    std::vector<InputTape::Frame> frames;
    InputTape::StartState firstStart;  // before frames[0]
    InputTape::StartState current;     // before the frame being noted
    int width = 0, height = 0;         // the output's size last noted
    size_t next = 0;                   // playing: the frame to apply next
    bool startPending = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void InputTape::Record() {
    Stop();
    auto& s = S();
    // The size is noted here so that the first frame reports 0, 0 (unchanged) unless the output is
    // resized in between.
    s.mode = Mode::Recording;
    s.width = Screen::outputWidth();
    s.height = Screen::outputHeight();
}

bool InputTape::Recording() { return S().mode == Mode::Recording; }

void InputTape::Keep(bool keep) {
    auto& s = S();
    s.keep = keep;
    // Either way the list is cut to its newest frame, so firstStart must move to the state held
    // before that frame.
    if (s.frames.size() > 1) s.frames.erase(s.frames.begin(), s.frames.end() - 1);
    s.firstStart = s.current;
}

const std::vector<InputTape::Frame>& InputTape::Frames() { return S().frames; }
const InputTape::StartState& InputTape::FirstFrameStart() { return S().firstStart; }

void InputTape::Play(std::vector<Frame> frames, StartState start) {
    Stop();
    auto& s = S();
    s.mode = Mode::Playing;
    s.frames = std::move(frames);
    s.firstStart = std::move(start);
    s.startPending = true;
}

bool InputTape::Playing() { return S().mode == Mode::Playing; }
size_t InputTape::Played() { return S().next; }

// The reset clears keep as well, so Keep(true) has to come after Record.
void InputTape::Stop() { S() = State{}; }

void InputTape::BeginFrame(float delta) {
    auto& s = S();
    if (!s.keep) s.frames.clear();
    Frame& f = s.frames.emplace_back();
    f.delta = delta;
    if (Screen::outputWidth() != s.width || Screen::outputHeight() != s.height) {
        s.width = f.width = Screen::outputWidth();
        s.height = f.height = Screen::outputHeight();
    }
    if (s.frames.size() == 1) s.firstStart = s.current;
}

void InputTape::Note(const InputEvent& event) {
    auto& s = S();
    if (!s.frames.empty()) s.frames.back().events.push_back(event);
}

// The pointer leads into the stored frames, so Stop, Record or Play leaves it dangling.
const InputTape::Frame* InputTape::Peek() {
    auto& s = S();
    return s.mode == Mode::Playing && s.next < s.frames.size() ? &s.frames[s.next] : nullptr;
}

const InputTape::Frame* InputTape::NextFrame() {
    const Frame* f = Peek();
    if (S().mode == Mode::Playing) ++S().next;
    return f;
}

bool InputTape::TakeStart(StartState& out) {
    auto& s = S();
    if (!s.startPending) return false;
    s.startPending = false;
    out = s.firstStart;
    return true;
}

InputTape::StartState& InputTape::CurrentStart() { return S().current; }

}  // namespace engine
