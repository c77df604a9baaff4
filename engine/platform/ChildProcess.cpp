/*
 * Starts a program with fork and exec and tracks it by pid until it is collected. Start() ends an
 * earlier child first and returns only once the exec has worked or failed; after that Poll() or
 * Kill() collects the child, and both clear the pid, since the system may reuse the number.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Start(const std::vector<std::string>& args, std::string& why) {
    Kill();
    if (args.empty() || args[0].empty()) {
        why = "no program";
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // A close-on-exec pipe carries the exec's errno back, so a missing program is reported here.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        why = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        setpgid(0, 0);  // its own group, so Kill() also ends the workers it starts
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        const int err = errno;
        (void)!write(fds[1], &err, sizeof err);
        // _exit skips the exit handlers and buffered output copied from the parent.
        _exit(127);
    }
    // The parent's write end must go, or the read below would never see the end of the pipe. A
    // successful exec closes the child's copy, so n is 0; a failed one sends a whole int.
    close(fds[1]);
    int err = 0;
    ssize_t n;
    do n = read(fds[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(fds[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        waitpid(child, nullptr, 0);
        why = std::strerror(err);
        return false;
    }
    mPid = child;
    mState = State::Running;
    mExitCode = -1;
    return true;
}

ChildProcess::State ChildProcess::Poll() {
    if (mState != State::Running) return mState;
    int status = 0;
    const pid_t r = waitpid(mPid, &status, WNOHANG);
    if (r == 0) return mState;
    if (r == mPid && WIFEXITED(status)) {
        mState = State::Exited;
        mExitCode = WEXITSTATUS(status);
    } else {
        mState = State::Failed;
    }
    mPid = -1;
    return mState;
}

void ChildProcess::Kill() {
    if (mState != State::Running) return;
    // A negative pid addresses the whole group, which the child set up before its exec.
    kill(-mPid, SIGTERM);
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
    mState = State::Failed;
}

}  // namespace engine
