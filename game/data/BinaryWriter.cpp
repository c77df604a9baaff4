/*
 * Appends values to a byte vector in the little-endian layout BinaryReader decodes; shifting
 * rather than copying memory makes the order independent of the host.
 */
#include "game/data/BinaryWriter.h"

#include <bit>

namespace StaticData {

void BinaryWriter::Write(uint16_t value) {
    mBytes.push_back(static_cast<uint8_t>(value));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
}

void BinaryWriter::Write(int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) mBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void BinaryWriter::Write(float value) {
    uint32_t u = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) mBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void BinaryWriter::Write(bool value) { mBytes.push_back(value ? 1 : 0); }

void BinaryWriter::Write(std::string_view value) {
    uint32_t length = static_cast<uint32_t>(value.size());
    // Seven bits at a time, low group first, with 0x80 on each group but the last: 300 becomes AC
    // 02. The body runs once even for length 0, which writes a single 0 byte.
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        mBytes.push_back(length ? (group | 0x80) : group);
    } while (length);
    WriteRaw(value.data(), value.size());
}

void BinaryWriter::WriteRaw(const void* data, size_t size) {
    auto* p = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), p, p + size);
}

}  // namespace StaticData
