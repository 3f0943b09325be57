/*
 * Checks how the system's language and country are worked out from locale texts, and how settings
 * made from code relate to them. The first tests pass locale texts in directly. The fixture's
 * tests go through the environment variables instead, which it clears before each test and
 * restores afterwards. ResetAllStatics drops a language set from code but keeps the application
 * identifier.
 */
#include "engine/system/SystemInfo.h"

#include "engine/core/Statics.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace Engine {
namespace {

TEST(SystemInfoTest, LocaleTextsGiveLanguageNames) {
    // Chinese is split by region: CN, SG or no region gives the simplified name, TW and HK the
    // traditional one. Encodings after a dot and modifiers after @ do not change the result.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"en_US.UTF-8", "English"},
        {"en", "English"},
        {"fr_FR@euro", "French"},
        {"de_DE.UTF-8", "German"},
        {"ja_JP", "Japanese"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfo::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(SystemInfoTest, LocaleTextsGiveCountryCodes) {
    // The country follows either an underscore or a hyphen and ends before a dot or @. A locale
    // without one gives an empty text, not a guess from the language.
    const struct {
        const char* locale;
        const char* country;
    } cases[] = {
        {"en_GB.UTF-8", "GB"},
        {"zh_TW", "TW"},
        {"pt-BR", "BR"},
        {"de_AT@euro", "AT"},
        {"fr", ""},
        {"C", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfo::CountryFromLocale(c.locale), c.country) << c.locale;
}

TEST(SystemInfoTest, TheApplicationIdentifierIsConfigurationThatResetsKeep) {
    EXPECT_EQ(SystemInfo::ApplicationIdentifier(), "com.plinkaroo.game");
    // ResetAllStatics does not undo this, so the test must do so itself. Setting an empty
    // identifier brings the default back for later tests.
    SystemInfo::SetApplicationIdentifier("org.example.other");
    ResetAllStatics();
    EXPECT_EQ(SystemInfo::ApplicationIdentifier(), "org.example.other");
    SystemInfo::SetApplicationIdentifier("");
    EXPECT_EQ(SystemInfo::ApplicationIdentifier(), "com.plinkaroo.game");
}

// Sets locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment : public testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            const char* value = std::getenv(kVariables[i]);
            // Nullopt records that the variable was unset, so that TearDown removes it again
            // instead of leaving it empty.
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kVariables[i]);
        }
        // Drops a language an earlier test may have set, which would hide the variables.
        ResetAllStatics();
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i)
            saved[i] ? setenv(kVariables[i], saved[i]->c_str(), 1) : unsetenv(kVariables[i]);
        ResetAllStatics();
    }

    std::optional<std::string> saved[std::size(kVariables)];
};

TEST_F(LocaleEnvironment, FirstSetVariableWins) {
    // Variables are added from weakest to strongest, LANG, LC_MESSAGES, then LC_ALL. Each
    // expectation follows a change made in the same process, so an answer remembered from the
    // first call would fail here.
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(SystemInfo::SystemLanguage(), "French");
    setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    EXPECT_EQ(SystemInfo::SystemLanguage(), "ChineseTraditional");
    setenv("LC_ALL", "", 1); // empty counts as unset
    EXPECT_EQ(SystemInfo::SystemLanguage(), "ChineseTraditional");
    setenv("LC_ALL", "en_GB", 1);
    EXPECT_EQ(SystemInfo::SystemLanguage(), "English");
}

TEST_F(LocaleEnvironment, ASetLanguageHoldsUntilReset) {
    setenv("LANG", "en_US", 1);
    // A language set from code wins over the environment until the reset, after which LANG counts
    // again.
    SystemInfo::SetSystemLanguage("ChineseTraditional");
    EXPECT_EQ(SystemInfo::SystemLanguage(), "ChineseTraditional");
    ResetAllStatics();
    EXPECT_EQ(SystemInfo::SystemLanguage(), "English");
}

} // namespace
} // namespace Engine
