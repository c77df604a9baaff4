#pragma once
#include "engine/crypto/DesCbc.h"
#include "game/data/TableKeySettings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace StaticDataTool {

// DES-CBC-PKCS#7 of the data table files, with the program's table key and IV.
class FileDes {
public:
    // The decrypted bytes, positioned at their start. A failure part-way is logged and keeps the
    // bytes before the damage; a set-up failure logs "A Cryptographic error occurred: ..." and
    // yields nothing. Closes the previous decryption first.
    static std::optional<std::vector<uint8_t>> DecryptDataToStream(std::span<const uint8_t> bytes);
    // Releases the decryptor of the last DecryptDataToStream.
    static void CloseStream();
    static bool IsStreamOpen();

    // Ciphertext of the whole input; empty when the key is refused (logged).
    static std::vector<uint8_t> EncryptData(std::span<const uint8_t> plain);
    // Encrypts a file into outFileName (replacing it), optionally deleting the source. False, with
    // a logged error, when a file cannot be read or written or the key is refused.
    static bool EncryptFile(const std::filesystem::path& inFileName, const std::filesystem::path& outFileName,
                            bool deleteSource);

    // Keys used instead of TableKeySettings::Current(); nullopt goes back to the settings.
    static void SetKeys(std::optional<StaticData::TableKeys> keys);
    static StaticData::TableKeys Keys();

private:
    static std::optional<engine::DesCbc> sCurrentStream;
    static std::optional<StaticData::TableKeys> sKeys;
};

}  // namespace StaticDataTool
