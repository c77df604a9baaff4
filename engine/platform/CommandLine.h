#pragma once
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A program's command-line options, each told what it sets; Parse walks the arguments once and
// stops at the first it cannot take, with a sentence for the user.
class CommandLine {
public:
    // NAME alone: sets `out`, or runs `set`.
    CommandLine& Flag(std::string name, bool& out);
    CommandLine& Flag(std::string name, std::function<void()> set);
    // NAME VALUE: any text but an empty one.
    CommandLine& Text(std::string name, std::string& out);
    // NAME VALUE: a value `accept` takes; else "NAME needs WHAT, got 'VALUE'".
    CommandLine& Value(std::string name, std::string what, std::function<bool(const std::string&)> accept);
    // NAME N: a whole number from `min` to `max`.
    template <typename T>
    CommandLine& Number(std::string name, T& out, T min, T max, std::string what = "a whole number") {
        return Value(std::move(name), std::move(what), [&out, min, max](const std::string& v) {
            T n{};
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || ptr != v.data() + v.size() || n < min || n > max) return false;
            out = n;
            return true;
        });
    }

    struct SizeLimits {
        int minSide = 64;
        int maxSide = 4096;
        int64_t maxPixels = INT64_MAX;
    };
    // NAME WIDTHxHEIGHT within `limits`; `given` (if any) is set when it was.
    CommandLine& Size(std::string name, int& width, int& height, SizeLimits limits, std::string what,
                      bool* given = nullptr);

    bool Parse(const std::vector<std::string>& args, std::string& error) const;

private:
    struct Option {
        std::string name;
        bool takesValue = false;
        std::string what;
        std::function<bool(const std::string&)> accept;
    };
    std::vector<Option> mOptions;
};

}  // namespace engine
