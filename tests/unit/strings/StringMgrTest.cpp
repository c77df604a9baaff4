/*
 * Tests how the text language is chosen and how texts are looked up in it. The language comes from
 * a locale name, taken from environment variables on first use and then held in the static
 * StringMgr::mLanguage while mInitialized is set. Lookups go by id or reference name through the
 * rows of the StaticDataMgr singleton. Both outlive a single test, so the tests clear the flag or
 * the tables around their work. The last test loads the shipped tables and checks their contents.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"

using StaticData::StaticDataMgr;
using StaticData::StringMgr;
using StaticData::StringsData;
using Lang = StringMgr::ELanguage;

namespace {

// A script tag outranks the region: zh-Hans-HK is Simplified, though zh_HK is Traditional.
// Encoding suffixes and letter case make no difference, a bare zh is Simplified, and the language
// part must be exactly zh, so zhx_CN falls to English.
TEST(StringMgrLanguage, ChoiceFromLocale) {
    struct Case {
        const char* locale;
        Lang expected;
    } cases[] = {
        {"zh_CN", Lang::S_Chinese},        {"zh_CN.UTF-8", Lang::S_Chinese},  {"zh_SG", Lang::S_Chinese},
        {"zh", Lang::S_Chinese},           {"zh.GB18030", Lang::S_Chinese},   {"zh-Hans-HK", Lang::S_Chinese},
        {"zh_TW", Lang::T_Chinese},        {"zh_TW.Big5", Lang::T_Chinese},   {"zh_HK.UTF-8", Lang::T_Chinese},
        {"zh_MO", Lang::T_Chinese},        {"zh-Hant", Lang::T_Chinese},      {"ZH_tw", Lang::T_Chinese},
        {"fr_FR.UTF-8", Lang::English},    {"en_US", Lang::English},          {"C", Lang::English},
        {"POSIX", Lang::English},          {"", Lang::English},               {"zhx_CN", Lang::English},
        {"ja_JP@radical", Lang::English},
    };
    for (const Case& c : cases) EXPECT_EQ(StringMgr::LanguageFromLocale(c.locale), c.expected) << c.locale;
}

// Sets or clears the three locale variables for one test and puts them back afterwards.
class LocaleEnv {
public:
    LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // Copied into a string because later setenv calls may invalidate what getenv returned;
            // nullopt keeps an unset variable apart from an empty one.
            mSaved[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    // Being a destructor, it also restores the variables when a test returns early.
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) Set(kNames[i], mSaved[i] ? mSaved[i]->c_str() : nullptr);
    }
    void Apply(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> mSaved[3];
};

// The first non-empty variable decides alone: in the fourth case en_GB in LC_ALL gives English,
// and the zh_CN in LANG has no say.
TEST(StringMgrLanguage, LocaleVariablesInPrecedenceOrder) {
    LocaleEnv env;
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        Lang expected;
    } cases[] = {
        {"zh_TW.UTF-8", "fr_FR", "zh_CN", Lang::T_Chinese},
        {nullptr, "zh_HK", "en_US", Lang::T_Chinese},
        {"", "", "zh_CN.UTF-8", Lang::S_Chinese},  // empty variables do not count
        {"en_GB", nullptr, "zh_CN", Lang::English},
        {nullptr, nullptr, nullptr, Lang::English},
    };
    for (const Case& c : cases) {
        env.Apply(c.lcAll, c.lcMessages, c.lang);
        // Cleared so that each case starts undecided and the check below shows that Initialize set
        // the flag itself.
        StringMgr::mInitialized = false;
        StringMgr::Initialize();
        EXPECT_TRUE(StringMgr::mInitialized);
        EXPECT_EQ(StringMgr::mLanguage, c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
    StringMgr::mInitialized = false;
}

TEST(StringMgrLanguage, DecidedOnFirstUseAndKept) {
    LocaleEnv env;
    env.Apply("zh_TW", nullptr, nullptr);
    StringMgr::mInitialized = false;
    EXPECT_TRUE(StringMgr::IsChinese());
    env.Apply("fr_FR", nullptr, nullptr);
    EXPECT_TRUE(StringMgr::IsChinese()) << "the language is kept for the run";
    EXPECT_EQ(StringMgr::mLanguage, Lang::T_Chinese);
    StringMgr::mInitialized = false;
}

// Fills the table with four small rows; the three texts of a row stand in the order English,
// Simplified, Traditional.
class StringMgrLookup : public ::testing::Test {
protected:
    void SetUp() override {
        StaticDataMgr::mInstance().Clear();
        Add(7, "greeting", {"Hello", "你好", "你好呀"});
        Add(8, "partial", {"Only English", std::nullopt, std::nullopt});
        Add(9, "twin", {"first", "第一", "第一個"});
        // Added after id 9 with a lower id, so that table order and id order give different
        // answers for the shared name.
        Add(3, "twin", {"second", "第二", "第二個"});
    }
    void TearDown() override {
        StaticDataMgr::mInstance().Clear();
        StringMgr::mInitialized = false;
    }
    static void Add(uint16_t id, std::string ref, std::array<std::optional<std::string>, 3> texts) {
        StringsData row;
        row.mID = id;
        row.mRefName = std::move(ref);
        row.mStrings = std::move(texts);
        StaticDataMgr::mInstance().mStringsDataMap.Add(std::move(row));
    }
    // Marks the language as already decided, so that lookups use it rather than the machine's
    // locale.
    static void Use(Lang lang) {
        StringMgr::mInitialized = true;
        StringMgr::mLanguage = lang;
    }
};

TEST_F(StringMgrLookup, TextInTheCurrentLanguage) {
    Use(Lang::T_Chinese);
    EXPECT_EQ(StringMgr::Get(uint16_t{7}), "你好呀");
    EXPECT_EQ(StringMgr::Get("greeting"), "你好呀");
    EXPECT_TRUE(StringMgr::IsChinese());
    Use(Lang::S_Chinese);
    EXPECT_EQ(StringMgr::Get(uint16_t{7}), "你好");
    EXPECT_TRUE(StringMgr::IsChinese());
    Use(Lang::English);
    EXPECT_EQ(StringMgr::Get(uint16_t{7}), "Hello");
    EXPECT_FALSE(StringMgr::IsChinese()) << "Chinese texts in the table do not make the language Chinese";
}

// There is no fallback to English: row 8 has an English text, yet Simplified Chinese gives an
// empty one.
TEST_F(StringMgrLookup, MissingRecordsAndLanguagesGiveEmptyText) {
    Use(Lang::S_Chinese);
    EXPECT_EQ(StringMgr::Get(uint16_t{8}), "") << "a record without the language";
    EXPECT_EQ(StringMgr::Get(uint16_t{999}), "");
    EXPECT_EQ(StringMgr::Get("no such name"), "");
    Use(Lang::English);
    EXPECT_EQ(StringMgr::Get("partial"), "Only English");
}

TEST_F(StringMgrLookup, SameReferenceNameGivesTheFirstInTableOrder) {
    Use(Lang::English);
    EXPECT_EQ(StringMgr::Get("twin"), "first") << "table order, not id order";
}

TEST(StringMgrShippedTable, EveryTextHasAllThreeLanguagesAndTheCodesNamesExist) {
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(OV_RESOURCE_DIR);
    StaticDataMgr::SetBytesLoader(nullptr);
    StaticDataMgr& mgr = StaticDataMgr::mInstance();
    mgr.Clear();
    ASSERT_TRUE(mgr.LoadData());
    // Put back right after loading, since the checks below read only the records in memory.
    engine::Resources::SetRoot(previousRoot);

    // The optional is tested before it is read, so an absent text fails the check instead of being
    // dereferenced.
    for (const StringsData& row : mgr.mStringsDataMap)
        for (size_t lang = 0; lang < 3; ++lang)
            EXPECT_TRUE(row.mStrings[lang] && !row.mStrings[lang]->empty()) << "string " << row.mID << " language " << lang;
    // Looked up by name by the item buttons, the tips, the shop window and the house ads.
    for (const char* ref : {"达到本关最大使用次数提示", "道具未解锁", "使用旋转道具提示", "使用激光道具提示", "商店-标题",
                            "商店-视频说明", "商店-观看视频", "广告-标题", "广告-奖励倒计时", "广告-推广"}) {
        bool found = false;
        for (const StringsData& row : mgr.mStringsDataMap) found = found || row.mRefName == ref;
        EXPECT_TRUE(found) << ref;
    }
    for (const auto& item : mgr.mItemDataMap) {
        // Items point to their texts by table key, not by the reference names checked above.
        EXPECT_TRUE(mgr.mStringsDataMap.ContainsKey(item.mDispName)) << "item " << item.mID;
        EXPECT_TRUE(mgr.mStringsDataMap.ContainsKey(item.mDesc)) << "item " << item.mID;
    }
    mgr.Clear();
}

}  // namespace
