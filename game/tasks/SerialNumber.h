#pragma once
#include <string>

namespace game {

// The player's six-digit invite code: the digits at odd positions form a multiple of kModulusA, those at
// even positions a multiple of kModulusB.
class SerialNumber {
public:
    static constexpr int kModulusA = 7;
    static constexpr int kModulusB = 3;
    static std::string Generate();
    static bool Check(const std::string& sn);
};

}  // namespace game
