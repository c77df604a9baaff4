/*
 * Decodes little-endian values from a byte span, with a Read overload for each basic type. The
 * overloads get their bytes through Take, which checks the status and the bounds before it moves
 * the position. Fail records the first error only, and from then on Take refuses, so later reads
 * leave their targets alone. Texts are a length prefix plus bytes, and pass through SanitizeUtf8
 * before they reach the caller.
 */
#include "game/data/BinaryReader.h"

#include <bit>
#include <cstring>

namespace StaticData {
namespace {

// Replaces every invalid UTF-8 sequence with U+FFFD, as the text renderers expect valid text.
std::string SanitizeUtf8(const uint8_t* p, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        uint8_t c = p[i];
        // Length from the lead byte; 0 marks a stray continuation byte or an invalid lead.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        uint32_t cp = 0;
        if (ok) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (size_t k = 1; k < len && ok; ++k) {
                ok = (p[i + k] & 0xC0) == 0x80;
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
        }
        if (ok) {
            // Rejects overlong forms, surrogates and values above U+10FFFF: C0 80 decodes to 0,
            // below the two-byte minimum 0x80.
            static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(p + i), len);
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            // Steps one byte, not len, so valid text after a broken sequence survives: E2 82 41
            // gives two U+FFFD and then A.
            ++i;
        }
    }
    return out;
}

}  // namespace

bool BinaryReader::Take(size_t count, const uint8_t*& out) {
    if (!Good()) return false;
    if (count > Remaining()) {
        Fail(Status::EndOfStream, "Unable to read beyond the end of the stream.");
        mPos = mData.size();
        return false;
    }
    out = mData.data() + mPos;
    mPos += count;
    return true;
}

void BinaryReader::Fail(Status status, std::string error) {
    if (!Good()) return;
    mStatus = status;
    mError = std::move(error);
}

void BinaryReader::Read(uint16_t& value) {
    const uint8_t* p;
    if (Take(2, p)) value = static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void BinaryReader::Read(int32_t& value) {
    const uint8_t* p;
    if (Take(4, p)) {
        uint32_t u = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        value = static_cast<int32_t>(u);
    }
}

void BinaryReader::Read(float& value) {
    const uint8_t* p;
    if (Take(4, p)) {
        uint32_t u = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        value = std::bit_cast<float>(u);
    }
}

void BinaryReader::Read(bool& value) {
    const uint8_t* p;
    if (Take(1, p)) value = p[0] != 0;
}

void BinaryReader::Read(std::string& value) {
    // Byte length as a 7-bit encoded int: at most five groups, and never negative.
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t* p;
        if (!Take(1, p)) return;
        // The fifth group has room for only four bits of a 32-bit value; a set continuation bit is
        // refused here too, which ends the loop.
        if (shift == 28 && (p[0] & 0xF0) != 0) {
            Fail(Status::Malformed, "Bad 7-bit encoded string length at byte " + std::to_string(mPos - 1) + ".");
            return;
        }
        // Low group first: AC 02 gives 0x2C + (2 << 7) = 300.
        length |= uint32_t(p[0] & 0x7F) << shift;
        if ((p[0] & 0x80) == 0) break;
    }
    if (length > 0x7FFFFFFFu) {
        Fail(Status::Malformed, "Invalid string length " + std::to_string(length) + ".");
        return;
    }
    // The bounds check comes before any allocation, so a huge length costs nothing.
    const uint8_t* p;
    if (Take(length, p)) value = SanitizeUtf8(p, length);
}

void BinaryReader::Read(std::optional<std::string>& value) {
    std::string text;
    Read(text);
    // An empty text still counts as present; only a failed read leaves the target as it was.
    if (Good()) value = std::move(text);
}

}  // namespace StaticData
