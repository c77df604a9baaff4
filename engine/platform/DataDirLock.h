#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An exclusive hold on a data folder for as long as the object lives, so that two programs never write
// one player's progress over each other. Advisory (flock on a file "lock" inside the folder); the
// kernel lets it go when the process ends, however it ends.
class DataDirLock {
public:
    static constexpr const char* kFileName = "lock";

    enum class Result {
        Held,          // this process holds the folder
        HeldByOther,   // another process holds it
        Unavailable,   // no lock file could be made there (the folder is not usable)
    };

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the folder without waiting; `why` tells what stood in the way.
    Result Acquire(const std::filesystem::path& dir, std::string& why);
    void Release();
    bool Holds() const { return mFd >= 0; }

private:
    int mFd = -1;
};

}  // namespace engine
