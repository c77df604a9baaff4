/*
 * Encrypts and authenticates one value at a time under a key held by the object. Seal builds the
 * whole record in one buffer around a fresh nonce from RandomBytes; Open splits such a record and
 * repeats the same cipher steps to recompute its tag. Both must feed in the name before the text,
 * or the tags would not agree.
 */
#include "engine/platform/PrefsCipher.h"

#include <nettle/chacha-poly1305.h>
#include <nettle/memops.h>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

PrefsCipher::PrefsCipher(std::vector<uint8_t> key) : mKey(std::move(key)) {
    // Clearing a wrong-sized key makes Valid() false, so Seal and Open return before the cipher
    // reads kKeySize bytes from it.
    if (mKey.size() != kKeySize) mKey.clear();
}

bool PrefsCipher::RandomBytes(uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = getrandom(out + done, size - done, 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (done == size) return true;

    // Continues from `done`, keeping the bytes getrandom already delivered.
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (done < size) {
        ssize_t n = read(fd, out + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fd);
    return done == size;
}

std::optional<std::vector<uint8_t>> PrefsCipher::Seal(std::string_view name, std::string_view plain) const {
    if (!Valid()) return std::nullopt;
    // An empty value still takes kOverhead bytes, 1 + 12 + 16 = 29.
    std::vector<uint8_t> out(kOverhead + plain.size());
    out[0] = kVersion;
    uint8_t* nonce = out.data() + 1;
    if (!RandomBytes(nonce, kNonceSize)) return std::nullopt;

    chacha_poly1305_ctx ctx;
    chacha_poly1305_set_key(&ctx, mKey.data());
    chacha_poly1305_set_nonce(&ctx, nonce);
    chacha_poly1305_update(&ctx, name.size(), reinterpret_cast<const uint8_t*>(name.data()));
    chacha_poly1305_encrypt(&ctx, plain.size(), out.data() + 1 + kNonceSize,
                            reinterpret_cast<const uint8_t*>(plain.data()));
    chacha_poly1305_digest(&ctx, kTagSize, out.data() + 1 + kNonceSize + plain.size());
    return out;
}

std::optional<std::string> PrefsCipher::Open(std::string_view name, const uint8_t* sealed, size_t size) const {
    if (!Valid() || size < kOverhead || sealed[0] != kVersion) return std::nullopt;
    // The size check above keeps this from wrapping below zero: 34 sealed bytes give 5 of text, 29
    // give none.
    size_t length = size - kOverhead;
    const uint8_t* nonce = sealed + 1;
    const uint8_t* cipher = nonce + kNonceSize;
    const uint8_t* tag = cipher + length;

    chacha_poly1305_ctx ctx;
    chacha_poly1305_set_key(&ctx, mKey.data());
    chacha_poly1305_set_nonce(&ctx, nonce);
    chacha_poly1305_update(&ctx, name.size(), reinterpret_cast<const uint8_t*>(name.data()));
    std::string plain(length, '\0');
    chacha_poly1305_decrypt(&ctx, length, reinterpret_cast<uint8_t*>(plain.data()), cipher);
    uint8_t digest[kTagSize];
    chacha_poly1305_digest(&ctx, kTagSize, digest);
    // The text is already decrypted here but leaves only if the tag matches; the comparison's
    // timing does not depend on where the bytes differ.
    if (!nettle_memeql_sec(digest, tag, kTagSize)) return std::nullopt;
    return plain;
}

}  // namespace engine
