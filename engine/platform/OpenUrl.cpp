/*
 * Checks a URL against a short list of schemes and then starts xdg-open with it as a single
 * argument. Open runs IsAllowed first, then passes the argument vector either to the launcher set
 * by SetLauncher or to Spawn, which forks twice and reports through a pipe whether the program
 * started. Success means that xdg-open was started, not that a page was shown.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"
#include "engine/platform/Http.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
OpenUrl::Launcher gLauncher;

// Starts argv[0] detached: a short-lived child forks the program and exits, so the browser is never
// our zombie. A close-on-exec pipe tells whether the exec itself worked.
bool Spawn(const std::vector<std::string>& args, std::string& why) {
    // Built before the fork, since allocating memory in the forked child of a threaded process can
    // deadlock. The pointers borrow from args, which must outlive the exec.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        why = std::strerror(errno);
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeFds[0]);
        // A session of its own keeps the program clear of the terminal's signals, such as Ctrl+C.
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
            if (devNull >= 0) dup2(devNull, STDIN_FILENO);
            execvp(argv[0], argv.data());
            int err = errno;
            ssize_t ignored = write(pipeFds[1], &err, sizeof err);
            (void)ignored;
            // Leaves without running exit handlers or flushing stdio buffers, which are copies of
            // the parent's.
            _exit(127);
        }
        if (grandchild < 0) {
            int err = errno;
            ssize_t ignored = write(pipeFds[1], &err, sizeof err);
            (void)ignored;
        }
        _exit(0);
    }
    // The parent must drop its write end, or the read below would never see end of file.
    close(pipeFds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    // Waits for the outcome: a successful exec closes the last write end and read gives 0, while a
    // failed exec or second fork sends its errno.
    ssize_t n;
    while ((n = read(pipeFds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(pipeFds[0]);
    if (n > 0) {
        why = std::strerror(err);
        return false;
    }
    return true;
}

// For log lines: no control characters from outside, and no endless lines.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// The prefix must be in lower case, as only the text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool OpenUrl::IsAllowed(std::string_view url) {
    if (Http::IsAcceptedUrl(url)) return true;
    // "mailto:" is 7 characters long, so a length of exactly 7 means there is no address.
    if (!StartsWithNoCase(url, "mailto:") || url.size() == 7 || url.size() > 8192) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

void OpenUrl::SetLauncher(Launcher launcher) {
    std::lock_guard lock(gMutex);
    gLauncher = std::move(launcher);
}

bool OpenUrl::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Error("OpenUrl: refused " + Printable(url));
        return false;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    Launcher launcher;
    {
        std::lock_guard lock(gMutex);
        // Copied so that the launcher runs without the lock and may itself call SetLauncher.
        launcher = gLauncher;
    }
    // Stands as the reason when a custom launcher returns false; Spawn replaces it with the
    // system's error text.
    std::string why = "launcher failed";
    bool launched = launcher ? launcher(argv) : Spawn(argv, why);
    if (!launched) {
        Log::Error("OpenUrl: could not start xdg-open for " + Printable(url) + ": " + why);
        return false;
    }
    return true;
}

}  // namespace engine
