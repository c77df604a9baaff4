/*
 * Turns the table enumerations into text: each overload spells out the named members and passes
 * any other value to one shared helper that prints it as a number. The switches have no default
 * label, so an unnamed value falls out of the switch and reaches that helper.
 */
#include "game/data/GlobalDefine.h"

namespace StaticData {
namespace {

template <class E>
std::string Number(E value) {
    // A scoped enum does not convert to an integer by itself, so std::to_string needs the cast; a
    // stored 7 gives "7".
    return std::to_string(static_cast<uint16_t>(value));
}

}  // namespace

std::string GlobalDefine::Name(EChannel value) {
    switch (value) {
        case EChannel::AppStore: return "AppStore";
        case EChannel::GooglePlay: return "GooglePlay";
        case EChannel::Max: return "Max";
    }
    return Number(value);
}

std::string GlobalDefine::Name(EIAPFunction value) {
    switch (value) {
        case EIAPFunction::BuyItem: return "BuyItem";
        case EIAPFunction::ShowAD: return "ShowAD";
    }
    return Number(value);
}

std::string GlobalDefine::Name(EItemFunctionType value) {
    switch (value) {
        case EItemFunctionType::RotateCenter: return "RotateCenter";
        case EItemFunctionType::AimingLine: return "AimingLine";
    }
    return Number(value);
}

std::string GlobalDefine::Name(ELockType value) {
    switch (value) {
        case ELockType::Level: return "Level";
        case ELockType::Item: return "Item";
    }
    return Number(value);
}

}  // namespace StaticData
