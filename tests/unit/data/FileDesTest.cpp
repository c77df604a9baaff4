/*
 * Checks the FileDes round trip on small files in a scratch directory: EncryptFile writes the
 * cipher file, and DecryptDataToStream must give the plain bytes back. The fixture writes a fresh
 * plain file before each test and removes the directory afterwards, so the tests do not depend on
 * their order.
 */
#include "engine/core/Log.h"
#include "game/data/FileDes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using StaticDataTool::FileDes;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileDesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("ov-filedes-" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        std::ofstream(mDir / "plain", std::ios::binary) << "record stream";
    }
    void TearDown() override { fs::remove_all(mDir); }
    fs::path mDir;
};

TEST_F(FileDesTest, EncryptFileWritesWhatDecryptReads) {
    // The old content is longer than the new cipher text, so bytes left over from it would spoil
    // the decryption.
    std::ofstream(mDir / "out", std::ios::binary) << "an older, longer file to be replaced entirely";
    ASSERT_TRUE(FileDes::EncryptFile(mDir / "plain", mDir / "out", false));
    EXPECT_TRUE(fs::exists(mDir / "plain"));
    auto stream = FileDes::DecryptDataToStream(ReadAll(mDir / "out"));
    // Closed before the assertion, which may return early and would leave the stream open for
    // later tests.
    FileDes::CloseStream();
    ASSERT_TRUE(stream);
    EXPECT_EQ(std::string(stream->begin(), stream->end()), "record stream");
    EXPECT_FALSE(fs::exists(mDir / "out.tmp"));
}

TEST_F(FileDesTest, DeleteSourceRemovesItUnlessItIsTheOutput) {
    ASSERT_TRUE(FileDes::EncryptFile(mDir / "plain", mDir / "out", true));
    EXPECT_FALSE(fs::exists(mDir / "plain"));

    std::ofstream(mDir / "plain", std::ios::binary) << "record stream";
    // Source and output are the same path, so deleting the source here would lose the result. The
    // same plain bytes and key must give the cipher text of the first run.
    ASSERT_TRUE(FileDes::EncryptFile(mDir / "plain", mDir / "plain", true));
    EXPECT_EQ(ReadAll(mDir / "plain"), ReadAll(mDir / "out"));
}

TEST_F(FileDesTest, UnreadableSourceIsAFileError) {
    engine::LogCapture cap;
    EXPECT_FALSE(FileDes::EncryptFile(mDir / "missing", mDir / "out", false));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "A file error occurred: "));
    EXPECT_FALSE(fs::exists(mDir / "out"));
}

}  // namespace
