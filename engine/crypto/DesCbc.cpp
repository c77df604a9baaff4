/*
 * Encrypts and decrypts whole buffers with DES-CBC through Nettle. The constructor tests the key
 * once and keeps the verdict, which both directions check first. Each call then builds its own key
 * schedule and copies the IV, so calls do not affect one another.
 */
#include "engine/crypto/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstring>

namespace engine {
namespace {

// Nettle's CBC routines call the cipher through an untyped context pointer; this adapter restores
// the type.
void DesEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DesDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

DesCbc::DesCbc(const Block& key, const Block& iv) : mKey(key), mIv(iv) {
    des_ctx ctx;
    mValid = des_set_key(&ctx, mKey.data()) == 1;
    if (!mValid) mSetupError = "Specified key is a known weak key for DES and cannot be used.";
}

std::vector<uint8_t> DesCbc::Encrypt(std::span<const uint8_t> plain) const {
    if (!mValid) return {};
    des_ctx ctx;
    des_set_key(&ctx, mKey.data());
    // Padding is 1 to 8 bytes, never 0: 13 bytes get 3 (16 in all), 16 bytes get 8 (24 in all).
    const size_t pad = kBlockSize - plain.size() % kBlockSize;
    std::vector<uint8_t> out(plain.size() + pad);
    if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
    std::memset(out.data() + plain.size(), static_cast<int>(pad), pad);
    // The CBC call overwrites the IV it is given, so it works on a copy.
    Block iv = mIv;
    cbc_encrypt(&ctx, DesEncrypt, kBlockSize, iv.data(), out.size(), out.data(), out.data());
    return out;
}

DesCbc::DecryptResult DesCbc::Decrypt(std::span<const uint8_t> cipher) const {
    DecryptResult result;
    if (!mValid) {
        result.status = Status::KeyRejected;
        result.error = mSetupError;
        return result;
    }
    des_ctx ctx;
    des_set_key(&ctx, mKey.data());

    // Only whole blocks are decrypted: 20 bytes give 16.
    const size_t whole = cipher.size() - cipher.size() % kBlockSize;
    result.bytes.resize(whole);
    Block iv = mIv;
    if (whole > 0) cbc_decrypt(&ctx, DesDecrypt, kBlockSize, iv.data(), whole, result.bytes.data(), cipher.data());

    if (whole != cipher.size() || whole == 0) {
        // Every complete block is sound; only the cut-off tail is lost (and with it the padding).
        result.status = Status::IncompleteBlock;
        result.error = "The input data is not a complete block (" + std::to_string(cipher.size()) + " bytes).";
        return result;
    }
    const uint8_t pad = result.bytes.back();
    // The range check comes first and stops the loop from indexing with an oversized count.
    bool padOk = pad >= 1 && pad <= kBlockSize;
    for (size_t i = 0; padOk && i < pad; ++i) padOk = result.bytes[whole - 1 - i] == pad;
    if (!padOk) {
        // The last block cannot be trusted, so keep what came before it.
        result.bytes.resize(whole - kBlockSize);
        result.status = Status::BadPadding;
        result.error = "Padding is invalid and cannot be removed.";
        return result;
    }
    result.bytes.resize(whole - pad);
    return result;
}

}  // namespace engine
