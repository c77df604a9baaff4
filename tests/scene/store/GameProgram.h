#pragma once
// The real program run from a test: its exit code and everything it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace ovtest {

struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr
};

// `prefix` goes before the program: environment assignments or a command that runs it.
inline Outcome RunGame(const std::string& args, const std::string& prefix = "") {
    std::string cmd = prefix + " timeout 120 " + std::string(OV_GAME_BINARY) + " " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.output.append(buf, n);
    int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace ovtest
