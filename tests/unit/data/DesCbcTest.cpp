/*
 * Checks DES in CBC mode with PKCS#7 padding against a known result, over a range of lengths, on
 * damaged input and with refused keys. Encrypt returns plain bytes, while Decrypt returns bytes
 * together with a status and an error text, so damaged input can still give back its leading
 * blocks.
 */
#include "engine/crypto/DesCbc.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using engine::DesCbc;
using Bytes = std::vector<uint8_t>;

const DesCbc::Block kKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
const DesCbc::Block kIv = {0x12, 0x34, 0x56, 0x78, 0x90, 0xab, 0xcd, 0xef};

// Counts up from 1, so blocks that are lost or swapped show up in a comparison.
Bytes Plain(size_t n) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), uint8_t(1));
    return b;
}

TEST(DesCbc, MatchesThePublishedCbcExample) {
    // FIPS 81 CBC example; the fourth block is the PKCS#7 padding block.
    const std::string text = "Now is the time for all ";
    DesCbc des(kKey, kIv);
    Bytes cipher = des.Encrypt(Bytes(text.begin(), text.end()));
    const Bytes expected = {0xe5, 0xc7, 0xcd, 0xde, 0x87, 0x2b, 0xf2, 0x7c, 0x43, 0xe9, 0x34, 0x00,
                            0x8c, 0x38, 0x9c, 0x0f, 0x68, 0x37, 0x88, 0x49, 0x9a, 0x7c, 0x05, 0xf6};
    // The text is 24 bytes, already whole blocks, so padding adds a full block of 8.
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 24), expected);
}

TEST(DesCbc, RoundTripsEveryLengthAroundTheBlockSize) {
    DesCbc des(kKey, kIv);
    for (size_t n = 0; n <= 17; ++n) {
        Bytes cipher = des.Encrypt(Plain(n));
        // At least one padding byte is added: 7 bytes give 8, 8 give 16 and 17 give 24.
        EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
        auto result = des.Decrypt(cipher);
        EXPECT_TRUE(result.Ok()) << n << ": " << result.error;
        EXPECT_EQ(result.bytes, Plain(n)) << n;
    }
}

TEST(DesCbc, DamageKeepsTheBlocksBeforeIt) {
    DesCbc des(kKey, kIv);
    const Bytes plain = Plain(20);  // three blocks once padded
    const Bytes cipher = des.Encrypt(plain);

    struct Case {
        const char* name;
        Bytes input;
        DesCbc::Status status;
        size_t kept;
    };
    Bytes badLast = cipher;
    badLast.back() ^= 0x5A;  // scrambles the padding block
    Bytes cut = cipher;
    // 21 bytes remain: two whole blocks, which are kept, and 5 bytes that cannot be decrypted.
    cut.resize(cipher.size() - 3);
    // The last block left decrypts to 9 to 16. Its final byte, 16, is no padding length from 1 to
    // 8, so that block is dropped and 8 bytes stay.
    Bytes lostLastBlock(cipher.begin(), cipher.end() - 8);  // ends on a data block: no valid padding
    const Case cases[] = {
        {"bad padding", badLast, DesCbc::Status::BadPadding, 16},
        {"cut inside a block", cut, DesCbc::Status::IncompleteBlock, 16},
        {"cut at a block edge", lostLastBlock, DesCbc::Status::BadPadding, 8},
        {"empty input", Bytes{}, DesCbc::Status::IncompleteBlock, 0},
    };
    for (const Case& c : cases) {
        auto result = des.Decrypt(c.input);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_FALSE(result.SetupFailed()) << c.name;
        // The size must be settled first: std::equal walks plain for as many bytes as the result
        // has.
        ASSERT_EQ(result.bytes.size(), c.kept) << c.name;
        EXPECT_TRUE(std::equal(result.bytes.begin(), result.bytes.end(), plain.begin())) << c.name;
    }
}

TEST(DesCbc, RefusesWeakKeys) {
    const DesCbc::Block weak[] = {
        {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
        {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
        {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E},
        {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE},  // semi-weak
    };
    for (const auto& key : weak) {
        DesCbc des(key, kIv);
        EXPECT_FALSE(des.Valid());
        EXPECT_TRUE(des.Encrypt(Plain(8)).empty());
        // Two whole blocks, so the length gives no reason to fail and the refusal must come from
        // the key.
        auto result = des.Decrypt(Bytes(16, 0));
        EXPECT_TRUE(result.SetupFailed());
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_FALSE(result.error.empty());
    }
}

}  // namespace
