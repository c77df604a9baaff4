/*
 * Synthesises the game's short sound effects and levels finished audio. An effect function starts
 * with an empty buffer and layers voices from a few helpers (tones, bells, wooden bars, bubbles,
 * filtered noise), which all end up handing AddMono a function that is asked for one sample at a
 * time. AllEffects pairs the resource names with these functions, and nothing is rendered until a
 * caller invokes one. The effects come back at their raw layered level; MatchLoudness is a
 * separate step, also used for the music, that brings a buffer to a target loudness under a peak
 * ceiling.
 */
#include "tools/sfxgen/SfxLibrary.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/Loudness.h"
#include "tools/sfxgen/Synth.h"

namespace sfx {

namespace {

using Buf = std::vector<float>;

// Equal times cover equal musical intervals: halfway from 170 to 640 Hz is about 330 Hz, not 405.
// Outside 0..T the clamp holds the end frequency. f0 and f1 must both be positive.
double ExpSweep(double f0, double f1, double T, double t) { return f0 * std::pow(f1 / f0, std::clamp(t / T, 0.0, 1.0)); }
// Falls to 37 % after tau and to about 0.25 % after 6 tau, which is why several voices below last
// six decay times.
double Decay(double t, double tau) { return std::exp(-t / tau); }
double Attack(double t, double a) { return a > 0 ? std::min(1.0, t / a) : 1.0; }

// A sine (optionally FM) voice with time-varying frequency and amplitude.
void Tone(Buf& b, double start, double dur, std::function<double(double)> freq, std::function<double(double)> amp,
          double fmRatio = 0, std::function<double(double)> fmIndex = nullptr) {
    // Phase is summed per sample, since computing it as frequency times time would make a sweeping
    // pitch jump. It advances after the sample is taken, so a voice without FM starts at zero. The
    // modulator follows the carrier at fmRatio times its frequency; ratio 0 turns FM off, and a
    // missing fmIndex means a constant index of 1.
    double ph = 0, mph = 0;
    AddMono(b, start, dur, [=](double t) mutable {
        const double f = freq(t);
        double mod = 0;
        if (fmRatio > 0) {
            mod = (fmIndex ? fmIndex(t) : 1.0) * std::sin(kTwoPi * mph);
            mph += f * fmRatio / kRate;
        }
        const double v = std::sin(kTwoPi * ph + mod) * amp(t);
        ph += f / kRate;
        return v;
    });
}

// Struck metal: inharmonic partials that die away faster the higher they are.
void Bell(Buf& b, double start, double f, double amp, double decay, double brightness = 1.0) {
    const double ratios[] = {1.0, 2.0, 2.76, 5.40, 8.93};
    const double amps[] = {1.0, 0.35, 0.45 * brightness, 0.22 * brightness, 0.1 * brightness};
    const double decays[] = {1.0, 0.7, 0.5, 0.28, 0.16};
    for (int i = 0; i < 5; ++i) {
        // Drops partials that would come near or pass the top of the audible band and could alias.
        // For C7 (2093 Hz) the last ratio gives about 18690 Hz and is skipped, while 5.40 gives
        // 11302 Hz and stays.
        if (f * ratios[i] > 16000) continue;
        const double a = amp * amps[i], d = decay * decays[i];
        Tone(b, start, d * 6, [=](double) { return f * ratios[i]; },
             [=](double t) { return a * Attack(t, 0.002) * Decay(t, d); });
    }
}

// Wooden bar: a strong fundamental and two quickly fading overtones.
void Marimba(Buf& b, double start, double f, double amp, double decay) {
    Tone(b, start, decay * 6, [=](double) { return f; }, [=](double t) { return amp * Attack(t, 0.0015) * Decay(t, decay); });
    // The overtones fade with 0.3 and 0.1 of the main decay, so they colour the strike and leave
    // the fundamental ringing alone.
    Tone(b, start, decay * 2, [=](double) { return f * 3.93; },
         [=](double t) { return amp * 0.35 * Attack(t, 0.001) * Decay(t, decay * 0.3); });
    Tone(b, start, decay, [=](double) { return f * 9.2; },
         [=](double t) { return amp * 0.12 * Decay(t, decay * 0.1); });
}

// An air bubble: a short sine whose pitch rises as it decays.
void Bubble(Buf& b, double start, double f0, double dur, double amp) {
    // The pitch climbs in a straight line to 2.4 times f0 at dur and 3.1 times at the end, where
    // the amplitude is down to about 1.4 %.
    Tone(b, start, dur * 1.5, [=](double t) { return f0 * (1 + 1.4 * t / dur); },
         [=](double t) { return amp * Attack(t, 0.003) * Decay(t, dur * 0.35); });
}

enum class Filter { Low, High, Band };

// Filtered noise with a filter frequency that may sweep from f0 to f1 over the duration.
void NoiseBurst(Buf& b, double start, double dur, Filter type, double f0, double f1, double q,
                std::function<double(double)> amp, uint32_t seed) {
    Noise n(seed);
    Biquad bq;
    int count = 0;
    AddMono(b, start, dur, [=](double t) mutable {
        // Retuning every 32 samples saves work, and a sweep moves very little in that time. The
        // counter starts at 0, so the filter is set before its first sample.
        if (count++ % 32 == 0) {
            const double f = ExpSweep(f0, f1, dur, t);
            if (type == Filter::Low) bq.Lowpass(f, q);
            else if (type == Filter::High) bq.Highpass(f, q);
            else bq.Bandpass(f, q);
        }
        return bq.Process(n.Next()) * amp(t);
    });
}

// Expects a capital A to G, an optional # or b, and a one-digit octave; nothing is checked. The
// table counts semitones from C, because octave numbers change at C. "Bb3" gives 12 * 4 + 11 - 1 =
// 58.
double Note(const char* name) {
    // "C5", "F#4", "Bb3"
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const int letter = name[0] - 'A';
    int semitone = base[letter];
    int i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    const int octave = name[i] - '0';
    return MidiToHz(12 * (octave + 1) + semitone);
}

// --- The effects -------------------------------------------------------------------------------

Buf ShootNormal() {
    Buf b;
    // Both branches meet at 640 Hz at 0.09 s, so the rise turns into a slow fall without a pitch
    // jump.
    Tone(b, 0, 0.3, [](double t) { return t < 0.09 ? ExpSweep(170, 640, 0.09, t) : 640 - 120 * (t - 0.09); },
         [](double t) { return 0.8 * Attack(t, 0.004) * Decay(t, 0.07); });
    Tone(b, 0, 0.15, [](double t) { return ExpSweep(110, 60, 0.1, t); }, [](double t) { return 0.5 * Decay(t, 0.035); });
    NoiseBurst(b, 0, 0.08, Filter::Band, 1400, 3200, 1.2, [](double t) { return 0.35 * Decay(t, 0.02); }, 11);
    Bubble(b, 0.05, 900, 0.05, 0.25);
    return b;
}

Buf ShootLaser() {
    Buf b;
    // The FM index falls from 3.4 towards 0.4 while the pitch drops, so the zap starts harsh and
    // ends nearly pure.
    Tone(b, 0, 0.42, [](double t) { return ExpSweep(1600, 320, 0.3, t); },
         [](double t) { return 0.55 * Attack(t, 0.003) * Decay(t, 0.11); }, 1.5,
         [](double t) { return 3.0 * Decay(t, 0.12) + 0.4; });
    Tone(b, 0, 0.35, [](double t) { return 2900 + 200 * std::sin(kTwoPi * 40 * t); },
         [](double t) { return 0.12 * Decay(t, 0.08); });
    Tone(b, 0, 0.25, [](double t) { return ExpSweep(180, 520, 0.08, t); }, [](double t) { return 0.45 * Decay(t, 0.06); });
    return b;
}

Buf UseLaserItem() {
    Buf b;
    Tone(b, 0, 0.75, [](double t) { return ExpSweep(220, 1500, 0.62, t) * (1 + 0.01 * t * std::sin(kTwoPi * 9 * t)); },
         [](double t) { return 0.4 * Attack(t, 0.05) * (t < 0.62 ? 1.0 : Decay(t - 0.62, 0.04)); }, 2.0,
         [](double t) { return 1.2 + 1.5 * t; });
    const double pings[] = {Note("C7"), Note("E7"), Note("G7")};
    // Halving the frequency sounds these notes an octave below their names. The first one enters
    // just before the charging tone is cut at 0.62 s.
    for (int i = 0; i < 3; ++i) Bell(b, 0.6 + 0.07 * i, pings[i] / 2, 0.22, 0.25);
    return b;
}

Buf BallHit(int index) {
    // A rising pentatonic series: each hit of a run sounds a step higher.
    const char* notes[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6"};
    Buf b;
    // index runs from 1 to 7, the range AllEffects registers; it is not checked here.
    const double f = Note(notes[index - 1]);
    Marimba(b, 0, f, 0.7, 0.07);
    Bubble(b, 0.0, f * 0.5, 0.04, 0.25);
    NoiseBurst(b, 0, 0.012, Filter::Band, 4200, 4200, 2.0, [](double t) { return 0.3 * Decay(t, 0.003); }, 21u + index);
    return b;
}

Buf IcyBomb() {
    Buf b;
    NoiseBurst(b, 0, 0.6, Filter::High, 5000, 1800, 0.8, [](double t) { return 0.5 * Attack(t, 0.002) * Decay(t, 0.12); }, 31);
    Tone(b, 0, 0.4, [](double t) { return ExpSweep(120, 45, 0.3, t); }, [](double t) { return 0.7 * Decay(t, 0.1); });
    Noise n(77);
    for (int i = 0; i < 10; ++i) {
        const double start = 0.02 + i * 0.045 + n.Range(0, 0.02);
        const double f = 5200 - i * 330 + n.Range(-150, 150);
        // Dividing by 2.76 puts the bell's third partial on f. Without the random offset the first
        // chime has f = 5200, so its base is about 1884 Hz. Later chimes step down by 330 Hz.
        Bell(b, start, f / 2.76, 0.2, 0.12, 0.6);
    }
    Tone(b, 0.1, 0.9, [](double t) { return 1760 + 6 * std::sin(kTwoPi * 6 * t); },
         [](double t) { return 0.08 * Attack(t, 0.1) * Decay(t, 0.25); });
    return b;
}

Buf IceBreak() {
    Buf b;
    NoiseBurst(b, 0, 0.15, Filter::High, 3000, 1500, 0.7, [](double t) { return 0.7 * Decay(t, 0.02); }, 41);
    Tone(b, 0, 0.1, [](double) { return 420; }, [](double t) { return 0.45 * Decay(t, 0.025); });
    Noise n(43);
    for (int i = 0; i < 14; ++i) {
        // Later shards may land further out: the first falls within 56 ms and the last within
        // about 316 ms, so the break starts dense and thins out.
        const double start = n.Range(0.0, 0.28) * (i / 14.0 + 0.2);
        const double f = n.Range(2600, 7000);
        const double tau = n.Range(0.03, 0.06);
        Tone(b, start, 0.25, [=](double) { return f; }, [=](double t) { return 0.18 * Attack(t, 0.001) * Decay(t, tau); });
        Tone(b, start, 0.2, [=](double) { return f * 1.47; }, [=](double t) { return 0.07 * Decay(t, 0.02); });
    }
    return b;
}

Buf Combo() {
    Buf b;
    for (int i = 0; i < 6; ++i) {
        const double start = i * 0.045;
        // Each pop starts 12 % higher, close to a whole tone, from 320 Hz up to about 564 Hz for
        // the sixth.
        const double f0 = 320 * std::pow(1.12, i);
        Tone(b, start, 0.12, [=](double t) { return ExpSweep(f0, f0 * 2.6, 0.035, t); },
             [](double t) { return 0.6 * Attack(t, 0.002) * Decay(t, 0.03); });
    }
    NoiseBurst(b, 0, 0.3, Filter::Band, 2000, 5000, 1.5, [](double t) { return 0.12 * Decay(t, 0.08); }, 51);
    return b;
}

Buf Compliment(int grade) {
    Buf b;
    // Grades 1 and 2 have their own branch; any other value gets the biggest fanfare.
    if (grade == 1) {
        Bell(b, 0.0, Note("G5"), 0.45, 0.25);
        Bell(b, 0.12, Note("C6"), 0.5, 0.35);
        Marimba(b, 0.0, Note("C4"), 0.25, 0.2);
    } else if (grade == 2) {
        const char* notes[] = {"C6", "E6", "G6"};
        for (int i = 0; i < 3; ++i) Bell(b, i * 0.09, Note(notes[i]), 0.42, 0.35);
        Marimba(b, 0.0, Note("C4"), 0.28, 0.25);
        Marimba(b, 0.18, Note("G4"), 0.22, 0.25);
        NoiseBurst(b, 0.15, 0.8, Filter::Band, 3000, 9000, 3.0,
                   [](double t) { return 0.1 * Attack(t, 0.1) * Decay(t, 0.25); }, 61);
    } else {
        const char* run[] = {"C5", "E5", "G5", "C6", "E6"};
        for (int i = 0; i < 5; ++i) Bell(b, i * 0.06, Note(run[i]), 0.35, 0.2);
        const char* chord[] = {"C6", "E6", "G6", "C7"};
        for (int i = 0; i < 4; ++i) {
            const double f = Note(chord[i]);
            Tone(b, 0.32, 1.3, [=](double t) { return f * (1 + 0.003 * std::sin(kTwoPi * 5.5 * t)); },
                 [](double t) { return 0.14 * Attack(t, 0.01) * Decay(t, 0.45); });
            Bell(b, 0.32, f, 0.25, 0.5);
        }
        Marimba(b, 0.32, Note("C3"), 0.4, 0.4);
        // The noise swells until 0.3 s and then drops quickly, so it leads into the chord at 0.32
        // s.
        NoiseBurst(b, 0.0, 0.5, Filter::Band, 500, 6000, 1.0, [](double t) { return 0.15 * Attack(t, 0.3) * (t < 0.3 ? 1 : Decay(t - 0.3, 0.05)); }, 63);
        for (int i = 0; i < 8; ++i) Bell(b, 0.4 + i * 0.1, Note(i % 2 ? "G7" : "E7") / 2, 0.08, 0.12);
    }
    return b;
}

Buf CenterBreak() {
    Buf b;
    NoiseBurst(b, 0, 0.2, Filter::High, 2500, 900, 0.7, [](double t) { return 0.8 * Decay(t, 0.018); }, 71);
    Tone(b, 0, 0.35, [](double t) { return ExpSweep(190, 90, 0.25, t); }, [](double t) { return 0.6 * Decay(t, 0.08); });
    Noise n(73);
    for (int i = 0; i < 9; ++i) {
        const double start = n.Range(0.0, 0.2);
        const double f = n.Range(2500, 6000);
        Tone(b, start, 0.3, [=](double) { return f; }, [](double t) { return 0.12 * Decay(t, 0.05); });
    }
    // The rush under the shards swells for 0.25 s, holds until 0.4 s and then fades, counted from
    // its own start at 0.15 s.
    NoiseBurst(b, 0.15, 1.0, Filter::Band, 400, 2400, 1.2,
               [](double t) { return 0.35 * Attack(t, 0.25) * (t < 0.4 ? 1 : Decay(t - 0.4, 0.2)); }, 75);
    for (int i = 0; i < 14; ++i) Bubble(b, 0.2 + n.Range(0, 0.8), n.Range(500, 1400), n.Range(0.03, 0.06), 0.2);
    return b;
}

Buf Win() {
    Buf b;
    const char* lead[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        Marimba(b, i * 0.14, Note(lead[i]), 0.5, 0.12);
        Bell(b, i * 0.14, Note(lead[i]), 0.2, 0.2);
    }
    const char* chord[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        const double f = Note(chord[i]);
        // The chord comes at 0.7 s, five steps of 0.14 s in, which leaves one step empty after the
        // fourth lead note.
        Tone(b, 0.7, 1.9, [=](double t) { return f * (1 + 0.004 * std::sin(kTwoPi * 5 * t)); },
             [](double t) { return 0.13 * Attack(t, 0.02) * Decay(t, 0.6); }, 1.0, [](double t) { return 0.8 * Decay(t, 0.3); });
        Bell(b, 0.7, f, 0.22, 0.6);
    }
    Marimba(b, 0.7, Note("C3"), 0.45, 0.45);
    Noise n(81);
    for (int i = 0; i < 10; ++i) Bell(b, 0.8 + i * 0.12, n.Range(2000, 3400), 0.05, 0.15);
    return b;
}

Buf Lose() {
    Buf b;
    const char* notes[] = {"E4", "D#4", "D4", "C#4"};
    for (int i = 0; i < 4; ++i) {
        const double f = Note(notes[i]);
        const double dur = i == 3 ? 1.0 : 0.28;
        const Wavetable& w = Wavetable::Hollow();
        double ph = 0;
        Biquad lp;
        // Goes to AddMono directly because Tone can only make sines. Only the last, longer note
        // gets vibrato, which reaches full depth after half a second.
        AddMono(b, i * 0.3, dur + 0.4, [=, &w](double t) mutable {
            const double vib = i == 3 ? 0.012 * std::sin(kTwoPi * 5 * t) * std::min(1.0, t * 2) : 0.0;
            ph += f * (1 + vib) / kRate;
            lp.Lowpass(ExpSweep(2400, 500, dur + 0.3, t), 1.2);
            const double env = Attack(t, 0.02) * (t < dur ? 1.0 : Decay(t - dur, 0.1));
            return lp.Process(w.At(ph)) * 0.5 * env;
        });
    }
    Noise n(91);
    for (int i = 0; i < 8; ++i) Bubble(b, 1.0 + n.Range(0, 0.9), n.Range(300, 700), n.Range(0.04, 0.08), 0.15);
    return b;
}

Buf UseSpinItem() {
    Buf b;
    NoiseBurst(b, 0, 1.5, Filter::Band, 300, 2600, 2.5,
               [](double t) {
                   // rate is multiplied by t again in the sine, so the pulse speed is really 6 +
                   // 16 * t: 6 Hz at the start and 23.6 Hz at 1.1 s. The last factor stays between
                   // 0.1 and 1, so the noise never cuts out between pulses.
                   const double rate = 6 + 8 * t;
                   return 0.6 * Attack(t, 0.15) * (t < 1.1 ? 1 : Decay(t - 1.1, 0.12)) * (0.55 + 0.45 * std::sin(kTwoPi * rate * t));
               },
               95);
    Tone(b, 0, 1.5, [](double t) { return ExpSweep(180, 720, 1.1, t); },
         [](double t) { return 0.25 * Attack(t, 0.2) * (t < 1.1 ? 1 : Decay(t - 1.1, 0.1)); }, 0.5,
         [](double) { return 0.8; });
    return b;
}

Buf SplitBall() {
    Buf b;
    const double f0s[] = {240, 330};
    for (int i = 0; i < 2; ++i) {
        const double f0 = f0s[i];
        Tone(b, i * 0.14, 0.25, [=](double t) { return ExpSweep(f0, f0 * 2.1, 0.09, t); },
             [](double t) { return 0.6 * Attack(t, 0.004) * Decay(t, 0.06); }, 0.5,
             [](double t) { return 2.0 * Decay(t, 0.05); });
    }
    return b;
}

Buf FishInCenter() {
    Buf b;
    Bubble(b, 0, 500, 0.06, 0.5);
    Bubble(b, 0.07, 720, 0.05, 0.4);
    Bell(b, 0.12, Note("A5"), 0.35, 0.25);
    Bell(b, 0.2, Note("E6"), 0.35, 0.3);
    return b;
}

Buf StarDing(int n) {
    // Rising with each star, and a little brighter.
    const char* notes[] = {"C6", "E6", "G6"};
    Buf b;
    const double f = Note(notes[n - 1]);
    // n runs from 1 to 3. Brightness goes 1.0, 1.2, 1.4 and the decay 0.40, 0.45, 0.50 s, so the
    // third star rings longest.
    Bell(b, 0, f, 0.5, 0.35 + 0.05 * n, 0.8 + 0.2 * n);
    Bell(b, 0, f / 2, 0.25, 0.3);
    Noise rng(101u + n);
    for (int i = 0; i < n * 3; ++i) Bell(b, 0.05 + i * 0.05, f * rng.Range(1.9, 2.6), 0.05, 0.08);
    return b;
}

Buf Si() {
    Buf b;
    Tone(b, 0, 0.2, [](double t) { return ExpSweep(1500, 2500, 0.05, t); }, [](double t) { return 0.5 * Attack(t, 0.002) * Decay(t, 0.04); });
    NoiseBurst(b, 0, 0.03, Filter::Band, 6000, 6000, 2, [](double t) { return 0.2 * Decay(t, 0.005); }, 111);
    return b;
}

Buf GetItem() {
    Buf b;
    const char* notes[] = {"G5", "C6", "E6", "G6"};
    for (int i = 0; i < 4; ++i) Bell(b, i * 0.065, Note(notes[i]), 0.4, 0.25);
    // Starts at 0.26 s, exactly where a fifth note of the run would fall, and completes it on C7.
    Tone(b, 0.26, 0.9, [](double t) { return Note("C7") * (1 + 0.004 * std::sin(kTwoPi * 7 * t)); },
         [](double t) { return 0.08 * Attack(t, 0.05) * Decay(t, 0.25); });
    Marimba(b, 0, Note("C4"), 0.3, 0.2);
    return b;
}

Buf ButtonClick() {
    Buf b;
    Tone(b, 0, 0.12, [](double t) { return ExpSweep(950, 420, 0.04, t); }, [](double t) { return 0.7 * Attack(t, 0.001) * Decay(t, 0.022); });
    NoiseBurst(b, 0, 0.02, Filter::Band, 3500, 3500, 1.5, [](double t) { return 0.3 * Decay(t, 0.004); }, 121);
    return b;
}

Buf UiClick() {
    Buf b;
    Tone(b, 0, 0.06, [](double) { return 1900; }, [](double t) { return 0.5 * Attack(t, 0.0007) * Decay(t, 0.009); });
    Tone(b, 0, 0.06, [](double) { return 950; }, [](double t) { return 0.4 * Decay(t, 0.012); });
    return b;
}

Buf Curtain(bool closing) {
    Buf b;
    const double f0 = closing ? 3200 : 320, f1 = closing ? 300 : 3200;
    // The envelope is half a sine wave: zero at both ends and loudest at 0.5 s. The swept cutoff
    // carries the direction, from dull to bright on opening and the reverse on closing.
    NoiseBurst(b, 0, 1.0, Filter::Low, f0, f1, 0.9,
               [](double t) { return 0.7 * std::sin(kTwoPi * 0.5 * std::min(1.0, t)) ; }, closing ? 131 : 133);
    Tone(b, 0, 1.0, [=](double t) { return closing ? ExpSweep(140, 60, 1.0, t) : ExpSweep(60, 140, 1.0, t); },
         [](double t) { return 0.3 * std::sin(kTwoPi * 0.5 * std::min(1.0, t)); });
    if (!closing) {
        Noise n(135);
        for (int i = 0; i < 8; ++i) Bubble(b, 0.2 + i * 0.08, 500 + 90 * i, 0.04, 0.15);
    }
    return b;
}

}  // namespace

void MatchLoudness(std::vector<float>& s, double targetRmsDb, bool activeSpan, double ceilingDb) {
    const double ceiling = DbToGain(ceilingDb);
    const double target = DbToGain(targetRmsDb);
    // Saturation lowers the RMS a little, so each pass measures and scales again, ending as soon
    // as the scaled signal fits under the ceiling. Six passes bound the work when the target is
    // too loud for the material.
    for (int pass = 0; pass < 6; ++pass) {
        const double rms = activeSpan ? ActiveRms(s) : Rms(s);
        // Silence, or an empty buffer, is left as it is; the gain would divide by zero.
        if (rms <= 0) return;
        const double gain = target / rms;
        for (float& x : s) x = static_cast<float>(x * gain);
        if (Peak(s) <= ceiling) return;
        // Gentle saturation only above 70 % of the ceiling, so quiet detail is untouched.
        const double knee = ceiling * 0.7, room = ceiling - knee;
        for (float& x : s) {
            const double a = std::fabs(x);
            // tanh has slope 1 at the knee, so the curve joins the untouched part without a
            // corner, and it cannot exceed the ceiling. With a ceiling of 1, the knee is 0.7 and a
            // sample of 1.0 becomes about 0.93.
            if (a > knee) x = static_cast<float>(std::copysign(knee + room * std::tanh((a - knee) / room), x));
        }
    }
    // Reached only when the last pass still had to saturate. The ceiling wins over the loudness
    // target here: scaling down removes any excess left by float rounding.
    const double p = Peak(s);
    if (p > ceiling)
        for (float& x : s) x = static_cast<float>(x * ceiling / p);
}

std::vector<EffectDef> AllEffects() {
    std::vector<EffectDef> e = {
        {"ShootNormal", ShootNormal},
        {"ShootLaser", ShootLaser},
        {"UseLaserItem", UseLaserItem},
        {"IcyBomb", IcyBomb},
        {"IceBreak", IceBreak},
        {"Combo", Combo},
        {"CenterBreak", CenterBreak},
        {"Win", Win},
        {"Lose", Lose},
        {"UseSpinItem", UseSpinItem},
        {"SplitBall", SplitBall},
        {"FishInCenter", FishInCenter},
        {"Si", Si},
        {"GetItem", GetItem},
        {"ButtonClick", ButtonClick},
        {"UIClick", UiClick},
        {"CurtainClose", [] { return Curtain(true); }},
        {"CurtainOpen", [] { return Curtain(false); }},
    };
    // i is captured by value because the function runs after the loop has ended. The ranges match
    // what the effects accept: BallHit has seven notes and StarDing three.
    for (int i = 1; i <= 7; ++i) e.push_back({"BallHit" + std::to_string(i), [i] { return BallHit(i); }});
    for (int i = 1; i <= 3; ++i) e.push_back({"Compliment" + std::to_string(i), [i] { return Compliment(i); }});
    for (int i = 1; i <= 3; ++i) e.push_back({"StarDing" + std::to_string(i), [i] { return StarDing(i); }});
    return e;
}

}  // namespace sfx
