/*
 * Makes and checks six-digit serials built from two interleaved three-digit numbers, each a
 * multiple of its own modulus.
 */
#include "game/tasks/SerialNumber.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

std::string SerialNumber::Generate() {
    // The largest multiples that still fit three digits: 994 = 7 * 142, 999 = 3 * 333.
    int a = kModulusA * engine::Random::Range(0, 999 / kModulusA + 1);
    int b = kModulusB * engine::Random::Range(0, 999 / kModulusB + 1);
    char sa[4], sb[4];
    std::snprintf(sa, sizeof sa, "%03d", a);
    std::snprintf(sb, sizeof sb, "%03d", b);
    // The digits alternate, first number first: 014 and 333 give 031343. Check picks them apart in
    // the same order.
    return {sa[0], sb[0], sa[1], sb[1], sa[2], sb[2]};
}

bool SerialNumber::Check(const std::string& sn) {
    bool ok = sn.size() == 6;
    // The length is tested first, as the fixed indices below need six characters. The cast keeps
    // negative char values out of isdigit.
    for (size_t i = 0; ok && i < sn.size(); ++i) ok = std::isdigit(static_cast<unsigned char>(sn[i])) != 0;
    if (ok) {
        int a = (sn[0] - '0') * 100 + (sn[2] - '0') * 10 + (sn[4] - '0');
        int b = (sn[1] - '0') * 100 + (sn[3] - '0') * 10 + (sn[5] - '0');
        ok = a % kModulusA == 0 && b % kModulusB == 0;
    }
    engine::Log::Info("SerialNumber.Check:" + sn + " " + (ok ? "True" : "False"));
    return ok;
}

}  // namespace game
