#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// DES in CBC mode with PKCS#7 padding. Kept only for the data tables, whose format fixes the cipher.
class DesCbc {
public:
    static constexpr size_t kBlockSize = 8;
    using Block = std::array<uint8_t, kBlockSize>;

    enum class Status {
        Ok,
        KeyRejected,     // set-up failed: nothing was decrypted
        IncompleteBlock, // input length is not a multiple of the block size
        BadPadding,      // the last block does not end in valid PKCS#7 padding
    };

    struct DecryptResult {
        // Plaintext that decrypted cleanly: the whole message when ok, otherwise every byte before
        // the damaged block.
        std::vector<uint8_t> bytes;
        Status status = Status::Ok;
        std::string error;

        bool Ok() const { return status == Status::Ok; }
        // True when the failure happened before any block was processed.
        bool SetupFailed() const { return status == Status::KeyRejected; }
    };

    DesCbc(const Block& key, const Block& iv);

    // False for the DES weak and semi-weak keys, which are refused rather than silently used.
    bool Valid() const { return mValid; }
    const std::string& SetupError() const { return mSetupError; }

    // PKCS#7-padded ciphertext; empty when the key was refused.
    std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
    DecryptResult Decrypt(std::span<const uint8_t> cipher) const;

private:
    Block mKey{};
    Block mIv{};
    bool mValid = false;
    std::string mSetupError;
};

}  // namespace engine
