/*
 * Plays batches of levels in child processes and gathers the answer files they leave.
 * WorkerPool::Run keeps up to `jobs` children going, each recorded under its process id with its
 * batch and folder. When waitpid reports one, Collect turns its folder into answers and at most
 * one failure, and returns the levels not reached, which queue up as a new batch. Such a batch is
 * always smaller than the one it came from, so the loop comes to an end even if every worker dies.
 */
#include "WorkerPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

extern char** environ;

namespace levelcheck {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxAnswerBytes = 1 << 20;
constexpr size_t kLogTailBytes = 1500;

// A file that cannot be opened reads as empty. The buffer starts at the full limit and is cut to
// the bytes that arrived, so a longer file is silently truncated.
std::string ReadFile(const fs::path& p, size_t limit) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::string s(limit, '\0');
    in.read(s.data(), static_cast<std::streamsize>(limit));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

std::string LogTail(const fs::path& log) {
    std::error_code ec;
    const auto size = fs::file_size(log, ec);
    if (ec) return {};
    std::ifstream in(log, std::ios::binary);
    // A log of 4000 bytes is read from byte 2500, which may fall in the middle of a line.
    const auto from = size > kLogTailBytes ? size - kLogTailBytes : 0;
    in.seekg(static_cast<std::streamoff>(from));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The levels stand in playing order, which Collect relies on to tell where a worker stopped.
struct Running {
    std::vector<int> levels;
    fs::path dir;
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of the log: stderr becomes a copy of that descriptor, so both
    // streams share one file position and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv only points into `all`, so the strings must be complete before this loop and outlive
    // the spawn call. The list has to end with a null pointer.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// An answer counts only if it parses and names the level asked for; Collect takes anything else as
// not answered.
std::optional<WorkerAnswer> ReadAnswer(const fs::path& dir, int level) {
    std::string error;
    auto answer = WorkerAnswer::Parse(ReadFile(dir / CheckOptions::AnswerFile(level), kMaxAnswerBytes), error);
    if (answer && answer->level == level) return answer;
    return std::nullopt;
}

// `waited` is the status from waitpid, or empty when the child vanished without one. A worker that
// exits with 0 but leaves a level unanswered gets the last reason.
WorkerAnswer Failed(const Running& job, int level, std::optional<int> waited) {
    const int status = waited.value_or(0);
    WorkerAnswer failed;
    failed.level = level;
    if (!waited)
        failed.error = "the worker was lost";
    else if (WIFSIGNALED(status))
        failed.error = "the worker was killed by signal " + std::to_string(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        failed.error = "the worker exited with " + std::to_string(WEXITSTATUS(status));
    else
        failed.error = "the worker gave no answer";
    const std::string tail = LogTail(job.dir / "log.txt");
    if (!tail.empty()) failed.error += "; its log ends with:\n" + tail;
    return failed;
}

// The answers a finished worker left; the first level it did not answer failed with it, and the
// levels after that one are handed back to be played by another worker.
std::vector<int> Collect(const Running& job, std::optional<int> waited, std::map<int, WorkerAnswer>& answers) {
    std::vector<int> unplayed;
    bool failedOne = false;
    // A worker writes each answer as it finishes a level, so the first gap is where it stopped.
    // With levels 9, 7, 5 and an answer for 9 alone, 7 is marked failed and 5 is returned.
    for (int level : job.levels) {
        if (auto answer = ReadAnswer(job.dir, level)) {
            answers[level] = *answer;
        } else if (!failedOne) {
            answers[level] = Failed(job, level, waited);
            failedOne = true;
        } else {
            unplayed.push_back(level);
        }
    }
    return unplayed;
}

}  // namespace

std::vector<WorkerAnswer> WorkerPool::Run(const std::string& program, const CheckOptions& options,
                                          const fs::path& scratch) {
    const int jobs = std::max(1, std::min(options.jobs, static_cast<int>(options.levels.size())));
    // The biggest levels usually come last in the list and take longest: they are dealt out first,
    // one to each worker in turn, so every worker gets a like share of big and small ones.
    std::vector<std::vector<int>> queue(static_cast<size_t>(jobs));
    size_t next = 0;
    // Levels 1 to 5 over two workers are dealt as 5, 3, 1 and 4, 2.
    for (auto it = options.levels.rbegin(); it != options.levels.rend(); ++it)
        queue[next++ % queue.size()].push_back(*it);
    std::map<pid_t, Running> running;
    std::map<int, WorkerAnswer> answers;
    int workers = 0;

    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
            // The number keeps rising, so a replacement worker gets a fresh folder and never mixes
            // its log and answers with those of the dead one.
            Running job{queue.front(), scratch / ("worker-" + std::to_string(++workers))};
            queue.erase(queue.begin());
            std::error_code ec;
            fs::create_directories(job.dir, ec);
            const pid_t pid = ec ? -1 : Spawn(program, options.WorkerArgs(job.levels, job.dir.string()), job.dir / "log.txt");
            if (pid < 0) {
                const std::string why = ec ? ec.message() : std::string(std::strerror(errno));
                // These levels are answered here and not queued again; otherwise a program that
                // cannot start would be tried forever.
                for (int level : job.levels) {
                    WorkerAnswer failed;
                    failed.level = level;
                    failed.error = "cannot start a worker: " + why;
                    answers[level] = failed;
                }
                continue;
            }
            running[pid] = job;
        }
        // Nothing running here means the queue is empty too, so this ends the outer loop instead
        // of waiting for a child that does not exist.
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            // No child left to wait for: whatever still counts as running has vanished.
            for (auto& [pid, job] : running)
                if (auto rest = Collect(job, std::nullopt, answers); !rest.empty()) queue.push_back(rest);
            running.clear();
            continue;
        }
        auto it = running.find(done);
        // waitpid(-1) reports any child of this process, so one the pool did not start is passed
        // over.
        if (it == running.end()) continue;
        if (auto rest = Collect(it->second, status, answers); !rest.empty()) queue.push_back(rest);
        running.erase(it);
    }

    std::vector<WorkerAnswer> out;
    // Each level has been settled by now, as answered or as failed. A level listed twice gets the
    // same answer in both places.
    for (int level : options.levels) out.push_back(answers[level]);
    return out;
}

}  // namespace levelcheck
