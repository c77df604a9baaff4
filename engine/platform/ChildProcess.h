#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// A program run in the background with its output thrown away. Poll() never blocks, so a frame loop
// can watch it; the destructor ends a child still running.
class ChildProcess {
public:
    enum class State { Idle, Running, Exited, Failed };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] (a path) with the arguments; false, with the reason in `why`, when it cannot run.
    bool Start(const std::vector<std::string>& args, std::string& why);
    // Running until the child has ended; then Exited (exitCode() tells how) or Failed (killed by a signal).
    State Poll();
    int exitCode() const { return mExitCode; }
    void Kill();

private:
    pid_t mPid = -1;
    State mState = State::Idle;
    int mExitCode = -1;
};

}  // namespace engine
