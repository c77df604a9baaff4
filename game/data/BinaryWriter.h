#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace StaticData {

// Writes the record stream format that BinaryReader reads (authoring tools and tests).
class BinaryWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::vector<uint8_t> Take() { return std::move(mBytes); }

    void Write(uint16_t value);
    void Write(int32_t value);
    void Write(float value);
    void Write(bool value);
    void Write(std::string_view value);
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void Write(const char* value) { Write(std::string_view(value)); }
    // An absent text is written as an empty one: the format cannot say "absent" except by a short array.
    void Write(const std::optional<std::string>& value) { Write(std::string_view(value ? *value : std::string())); }
    void WriteRaw(const void* data, size_t size);

    template <class E>
        requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, uint16_t>
    void Write(E value) {
        Write(static_cast<uint16_t>(value));
    }

    // Numeric arrays are written at full capacity.
    template <class T, size_t N>
    void Write(const std::array<T, N>& values) {
        Write(static_cast<uint16_t>(N));
        for (const T& v : values) Write(v);
    }

    // Text arrays stop after the last present entry, so absent trailing texts stay absent.
    template <size_t N>
    void Write(const std::array<std::optional<std::string>, N>& values) {
        size_t count = N;
        while (count > 0 && !values[count - 1]) --count;
        Write(static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i) Write(values[i]);
    }

private:
    std::vector<uint8_t> mBytes;
};

}  // namespace StaticData
