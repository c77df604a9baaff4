// Tables encrypted by an independent DES implementation (the openssl command) load exactly like
// tablec's own output, and openssl decrypts what tablec writes.
#include "TableFixtures.h"
#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/TableKeySettings.h"
#include "tools/tablec/TableCompiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace StaticData;
using tabletest::Bytes;
namespace fs = std::filesystem;

std::string Hex(const engine::DesCbc::Block& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    // Two digits per byte, high half first, with leading zeros kept: 0x0A becomes "0a". Dropping a
    // zero would shift the rest of the key.
    for (uint8_t v : b) s += {d[v >> 4], d[v & 15]};
    return s;
}

Bytes ReadAll(const fs::path& p) {
    // A file that cannot be opened reads as empty, so a missing output shows up as a failed
    // comparison.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const Bytes& b) {
    // The stream closes on return, so the bytes are on disk before openssl opens the file.
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Gives each test process its own scratch directory and a way to run the openssl command with the
// keys the game uses. Without the command on the path the tests are skipped, not failed.
class OpensslInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
        mDir = fs::temp_directory_path() / ("ov-openssl-" + std::to_string(::getpid()));
        fs::create_directories(mDir);
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs after a skip in SetUp, and mDir is still empty then. The error code
        // keeps a failed removal from throwing.
        if (!mDir.empty()) fs::remove_all(mDir, ec);
    }

    // Runs openssl enc over in -> out; true on success.
    bool Openssl(bool decrypt, const fs::path& in, const fs::path& out) {
        const TableKeys keys = TableKeySettings::Current();
        // Passing the key and IV as hex avoids a password, so openssl writes bare cipher text
        // without a salt header. Single DES sits in the legacy provider of OpenSSL 3; naming that
        // one stops the automatic load of the default provider, so both are named.
        std::string cmd = "openssl enc " + std::string(decrypt ? "-d " : "") + "-des-cbc -K " + Hex(keys.key) +
                          " -iv " + Hex(keys.iv) + " -provider legacy -provider default -in '" + in.string() +
                          "' -out '" + out.string() + "' 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }

    fs::path mDir;
};

TEST_F(OpensslInterop, OpensslCiphertextLoadsToTheSameRecords) {
    for (const std::string& kind : tablec::TableCompiler::Kinds()) {
        std::string error;
        auto plain = tablec::TableCompiler::CompileXml(fs::path(OV_SOURCE_DIR) / "Assets/Tables" / (kind + ".xml"), error);
        ASSERT_TRUE(plain) << error;
        WriteAll(mDir / "plain", *plain);
        ASSERT_TRUE(Openssl(false, mDir / "plain", mDir / "cipher")) << kind;
        const Bytes theirs = ReadAll(mDir / "cipher");
        const Bytes ours = tabletest::Encrypt(*plain);
        EXPECT_EQ(theirs, ours) << kind;  // CBC with a fixed IV is deterministic

        // Dump runs the loader, which logs for each table. No assertion stands between the two
        // switches, so the console is turned on again on every normal path.
        engine::Log::SetConsoleEnabled(false);
        bool okTheirs = false, okOurs = false;
        auto fromTheirs = tablec::TableCompiler::Dump(kind, theirs, okTheirs);
        auto fromOurs = tablec::TableCompiler::Dump(kind, ours, okOurs);
        engine::Log::SetConsoleEnabled(true);
        EXPECT_TRUE(okTheirs && okOurs) << kind;
        // Without this, two empty dumps would compare equal and pass.
        EXPECT_FALSE(fromOurs.empty()) << kind;
        EXPECT_EQ(fromTheirs, fromOurs) << kind;
    }
}

TEST_F(OpensslInterop, OpensslDecryptsThePackagedTables) {
    for (const std::string& kind : tablec::TableCompiler::Kinds()) {
        std::string error;
        auto plain = tablec::TableCompiler::CompileXml(fs::path(OV_SOURCE_DIR) / "Assets/Tables" / (kind + ".xml"), error);
        ASSERT_TRUE(plain) << error;
        ASSERT_TRUE(Openssl(true, fs::path(OV_RESOURCE_DIR) / "Xml" / (kind + ".bytes"), mDir / "out")) << kind;
        // The packaged file must match a fresh compile of its XML source, so a source edited
        // without repackaging fails here.
        EXPECT_EQ(ReadAll(mDir / "out"), *plain) << kind;
    }
}

}  // namespace
