#pragma once
#include <cstdint>
#include <string>

namespace StaticData {

// Enumerations stored in the data tables as u16. A table may hold a value outside the named members;
// the fixed underlying type keeps such a value representable.
class GlobalDefine {
public:
    enum class EChannel : uint16_t { AppStore = 0, GooglePlay = 1, Max = 2 };
    enum class EIAPFunction : uint16_t { BuyItem = 0, ShowAD = 1 };
    enum class EItemFunctionType : uint16_t { RotateCenter = 0, AimingLine = 1 };
    enum class ELockType : uint16_t { Level = 0, Item = 1 };

    // Member names; the decimal value for a value without a name.
    static std::string Name(EChannel value);
    static std::string Name(EIAPFunction value);
    static std::string Name(EItemFunctionType value);
    static std::string Name(ELockType value);
};

}  // namespace StaticData
