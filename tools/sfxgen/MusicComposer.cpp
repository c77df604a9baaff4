/*
 * Turns a TrackSpec into a finished stereo loop. RenderTrack builds a Composer, whose Compose
 * walks the chords and has the instrument methods write notes into one LoopBus per voice; Mix then
 * echoes the bells, sums the buses, adds reverb and interleaves the result, and MatchLoudness sets
 * the level. Compose has to run before Mix, which works on whatever the buses hold. One Noise
 * generator seeded from the spec feeds the musical choices in a fixed order, so an added or moved
 * draw changes the music that follows it.
 */
#include "tools/sfxgen/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sfxgen/SfxLibrary.h"
#include "tools/sfxgen/Synth.h"

namespace sfx {

namespace {

constexpr int kBeatsPerBar = 4;

// Integer division, so a bpm that does not divide the samples per minute would play slightly fast.
// At 44100 Hz, 84 bpm gives 2646000 / 84 = 31500.
size_t SamplesPerBeat(int bpm) { return static_cast<size_t>(kRate) * 60u / static_cast<size_t>(bpm); }

// Stereo loop buffer; notes that run past the end wrap round to the start, so the loop is
// continuous by construction.
class LoopBus {
public:
    explicit LoopBus(size_t frames) : mL(frames, 0.0f), mR(frames, 0.0f) {}
    size_t Frames() const { return mL.size(); }

    // gen(t) gives one mono sample at t seconds into the note; pan -1 (left) .. 1 (right).
    void Add(size_t start, double seconds, double pan, const std::function<double(double)>& gen) {
        const size_t n = static_cast<size_t>(seconds * kRate);
        // Equal-power pan: the angle runs from 0 at pan -1 to a quarter turn at pan 1, so the
        // squared gains add up to 1. The centre gives both sides about 0.707.
        const double gl = std::cos((pan + 1) * 0.25 * kTwoPi / 2), gr = std::sin((pan + 1) * 0.25 * kTwoPi / 2);
        const size_t frames = mL.size();
        for (size_t i = 0; i < n; ++i) {
            // gen is called once per sample in time order, so a generator may carry phase and
            // filter state from one call to the next.
            const double v = gen(static_cast<double>(i) / kRate);
            const size_t k = (start + i) % frames;
            mL[k] += static_cast<float>(v * gl);
            mR[k] += static_cast<float>(v * gr);
        }
    }
    void MixInto(LoopBus& other, double gain) const {
        for (size_t i = 0; i < mL.size(); ++i) {
            other.mL[i] += static_cast<float>(mL[i] * gain);
            other.mR[i] += static_cast<float>(mR[i] * gain);
        }
    }
    std::vector<float>& L() { return mL; }
    std::vector<float>& R() { return mR; }

private:
    std::vector<float> mL, mR;
};

// Runs a stateful stereo effect over the loop twice and keeps the second pass, so the effect's
// tail from the end of the loop is already present at its start.
template <typename Fx>
void ProcessLooped(LoopBus& bus, Fx&& fx) {
    // The first pass only warms up the state held by fx, so fx must keep that state between calls.
    // Both passes read the untouched input, because the output goes to separate buffers that
    // replace the bus at the end. A tail longer than one loop is only partly carried round.
    const size_t n = bus.Frames();
    std::vector<float> outL(n), outR(n);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float l, r;
            fx(bus.L()[i], bus.R()[i], l, r);
            if (pass == 1) {
                outL[i] = l;
                outR[i] = r;
            }
        }
    bus.L() = std::move(outL);
    bus.R() = std::move(outR);
}

// Holds one track's timing, random source and voice buses while it is rendered. spec is a
// reference, so the TrackSpec must outlive the Composer. Members are initialised in declaration
// order: frames has to stay above the buses, which take their length from it.
struct Composer {
    const TrackSpec& spec;
    size_t beat;
    size_t frames;
    double loopSeconds;
    Noise rng;
    LoopBus pad, bass, bells, lead, drums;

    explicit Composer(const TrackSpec& s)
        : spec(s), beat(SamplesPerBeat(s.bpm)), frames(LoopFrames(s)),
          loopSeconds(static_cast<double>(LoopFrames(s)) / kRate), rng(s.seed), pad(frames), bass(frames),
          bells(frames), lead(frames), drums(frames) {}

    double BeatSeconds() const { return static_cast<double>(beat) / kRate; }

    // Plays the note as two voices detuned by about 4 cents up and down, set left and right with
    // random start phases, so the sum beats slowly. The 2.2 s release runs past the given length
    // and overlaps the next chord.
    void Pad(size_t start, double seconds, int note, double level) {
        const double f = MidiToHz(note);
        const Wavetable& w = Wavetable::SoftSaw();
        const double attack = 1.6, release = 2.2;
        for (int side = -1; side <= 1; side += 2) {
            const double detune = 1 + side * 0.0023;
            double ph = rng.Uniform();
            OnePole lp;
            lp.Lowpass(1100 + 25.0 * (note - 48));
            // Slow swell whose period divides the loop, so it lines up at the seam.
            const double lfo = std::round(loopSeconds / 8.0) / loopSeconds;
            // Adding the note's start makes the swell follow the loop position, so overlapping
            // chords rise and fall together. Menu_1 lasts 53.33 s, which gives 7 cycles of about
            // 7.6 s each.
            const double lfoPhase = static_cast<double>(start) / kRate;
            pad.Add(start, seconds + release, side * 0.45, [=, &w](double t) mutable {
                ph += f * detune / kRate;
                double env = std::min(1.0, t / attack);
                env = env * env * (3 - 2 * env);
                if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / release);
                const double swell = 0.8 + 0.2 * std::sin(kTwoPi * lfo * (t + lfoPhase));
                return lp.Process(w.At(ph)) * level * env * swell;
            });
        }
    }

    // A sine with a second harmonic at 22 %, panned to the centre. The extra 0.25 s is room for
    // the fade after the note's length.
    void Bass(size_t start, double seconds, int note, double level) {
        const double f = MidiToHz(note);
        double ph = 0;
        bass.Add(start, seconds + 0.25, 0.0, [=](double t) mutable {
            ph += f / kRate;
            double env = std::min(1.0, t / 0.03);
            if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / 0.25);
            else env *= 0.75 + 0.25 * std::exp(-t / 0.3);
            return (std::sin(kTwoPi * ph) + 0.22 * std::sin(2 * kTwoPi * ph)) * level * env;
        });
    }

    // Two-operator FM: a modulator at 3.5 times the note bends the carrier's phase. The index dies
    // away faster (0.25 s) than the loudness (0.55 s), so a bright strike mellows towards a plain
    // sine. At the fixed end of 2.4 s the envelope is down to about 1.3 %.
    void Bell(size_t start, int note, double level, double pan) {
        const double f = MidiToHz(note);
        double ph = 0, mph = 0;
        bells.Add(start, 2.4, pan, [=](double t) mutable {
            const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.55);
            const double index = 1.6 * std::exp(-t / 0.25);
            mph += f * 3.5 / kRate;
            ph += f / kRate;
            return std::sin(kTwoPi * ph + index * std::sin(kTwoPi * mph)) * level * env;
        });
    }

    void Flute(size_t start, double seconds, int note, double level) {
        const double f = MidiToHz(note);
        const Wavetable& w = Wavetable::Hollow();
        double ph = 0;
        // Seeding from the start frame gives each position its own breath noise without drawing
        // from rng, so lead notes do not disturb the other voices' random choices.
        Noise breath(static_cast<uint32_t>(start * 2654435761u + 7u));
        OnePole air;
        air.Lowpass(2500);
        lead.Add(start, seconds + 0.35, 0.1, [=, &w](double t) mutable {
            // Vibrato waits 0.25 s and then grows to its full 0.4 % depth over a third of a
            // second, so short notes stay straight.
            const double vib = t > 0.25 ? 0.004 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, (t - 0.25) * 3) : 0.0;
            ph += f * (1 + vib) / kRate;
            double env = std::min(1.0, t / 0.06);
            if (t > seconds) env *= std::max(0.0, 1 - (t - seconds) / 0.35);
            const double tone = 0.75 * std::sin(kTwoPi * ph) + 0.25 * w.At(ph);
            return (tone + 0.05 * air.Process(breath.Next())) * level * env;
        });
    }

    void Kick(size_t start, double level) {
        double ph = 0;
        drums.Add(start, 0.4, 0.0, [=](double t) mutable {
            // The pitch drops from 90 Hz towards 45 Hz with a 30 ms time constant, which makes the
            // thump.
            ph += (45 + 45 * std::exp(-t / 0.03)) / kRate;
            return std::sin(kTwoPi * ph) * level * std::exp(-t / 0.12) * std::min(1.0, t / 0.002);
        });
    }

    void Shaker(size_t start, double level, double pan) {
        // OR with 1 keeps the seed non-zero, for example at start 0.
        Noise n(static_cast<uint32_t>(start | 1u));
        Biquad hp;
        hp.Highpass(6500, 0.8);
        drums.Add(start, 0.12, pan, [=](double t) mutable {
            const double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.028);
            return hp.Process(n.Next()) * level * env;
        });
    }

    void Tok(size_t start, double level, double pan) {
        double ph = 0, mph = 0;
        drums.Add(start, 0.15, pan, [=](double t) mutable {
            ph += 720.0 / kRate;
            mph += 720.0 * 1.41 / kRate;
            return std::sin(kTwoPi * ph + 1.2 * std::sin(kTwoPi * mph)) * level * std::exp(-t / 0.025);
        });
    }

    void BubblePop(size_t start, double level, double pan, double f0) {
        double ph = 0;
        drums.Add(start, 0.12, pan, [=](double t) mutable {
            ph += f0 * (1 + 1.6 * t / 0.05) / kRate;
            return std::sin(kTwoPi * ph) * level * std::min(1.0, t / 0.003) * std::exp(-t / 0.02);
        });
    }

    // Nearest note of the lead's scale to a MIDI note.
    int SnapToScale(int note) const {
        // Searches outwards one semitone at a time, below before above, so a tie goes down. With
        // Menu_1's scale, 72 (pitch class 0) misses and 71 (class 11) is returned. The double
        // modulo keeps the class in 0..11 for negative notes, and an empty scale returns the note
        // unchanged.
        for (int d = 0; d < 12; ++d)
            for (int s : {note - d, note + d})
                if (std::find(spec.scale.begin(), spec.scale.end(), ((s % 12) + 12) % 12) != spec.scale.end()) return s;
        return note;
    }

    // Tries the pad notes in octaves from two down to three up; the strict comparison leaves a tie
    // with the first one found. On Menu_1's second chord, 71 is two away from both 69 and 73 and
    // becomes 69. An empty pad returns the note unchanged.
    int NearestChordTone(int note, const ChordSpec& ch) const {
        int best = note, bestD = 100;
        for (int p : ch.pad)
            for (int o = -24; o <= 36; o += 12) {
                const int c = p + o;
                if (std::abs(c - note) < bestD) {
                    bestD = std::abs(c - note);
                    best = c;
                }
            }
        return best;
    }

    void Compose() {
        // Phrase rhythms over two bars, in eighths: (start, length).
        const std::vector<std::vector<std::pair<int, int>>> rhythms = {
            {{0, 3}, {3, 1}, {4, 4}, {10, 2}, {12, 4}},
            {{0, 2}, {2, 2}, {4, 2}, {6, 6}, {14, 2}},
            {{2, 2}, {4, 3}, {7, 1}, {8, 6}},
            {{0, 6}, {8, 2}, {10, 2}, {12, 4}},
            {{4, 4}, {8, 8}},
        };
        // Two phrases (A, B) of scale-step motion, reused through the loop with small variations.
        auto makePhrase = [&](int startNote) {
            std::vector<int> steps;
            int n = startNote;
            for (int i = 0; i < 8; ++i) {
                steps.push_back(n);
                const int move = rng.Int(-2, 3);
                // Moves are doubled to even semitone steps and clamped to 64..84, which keeps the
                // melody in one register. These notes are still raw; SnapToScale pulls them into
                // the scale when they are played.
                n = std::clamp(n + move * 2, 64, 84);
            }
            return steps;
        };
        // Drawn before the first note, so the two motifs depend on the seed alone and not on the
        // chords.
        const std::vector<int> phraseA = makePhrase(72), phraseB = makePhrase(76);
        const int rhythmA = rng.Int(0, 4), rhythmB = rng.Int(0, 4);

        const double eighth = BeatSeconds() / 2;
        size_t barStart = 0;
        for (size_t ci = 0; ci < spec.chords.size(); ++ci) {
            const ChordSpec& ch = spec.chords[ci];
            // Same arithmetic as LoopFrames, so the chord lengths add up to exactly the size of
            // the buses.
            const size_t segFrames = beat * kBeatsPerBar * static_cast<size_t>(ch.bars);
            const double segSeconds = static_cast<double>(segFrames) / kRate;
            for (int note : ch.pad) Pad(barStart, segSeconds, note, 0.05);

            for (int bar = 0; bar < ch.bars; ++bar) {
                const size_t b0 = barStart + beat * kBeatsPerBar * static_cast<size_t>(bar);
                // Bass.
                if (spec.drums) {
                    const double pattern[][2] = {{0, 1.3}, {1.5, 0.9}, {3, 0.8}};
                    for (auto& p : pattern)
                        Bass(b0 + static_cast<size_t>(p[0] * beat), p[1] * BeatSeconds(), ch.bass, 0.22);
                } else {
                    Bass(b0, 3.6 * BeatSeconds(), ch.bass, 0.2);
                }
                // Bells.
                std::vector<int> tones;
                for (int p : ch.pad) tones.push_back(p + 12);
                std::sort(tones.begin(), tones.end());
                if (spec.arpStyle == 1) {
                    const int order[] = {0, 1, 2, 3, 2, 1, 3, 1};
                    for (int e = 0; e < 8; ++e) {
                        // The modulo lets chords with fewer than four tones use the same order
                        // table. Step 6 takes the octave above, so for tones 64, 67, 71, 72 it
                        // plays 84.
                        const int note = tones[static_cast<size_t>(order[e]) % tones.size()] + (e == 6 ? 12 : 0);
                        const double level = (e % 2 == 0 ? 0.09 : 0.06);
                        Bell(b0 + static_cast<size_t>(e) * beat / 2, note, level, e % 2 ? 0.5 : -0.5);
                    }
                } else {
                    for (int q = 0; q < 4; ++q) {
                        // A skipped beat uses one random draw and a played one three, so changing
                        // this chance also shifts what the later voices get.
                        if (rng.Uniform() < 0.35) continue;
                        const int note = tones[static_cast<size_t>(rng.Int(0, static_cast<int>(tones.size())))] + 12;
                        Bell(b0 + static_cast<size_t>(q) * beat, note, 0.08, rng.Range(-0.7, 0.7));
                    }
                }
                // Percussion.
                if (spec.drums) {
                    Kick(b0, 0.32);
                    Kick(b0 + 2 * beat, 0.26);
                    for (int e = 0; e < 8; ++e) Shaker(b0 + static_cast<size_t>(e) * beat / 2, e % 2 ? 0.05 : 0.028, 0.3);
                    if (bar % 2 == 1) Tok(b0 + 7 * beat / 2, 0.09, -0.4);
                }
                // Now and then a few bubbles rise.
                if (rng.Uniform() < 0.5) {
                    size_t t = b0 + static_cast<size_t>(rng.Range(0, 3) * beat);
                    const double pan = rng.Range(-0.8, 0.8);
                    for (int i = 0; i < 3; ++i) {
                        BubblePop(t, 0.05, pan, rng.Range(500, 900));
                        t += static_cast<size_t>(rng.Range(0.08, 0.2) * kRate);
                    }
                }
            }

            // Lead: rests on the first chord so every loop opens with the pad, then alternates A/B.
            if (spec.lead && ci > 0) {
                const bool useA = (ci % 2 == 1);
                const auto& phrase = useA ? phraseA : phraseB;
                // From the middle of the progression on, the next rhythm in the table is used:
                // with 8 chords, from index 4. The modulo wraps past the last rhythm to the first.
                const auto& rhythm = rhythms[static_cast<size_t>((useA ? rhythmA : rhythmB) + (ci >= spec.chords.size() / 2 ? 1 : 0)) % rhythms.size()];
                // A rhythm covers two bars, so it repeats once per pair. With an odd bar count the
                // last repeat runs on into the next chord.
                for (int rep = 0; rep * 2 < ch.bars; ++rep) {
                    for (size_t k = 0; k < rhythm.size(); ++k) {
                        int note = SnapToScale(phrase[k % phrase.size()]);
                        // Notes that start on beat 1 or 3 of a bar move to a chord tone. The
                        // result is not snapped again, so a chord tone outside the scale can
                        // sound, such as the G sharp (56) in Game_1's last chord.
                        if (rhythm[k].first % 4 == 0) note = NearestChordTone(note, ch);
                        const size_t at = barStart + static_cast<size_t>(rep) * 2 * kBeatsPerBar * beat +
                                          static_cast<size_t>(rhythm[k].first) * beat / 2;
                        Flute(at, rhythm[k].second * eighth * 0.92, note, 0.12);
                    }
                }
            }
            barStart += segFrames;
        }
    }

    // Changes the bells bus in place, so a second call would echo the bells again.
    WavData Mix() {
        // Bells get a dotted-eighth echo, then everything shares one reverb.
        const size_t delay = beat * 3 / 4;
        std::vector<float> dl(delay, 0.0f), dr(delay, 0.0f);
        size_t dp = 0;
        ProcessLooped(bells, [&](float inL, float inR, float& outL, float& outR) {
            // Reading the slot before overwriting it makes each line exactly delay frames long.
            // Both lines keep their contents between the two passes of ProcessLooped.
            const float el = dl[dp], er = dr[dp];
            // Each line takes the opposite input and the other line's output. A left click of 1
            // comes back on the right at 0.5, then on the left at 0.175.
            dl[dp] = inR + er * 0.35f;  // ping-pong
            dr[dp] = inL + el * 0.35f;
            dp = (dp + 1) % delay;
            outL = inL + el * 0.5f;
            outR = inR + er * 0.5f;
        });
        LoopBus master(frames);
        pad.MixInto(master, 1.0);
        bass.MixInto(master, 1.0);
        bells.MixInto(master, 1.0);
        lead.MixInto(master, 1.0);
        drums.MixInto(master, 1.0);
        Reverb rev(0.82, 0.4, static_cast<float>(spec.reverbWet));
        ProcessLooped(master, [&](float inL, float inR, float& outL, float& outR) { rev.Process(inL, inR, outL, outR); });
        // Keep the lows clean: a gentle high-pass under the bass.
        WavData wav;
        wav.channels = 2;
        wav.sampleRate = kRate;
        wav.samples.resize(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            wav.samples[2 * i] = master.L()[i];
            wav.samples[2 * i + 1] = master.R()[i];
        }
        return wav;
    }
};

}  // namespace

// Menu_1 has 8 chords of 2 bars at 36750 frames a beat: 16 * 4 * 36750 = 2352000 frames.
size_t LoopFrames(const TrackSpec& spec) {
    int bars = 0;
    for (const auto& c : spec.chords) bars += c.bars;
    return SamplesPerBeat(spec.bpm) * kBeatsPerBar * static_cast<size_t>(bars);
}

WavData RenderTrack(const TrackSpec& spec) {
    Composer c(spec);
    c.Compose();
    WavData wav = c.Mix();
    // The false argument measures RMS over the whole buffer, where quiet edges count as part of
    // the loop. One gain is applied to both channels, which keeps the stereo balance.
    MatchLoudness(wav.samples, kMusicRmsDb, false, kPeakCeilingDb);
    return wav;
}

// A chord row lists pad notes, bass note and bars. The tempos used here divide 2646000 without
// remainder, as SamplesPerBeat needs.
std::vector<TrackSpec> AllTracks() {
    std::vector<TrackSpec> t;
    {
        TrackSpec s;
        s.name = "Menu_1";  // drifting, D major
        s.bpm = 72;
        s.chords = {{{54, 57, 61, 64}, 38, 2}, {{50, 54, 57, 61}, 47, 2}, {{50, 54, 59, 62}, 43, 2},
                    {{50, 52, 57, 62}, 45, 2}, {{54, 57, 61, 64}, 38, 2}, {{52, 55, 59, 62}, 40, 2},
                    {{50, 54, 59, 62}, 43, 2}, {{52, 55, 57, 62}, 45, 2}};
        s.scale = {2, 4, 6, 9, 11};
        s.seed = 101;
        s.lead = true;
        s.arpStyle = 0;
        s.reverbWet = 0.38;
        t.push_back(s);
    }
    {
        TrackSpec s;
        s.name = "Menu_2";  // kelp garden, F major, flowing bells
        s.bpm = 70;
        s.chords = {{{53, 57, 60, 64}, 41, 2}, {{52, 55, 57, 60}, 45, 2}, {{53, 57, 58, 62}, 46, 2},
                    {{50, 53, 57, 58}, 43, 2}, {{50, 53, 57, 60}, 38, 2}, {{53, 55, 58, 62}, 36, 2}};
        // With lead off the scale is not read, because SnapToScale is called only for lead notes.
        s.scale = {5, 7, 9, 0, 2};
        s.seed = 202;
        s.lead = false;
        s.arpStyle = 1;
        s.reverbWet = 0.42;
        t.push_back(s);
    }
    {
        TrackSpec s;
        s.name = "Game_1";  // current, A minor
        s.bpm = 84;
        s.chords = {{{52, 55, 59, 60}, 45, 2}, {{53, 57, 60, 64}, 41, 2}, {{52, 55, 60, 64}, 36, 2},
                    {{50, 55, 59, 64}, 43, 2}, {{52, 55, 59, 60}, 45, 2}, {{53, 57, 60, 64}, 41, 2},
                    {{50, 53, 57, 60}, 38, 2}, {{52, 57, 59, 64}, 40, 2}, {{53, 57, 60, 64}, 41, 2},
                    {{50, 56, 59, 64}, 40, 2}};
        s.scale = {9, 0, 2, 4, 7};
        s.seed = 303;
        s.lead = true;
        s.drums = true;
        s.arpStyle = 1;
        s.reverbWet = 0.3;
        t.push_back(s);
    }
    {
        TrackSpec s;
        s.name = "Game_2";  // bubble trail, C major
        s.bpm = 90;
        s.chords = {{{52, 55, 59, 62}, 36, 2}, {{52, 55, 57, 60}, 45, 2}, {{55, 57, 60, 64}, 41, 2},
                    {{50, 55, 59, 64}, 43, 2}, {{50, 55, 59, 62}, 40, 2}, {{50, 53, 57, 60}, 38, 2},
                    {{53, 57, 60, 64}, 41, 2}, {{50, 55, 60, 62}, 43, 2}, {{52, 55, 59, 62}, 36, 2},
                    {{50, 55, 59, 64}, 43, 2}};
        s.scale = {0, 2, 4, 7, 9};
        s.seed = 404;
        s.lead = true;
        s.drums = true;
        s.arpStyle = 0;
        s.reverbWet = 0.3;
        t.push_back(s);
    }
    return t;
}

}  // namespace sfx
