// Runs a libFuzzer entry point without libFuzzer: every file named on the command line (or in a named
// folder), then a number of random and mutated inputs. Used where the compiler has no -fsanitize=fuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The target is linked in from elsewhere, and main feeds it in two stages: first the collected
// files unchanged, then inputs made from them or from nothing. The target's return value is
// ignored, so a failure shows only as the process dying.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A file that cannot be opened gives an empty input.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    std::vector<std::vector<uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Without a value after it, the option falls through and is treated as a path.
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        std::filesystem::path path(arg);
        if (std::filesystem::is_directory(path)) {
            for (auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
        } else if (std::filesystem::is_regular_file(path)) {
            corpus.push_back(ReadFile(path));
        }
    }
    for (auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());

    // The fixed seed makes a run repeatable with the same build and the same corpus order.
    std::mt19937 rng(12345);
    for (long r = 0; r < runs; ++r) {
        std::vector<uint8_t> input;
        // About three in four inputs mutate a corpus entry; the rest, or all if the corpus is
        // empty, are random.
        if (!corpus.empty() && rng() % 4 != 0) {
            input = corpus[rng() % corpus.size()];
            // One to eight edits, applied one after another. They can empty the input midway,
            // hence the checks before each modulo.
            int edits = 1 + static_cast<int>(rng() % 8);
            for (int e = 0; e < edits; ++e) {
                switch (rng() % 4) {
                    case 0:
                        if (!input.empty()) input[rng() % input.size()] = static_cast<uint8_t>(rng());
                        break;
                    case 1:
                        if (!input.empty()) input.erase(input.begin() + static_cast<long>(rng() % input.size()));
                        break;
                    // Inserts before an existing byte, or at the start when there is none.
                    case 2: input.insert(input.begin() + static_cast<long>(input.empty() ? 0 : rng() % input.size()),
                                         static_cast<uint8_t>(rng()));
                        break;
                    case 3:
                        // Always shortens: 5 bytes become 0 to 4.
                        if (!input.empty()) input.resize(rng() % input.size());
                        break;
                }
            }
        } else {
            // Lengths run from 0 to 511.
            input.resize(rng() % 512);
            for (auto& b : input) b = static_cast<uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz smoke: %zu corpus inputs, %ld generated inputs, no crash\n", corpus.size(), runs);
    return 0;
}
