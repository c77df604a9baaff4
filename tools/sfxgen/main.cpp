// sfxgen: synthesises every sound effect and music loop of the game.
//   sfxgen --out DIR   writes DIR/Sfx/<name>.wav, DIR/Music/<name>.wav and DIR/sounds-manifest.txt
//   sfxgen --list      prints every resource path
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/sfxgen/MusicComposer.h"
#include "tools/sfxgen/SfxLibrary.h"
#include "tools/sfxgen/Synth.h"
#include "tools/sfxgen/WavFile.h"

namespace fs = std::filesystem;
using namespace sfx;

namespace {

// Drops the inaudible tail and softens both ends so an effect never starts or stops with a click.
void Finish(std::vector<float>& s) {
    // Ends up just past the last sample of at least 1e-4 in magnitude, or at 0 for a silent
    // buffer.
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < 1e-4f) --end;
    // Keeps about 10 ms after that sample, so the 8 ms fade-out falls on the near-silent tail and
    // not on audible sound. The min stops resize from lengthening the buffer.
    s.resize(std::min(s.size(), end + static_cast<size_t>(0.01 * kRate)));
    FadeEdges(s, 0.001, 0.008);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    bool list = false;
    constexpr const char* kUsage = "usage: sfxgen [--out DIR] [--list]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing --out without a value fails this test and ends in the usage error.
        if (a == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (a == "--list") list = true;
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (outDir.empty() && !list) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto effects = AllEffects();
    const auto tracks = AllTracks();
    std::vector<std::string> paths;
    // Tracks come before effects here and in the job numbering below, so paths[i] is the name of
    // job i. The two orders must stay the same.
    for (const auto& t : tracks) paths.push_back("Music/" + t.name);
    for (const auto& e : effects) paths.push_back("Sfx/" + e.name);
    if (list) {
        for (const auto& p : paths) std::printf("%s\n", p.c_str());
        // With both options given, the list is printed and the files are rendered as well.
        if (outDir.empty()) return 0;
    }

    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "Sfx", ec);
    fs::create_directories(fs::path(outDir) / "Music", ec);

    // The music loops are the long jobs: they are handed out first.
    const size_t jobs = tracks.size() + effects.size();
    // One slot per job: no two threads touch the same string, so no lock is needed.
    std::vector<std::string> errors(jobs);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker; a worker stops at its first
        // index past the end.
        for (size_t i = next++; i < jobs; i = next++) {
            WavData wav;
            if (i < tracks.size()) {
                wav = RenderTrack(tracks[i]);
            } else {
                // With 3 tracks, job 3 is effects[0].
                const auto& e = effects[i - tracks.size()];
                wav.channels = 1;
                wav.sampleRate = kRate;
                wav.samples = e.render();
                // Trimming and fading come first, so the loudness is matched on the samples that
                // will be written.
                Finish(wav.samples);
                MatchLoudness(wav.samples, kEffectRmsDb, true, kPeakCeilingDb);
            }
            const fs::path file = fs::path(outDir) / (paths[i] + ".wav");
            std::string err;
            if (!WriteWav16(file.string(), wav, &err)) errors[i] = err;
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; one worker still runs then.
    const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < workers; ++t) pool.emplace_back(work);
    // errors may be read only after every worker has ended.
    for (auto& t : pool) t.join();

    int failures = 0;
    for (const auto& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "sfxgen: %s\n", e.c_str());
            ++failures;
        }
    // The manifest is written only when every sound was, so it does not list a file that failed in
    // this run.
    if (failures == 0) {
        std::ofstream m(fs::path(outDir) / "sounds-manifest.txt", std::ios::trunc);
        for (const auto& p : paths) m << p << '\n';
        if (!m) {
            std::fprintf(stderr, "sfxgen: cannot write the manifest\n");
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
