#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Seals single preference values with ChaCha20-Poly1305. A sealed value is
//   version (1 byte) | nonce (12) | ciphertext | tag (16)
// with the preference's key name as associated data, so a value copied under another name, sealed
// under another key or altered in any byte fails to open.
class PrefsCipher {
public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kNonceSize = 12;
    static constexpr size_t kTagSize = 16;
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kOverhead = 1 + kNonceSize + kTagSize;

    // An empty or wrong-sized key makes a cipher that seals nothing and opens nothing.
    explicit PrefsCipher(std::vector<uint8_t> key);

    bool Valid() const { return mKey.size() == kKeySize; }

    // nullopt when no random nonce could be had or the cipher is not valid.
    std::optional<std::vector<uint8_t>> Seal(std::string_view name, std::string_view plain) const;
    // nullopt on any mismatch; never partial output.
    std::optional<std::string> Open(std::string_view name, const uint8_t* sealed, size_t size) const;

    // Fills `out` from the kernel's random source (getrandom, then /dev/urandom).
    static bool RandomBytes(uint8_t* out, size_t size);

private:
    std::vector<uint8_t> mKey;
};

}  // namespace engine
