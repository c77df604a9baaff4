/*
 * Turns registered options into callbacks and runs them as matching arguments are found. The Flag,
 * Text, Number and Size forms reduce to an Option record whose accept callback checks the text and
 * stores the result. Parse finds the record by exact name, feeds it the next argument if it takes
 * a value, and builds the error text on refusal. Callbacks hold references to the caller's
 * variables, which must therefore outlive the last Parse.
 */
#include "engine/platform/CommandLine.h"

#include <algorithm>

namespace engine {

CommandLine& CommandLine::Flag(std::string name, bool& out) {
    return Flag(std::move(name), [&out] { out = true; });
}

CommandLine& CommandLine::Flag(std::string name, std::function<void()> set) {
    mOptions.push_back({std::move(name), false, {}, [set = std::move(set)](const std::string&) {
                            set();
                            return true;
                        }});
    return *this;
}

CommandLine& CommandLine::Text(std::string name, std::string& out) {
    return Value(std::move(name), "a value", [&out](const std::string& v) {
        out = v;
        return true;
    });
}

CommandLine& CommandLine::Value(std::string name, std::string what, std::function<bool(const std::string&)> accept) {
    mOptions.push_back({std::move(name), true, std::move(what), std::move(accept)});
    return *this;
}

CommandLine& CommandLine::Size(std::string name, int& width, int& height, SizeLimits limits, std::string what,
                               bool* given) {
    return Value(std::move(name), std::move(what), [&width, &height, limits, given](const std::string& v) {
        const size_t x = v.find('x');
        if (x == std::string::npos) return false;
        int w = 0, h = 0;
        const char* end = v.data() + v.size();
        auto [wEnd, wErr] = std::from_chars(v.data(), v.data() + x, w);
        auto [hEnd, hErr] = std::from_chars(v.data() + x + 1, end, h);
        // Both numbers must use up their whole part: "640x480x2" fails because the height stops at
        // the second x. Nothing is written to the outputs until every check has passed.
        if (wErr != std::errc() || wEnd != v.data() + x || hErr != std::errc() || hEnd != end) return false;
        // The product is taken in 64 bits, since two large sides could overflow an int before the
        // pixel limit is compared.
        if (std::min(w, h) < limits.minSide || std::max(w, h) > limits.maxSide || int64_t{w} * h > limits.maxPixels)
            return false;
        width = w;
        height = h;
        if (given) *given = true;
        return true;
    });
}

// Options are applied as they are met, so those before a failing argument keep their effect. With
// a name registered twice, the first registration wins.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) const {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto option = std::find_if(mOptions.begin(), mOptions.end(), [&](const Option& o) { return o.name == arg; });
        if (option == mOptions.end()) {
            error = "unknown argument '" + arg + "'";
            return false;
        }
        if (!option->takesValue) {
            option->accept({});
            continue;
        }
        // The next argument is taken as the value even if it is itself an option name.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (!option->accept(value)) {
            error = arg + " needs " + option->what + ", got '" + value + "'";
            return false;
        }
    }
    return true;
}

}  // namespace engine
