/*
 * Encrypts and decrypts table data with DES in CBC mode, in memory or, for encryption, from file
 * to file. Both directions take their keys from Keys, so data written under one setting has to be
 * read under the same one. DecryptDataToStream leaves its cipher object in sCurrentStream, where
 * it counts as open until CloseStream or the next decryption; encryption uses a local object and
 * does not touch it. EncryptFile reads the source, calls EncryptData and puts the result in place
 * through a temporary file.
 */
#include "game/data/FileDes.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace StaticDataTool {

std::optional<engine::DesCbc> FileDes::sCurrentStream;
std::optional<StaticData::TableKeys> FileDes::sKeys;

void FileDes::SetKeys(std::optional<StaticData::TableKeys> keys) { sKeys = keys; }

// Keys given to SetKeys win; setting nullopt returns to the current settings, which are looked up
// at each call.
StaticData::TableKeys FileDes::Keys() { return sKeys ? *sKeys : StaticData::TableKeySettings::Current(); }

std::optional<std::vector<uint8_t>> FileDes::DecryptDataToStream(std::span<const uint8_t> bytes) {
    CloseStream();
    const StaticData::TableKeys keys = Keys();
    sCurrentStream.emplace(keys.key, keys.iv);
    engine::DesCbc::DecryptResult result = sCurrentStream->Decrypt(bytes);
    // Only a failed setup yields nullopt; any other decryption error is a warning, and
    // result.bytes is still returned.
    if (result.SetupFailed()) {
        engine::Log::Error("A Cryptographic error occurred: " + result.error);
        return std::nullopt;
    }
    if (!result.Ok()) engine::Log::Warning(result.error);
    return std::move(result.bytes);
}

void FileDes::CloseStream() { sCurrentStream.reset(); }

bool FileDes::IsStreamOpen() { return sCurrentStream.has_value(); }

std::vector<uint8_t> FileDes::EncryptData(std::span<const uint8_t> plain) {
    const StaticData::TableKeys keys = Keys();
    engine::DesCbc des(keys.key, keys.iv);
    if (!des.Valid()) {
        engine::Log::Error("A Cryptographic error occurred: " + des.SetupError());
        return {};
    }
    return des.Encrypt(plain);
}

bool FileDes::EncryptFile(const std::filesystem::path& inFileName, const std::filesystem::path& outFileName,
                          bool deleteSource) {
    std::ifstream in(inFileName, std::ios::binary);
    if (!in) {
        engine::Log::Error("A file error occurred: cannot read " + inFileName.string());
        return false;
    }
    std::vector<uint8_t> plain{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::vector<uint8_t> cipher = EncryptData(plain);
    // EncryptData returns an empty vector when the setup fails; the target has not been touched
    // yet.
    if (cipher.empty()) return false;

    // Write beside the target and rename, so a failed write never leaves half a table behind.
    std::filesystem::path temp = outFileName;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
        if (!out) {
            engine::Log::Error("A file error occurred: cannot write " + temp.string());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, outFileName, ec);
    if (ec) {
        // Logged before the cleanup, which overwrites ec.
        engine::Log::Error("A file error occurred: " + outFileName.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Encrypting in place must not delete the result.
    const bool sameFile = std::filesystem::equivalent(inFileName, outFileName, ec);
    // A source that cannot be deleted is only a warning, since the encrypted file is already in
    // place.
    if (deleteSource && !sameFile && !std::filesystem::remove(inFileName, ec)) {
        engine::Log::Warning("A file error occurred: cannot delete " + inFileName.string() +
                             (ec ? ": " + ec.message() : std::string()));
    }
    return true;
}

}  // namespace StaticDataTool
