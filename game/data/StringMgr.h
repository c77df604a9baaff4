#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace StaticData {

// Localised texts of the string table in the player's language. The language is taken from the
// system locale on first use and kept for the rest of the run.
class StringMgr {
public:
    // Also the index into StringsData::mStrings.
    enum class ELanguage : int32_t { English = 0, S_Chinese = 1, T_Chinese = 2 };

    static inline bool mInitialized = false;
    static inline ELanguage mLanguage = ELanguage::English;

    // Decides the language from the system locale.
    static void Initialize();

    // The text of record strID; empty when the table lacks the record or the record lacks the
    // language.
    static std::string Get(uint16_t strID);
    // The text of the first record (table order) whose mRefName is refName; empty when none is.
    static std::string Get(std::string_view refName);

    static bool IsChinese();

    // The locale the system reports for messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
    static std::string SystemLocale();
    // "zh_CN.UTF-8", "zh-Hant-TW", "fr_FR" ... → the game's language. Chinese without a script or
    // region, or with the simplified script or a mainland/Singapore region, is simplified; the
    // traditional script or Taiwan/Hong Kong/Macau is traditional; everything else is English.
    static ELanguage LanguageFromLocale(std::string_view locale);
};

}  // namespace StaticData
