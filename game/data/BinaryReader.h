#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

namespace StaticData {

// Little-endian reader over an in-memory record stream. The first failure sticks: later reads do
// nothing and leave their targets untouched, so a record reader can read all its fields and the
// caller looks at Status() once.
class BinaryReader {
public:
    enum class Status {
        Ok,
        EndOfStream,   // a read ran past the end
        Malformed,     // bytes that cannot be a value (a bad string length)
        OverCapacity,  // an array count above the array's fixed capacity
    };

    explicit BinaryReader(std::span<const uint8_t> data) : mData(data) {}

    Status GetStatus() const { return mStatus; }
    bool Good() const { return mStatus == Status::Ok; }
    const std::string& Error() const { return mError; }
    size_t Position() const { return mPos; }
    size_t Remaining() const { return mData.size() - mPos; }

    void Read(uint16_t& value);
    void Read(int32_t& value);
    void Read(float& value);
    void Read(bool& value);
    void Read(std::string& value);
    void Read(std::optional<std::string>& value);

    template <class E>
        requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, uint16_t>
    void Read(E& value) {
        uint16_t raw = static_cast<uint16_t>(value);
        Read(raw);
        if (Good()) value = static_cast<E>(raw);
    }

    // A u16 count, then that many elements; entries past the count keep their values.
    template <class T, size_t N>
    void Read(std::array<T, N>& values) {
        uint16_t count = 0;
        Read(count);
        if (!Good()) return;
        if (count > N) {
            Fail(Status::OverCapacity,
                 "array count " + std::to_string(count) + " above capacity " + std::to_string(N));
            return;
        }
        for (uint16_t i = 0; i < count && Good(); ++i) Read(values[i]);
    }

private:
    bool Take(size_t count, const uint8_t*& out);
    void Fail(Status status, std::string error);

    std::span<const uint8_t> mData;
    size_t mPos = 0;
    Status mStatus = Status::Ok;
    std::string mError;
};

}  // namespace StaticData
