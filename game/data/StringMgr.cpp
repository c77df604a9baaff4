/*
 * Looks up localised texts in the string table after choosing a language from the environment. Get
 * and IsChinese run Initialize if it has not run yet; the language it stores is the index TextOf
 * applies to a record. The texts live in StaticDataMgr, so lookups made before its LoadData return
 * empty strings.
 */
#include "game/data/StringMgr.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "game/data/StaticDataMgr.h"

namespace StaticData {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::string& TextOf(const StringsData& record) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kEmpty;
    auto index = static_cast<size_t>(StringMgr::mLanguage);
    if (index >= record.mStrings.size() || !record.mStrings[index]) return kEmpty;
    return *record.mStrings[index];
}

}  // namespace

void StringMgr::Initialize() {
    mLanguage = LanguageFromLocale(SystemLocale());
    mInitialized = true;
}

std::string StringMgr::Get(uint16_t strID) {
    if (!mInitialized) Initialize();
    const StringsData* record = StaticDataMgr::mInstance().mStringsDataMap.Find(strID);
    return record ? TextOf(*record) : std::string();
}

std::string StringMgr::Get(std::string_view refName) {
    if (!mInitialized) Initialize();
    for (const StringsData& record : StaticDataMgr::mInstance().mStringsDataMap)
        if (record.mRefName == refName) return TextOf(record);
    return {};
}

bool StringMgr::IsChinese() {
    if (!mInitialized) Initialize();
    return mLanguage == ELanguage::S_Chinese || mLanguage == ELanguage::T_Chinese;
}

std::string StringMgr::SystemLocale() {
    // A variable that is set but empty counts as unset and the next one is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

StringMgr::ELanguage StringMgr::LanguageFromLocale(std::string_view locale) {
    // Drop the codeset and modifier: "zh_TW.UTF-8@radical" → "zh_TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // With "zh_TW" the first round takes "zh" and sets start to 3, the second takes "tw" and sets
    // it to 6, past the size of 5. The <= lets an empty locale still yield one empty part, which
    // ends up as English.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    if (parts.empty() || parts[0] != "zh") return ELanguage::English;
    // The first recognised part decides: "zh-Hans-HK" is simplified because "hans" precedes "hk".
    // "zh_CN" matches nothing here and takes the final return.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return ELanguage::T_Chinese;
        if (p == "hans") return ELanguage::S_Chinese;
    }
    return ELanguage::S_Chinese;
}

}  // namespace StaticData
