/*
 * Checks how BinaryReader decodes numbers, bools, strings and arrays, and how it fails on bad
 * input. Input is either bytes written out by hand, which fixes the format itself, or the output
 * of BinaryWriter. Reads take values in order from one buffer, and a failure shows in the status
 * while the target keeps its old value.
 */
#include "game/data/BinaryReader.h"
#include "game/data/BinaryWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using StaticData::BinaryReader;
using StaticData::BinaryWriter;
using Bytes = std::vector<uint8_t>;

TEST(BinaryReader, ReadsLittleEndianPrimitives) {
    const Bytes data = {0x34, 0x12,              // u16
                        0xFE, 0xFF, 0xFF, 0xFF,  // i32 -2
                        0x00, 0x00, 0xC0, 0x3F,  // f32 1.5
                        0x02, 0x00,              // bool: any nonzero is true
                        0x03, 'a', 'b', 'c'};
    BinaryReader r(data);
    uint16_t u = 0;
    int32_t i = 0;
    float f = 0;
    // Both start as the opposite of what is expected, so a read that wrote nothing would be
    // noticed.
    bool t = false, z = true;
    std::string s;
    r.Read(u);
    r.Read(i);
    r.Read(f);
    r.Read(t);
    r.Read(z);
    r.Read(s);
    EXPECT_TRUE(r.Good());
    EXPECT_EQ(u, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(t);
    EXPECT_FALSE(z);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryReader, StringLengthIsSevenBitEncoded) {
    BinaryWriter w;
    const std::string longText(300, 'x');
    w.Write(longText);
    // The low seven bits of 300 are 0x2C; with the continue bit 0x80 that is 0xAC. The rest, 300
    // >> 7, is 2.
    ASSERT_EQ(w.Bytes()[0], 0xAC);  // 300 = 0b10_0101100
    ASSERT_EQ(w.Bytes()[1], 0x02);
    BinaryReader r(w.Bytes());
    std::string s;
    r.Read(s);
    EXPECT_TRUE(r.Good());
    EXPECT_EQ(s, longText);
}

TEST(BinaryReader, BadStringLengths) {
    // Each length byte gives seven bits, lowest first. Four 0xFF bytes and 0x07 make 2147483647
    // with one byte left to read; ending in 0x0F instead sets all 32 bits, which is -1 as a signed
    // length.
    struct Case {
        const char* name;
        Bytes data;
        BinaryReader::Status status;
    };
    const Case cases[] = {
        // A length far past the end is a cut-off record, found before anything is allocated.
        {"length past the end", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}, BinaryReader::Status::EndOfStream},
        {"length bytes cut off", {0x80, 0x80}, BinaryReader::Status::EndOfStream},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, BinaryReader::Status::Malformed},
        {"more than five length bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, BinaryReader::Status::Malformed},
    };
    for (const Case& c : cases) {
        BinaryReader r(c.data);
        std::string s = "untouched";
        r.Read(s);
        EXPECT_EQ(r.GetStatus(), c.status) << c.name;
        EXPECT_EQ(s, "untouched") << c.name;
        EXPECT_FALSE(r.Error().empty()) << c.name;
    }
}

TEST(BinaryReader, InvalidUtf8BecomesReplacementCharacters) {
    const Bytes data = {7, 'o', 'k', 0xC3, 0x28, 0xE4, 0xBD, 0xA0};  // "ok", a broken pair, then 你
    BinaryReader r(data);
    std::string s;
    r.Read(s);
    EXPECT_TRUE(r.Good());
    // 0xC3 needs a continuation byte and 0x28 is none, so only 0xC3 is replaced and 0x28 stays as
    // "(".
    EXPECT_EQ(s, "ok\xEF\xBF\xBD(\xE4\xBD\xA0");
}

TEST(BinaryReader, ArraysKeepDefaultsPastTheCountAndRefuseMoreThanCapacity) {
    BinaryWriter w;
    w.Write(uint16_t(2));
    w.Write(int32_t(7));
    w.Write(int32_t(8));
    w.Write(uint16_t(4));  // one more than fits
    BinaryReader r(w.Bytes());
    std::array<int32_t, 3> a{};
    std::array<int32_t, 3> b{};
    r.Read(a);
    EXPECT_TRUE(r.Good());
    EXPECT_EQ(a, (std::array<int32_t, 3>{7, 8, 0}));
    r.Read(b);
    // No elements follow the count of 4, so this status, not EndOfStream, shows that the count is
    // checked before elements are read.
    EXPECT_EQ(r.GetStatus(), BinaryReader::Status::OverCapacity);
}

TEST(BinaryReader, FirstFailureSticks) {
    const Bytes data = {0x01};
    BinaryReader r(data);
    uint16_t u = 9;
    bool flag = false;
    r.Read(u);
    r.Read(flag);  // the byte is still there, but the reader has stopped
    EXPECT_EQ(r.GetStatus(), BinaryReader::Status::EndOfStream);
    EXPECT_EQ(u, 9);
    EXPECT_FALSE(flag);
}

}  // namespace
