// The game's and the editor's scripts from arbitrary bytes: a refusal names its line, and every
// command taken names a line of the text, in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scenes/editor/EditorScript.h"
#include "scenes/runner/ScenarioScript.h"

namespace {

template <typename Script>
void Check(const std::string& text) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::string error;
    auto script = Script::Parse(text, error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return;
    }
    int last = 0;
    for (const auto& command : script->commands()) {
        if (command.line <= last || command.line > lines) std::abort();
        last = command.line;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check<ScenarioScript>(text);
    Check<EditorScript>(text);
    return 0;
}
