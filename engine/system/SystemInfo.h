#pragma once
// Facts about the player's system that game code may ask for.
#include <string>
#include <string_view>

namespace Engine::SystemInfo {

// The system language by its English name: "ChineseSimplified", "ChineseTraditional",
// "English", "French", … or "Unknown". Taken from the user's locale (LC_ALL, then LC_MESSAGES,
// then LANG) unless a host or test has set it. ResetAllStatics() returns to the locale.
std::string SystemLanguage();
void SetSystemLanguage(std::string name);

// The language name for a locale text such as "zh_CN.UTF-8", "en_GB" or "fr".
std::string LanguageFromLocale(std::string_view locale);

// The country code of the user's locale ("GB" for "en_GB.UTF-8"), or "" when it names none.
std::string SystemCountry();
std::string CountryFromLocale(std::string_view locale);

// The application identifier, "com.plinkaroo.game" unless a host has set another. It is
// configuration, not game state: ResetAllStatics() keeps it. An empty one sets the default.
std::string ApplicationIdentifier();
void SetApplicationIdentifier(std::string identifier);

} // namespace Engine::SystemInfo
