/*
 * Reports the player's language and country and the application's identifier. Language and country
 * come from the same environment locale, cut up by SplitLocale() and read afresh on each call.
 * SetSystemLanguage() overrides the language alone, so SystemCountry() still follows the
 * environment. That override sits in a ResettableStatic, whereas the identifier is an ordinary
 * static holding a default until the host replaces it.
 */
#include "engine/system/SystemInfo.h"

#include "engine/core/Statics.h"

#include <cstdlib>
#include <optional>

namespace Engine::SystemInfo {
namespace {

struct SystemInfoState {
    std::optional<std::string> language;
};

Engine::ResettableStatic<SystemInfoState>& State() {
    static Engine::ResettableStatic<SystemInfoState> state;
    return state;
}

struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// Searched from the start by exact, case-sensitive code. "zh" has no entry because
// LanguageFromLocale() settles it by region before it looks here.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},
    {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},
    {"fi", "Finnish"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"ja", "Japanese"},  {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"nb", "Norwegian"}, {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

constexpr const char* kDefaultApplicationIdentifier = "com.plinkaroo.game";

std::string& HostApplicationIdentifier() {
    static std::string identifier = kDefaultApplicationIdentifier;
    return identifier;
}

// Both parts are views into the locale passed in, so they must not outlive its text.
struct LocaleParts {
    std::string_view code;
    std::string_view region;
};

// "ll_RR.codeset@modifier": only the language and the region matter.
LocaleParts SplitLocale(std::string_view locale) {
    // The tail has to go first: in "en.UTF-8" the '-' of the codeset would otherwise be taken for
    // the separator before a region.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t separator = locale.find_first_of("_-");
    if (separator == std::string_view::npos) return {locale, {}};
    return {locale.substr(0, separator), locale.substr(separator + 1)};
}

std::string_view LocaleFromEnvironment() {
    // Ordered by precedence, as POSIX has it for messages: the first variable that is set and not
    // empty decides, and the later ones are not consulted.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

} // namespace

// "zh_TW.UTF-8" gives "ChineseTraditional", while "zh_CN" and a bare "zh" give
// "ChineseSimplified". An empty locale, "C" and "POSIX" match no entry and end as "Unknown".
std::string LanguageFromLocale(std::string_view locale) {
    const auto [code, region] = SplitLocale(locale);
    if (code == "zh")
        return region == "TW" || region == "HK" || region == "MO" ? "ChineseTraditional"
                                                                  : "ChineseSimplified";
    for (const LanguageCode& language : kLanguages)
        if (language.code == code) return std::string(language.name);
    return "Unknown";
}

std::string SystemLanguage() {
    const auto& language = State()->language;
    // The optional tells set from unset, so an override counts even when it is an empty string.
    return language ? *language : LanguageFromLocale(LocaleFromEnvironment());
}

void SetSystemLanguage(std::string name) {
    State()->language = std::move(name);
}

std::string CountryFromLocale(std::string_view locale) {
    // Empty when the locale names no region, as with "de" or "C".
    return std::string(SplitLocale(locale).region);
}

std::string SystemCountry() {
    return CountryFromLocale(LocaleFromEnvironment());
}

std::string ApplicationIdentifier() {
    return HostApplicationIdentifier();
}

void SetApplicationIdentifier(std::string identifier) {
    // An empty identifier brings the default back, so ApplicationIdentifier() never returns an
    // empty string.
    HostApplicationIdentifier() = identifier.empty() ? kDefaultApplicationIdentifier : std::move(identifier);
}

} // namespace Engine::SystemInfo
