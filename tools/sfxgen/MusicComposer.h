#pragma once
// Music loops: chord progressions voiced by a pad, a soft bass, bells, a flute-like lead and
// light percussion, rendered so that the end joins the start without a seam.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfxgen/WavFile.h"

namespace sfx {

struct ChordSpec {
    std::vector<int> pad;  // MIDI notes of the pad voicing
    int bass;              // MIDI note of the bass
    int bars;
};

struct TrackSpec {
    std::string name;        // resource name under Music/
    int bpm = 80;            // 44100 * 60 / bpm must be whole: every beat is a whole number of samples
    std::vector<ChordSpec> chords;
    std::vector<int> scale;  // pitch classes the lead may use
    uint32_t seed = 1;
    bool lead = true;
    bool drums = false;
    int arpStyle = 0;        // 0: sparse bells on quarters, 1: flowing eighths
    double reverbWet = 0.3;
};

std::vector<TrackSpec> AllTracks();

constexpr double kMusicRmsDb = -20.0;

// Stereo, exactly the loop length.
WavData RenderTrack(const TrackSpec& spec);
// Loop length in sample frames (whole bars).
size_t LoopFrames(const TrackSpec& spec);

}  // namespace sfx
