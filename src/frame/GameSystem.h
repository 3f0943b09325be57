#pragma once
// Small services of the framework. These operations keep fields of the save record up to date.
#include <string>

namespace Frame {

class GameSystem {
public:
    // The shared instance, made on first use; ResetAllStatics() drops it.
    static GameSystem* Instance();

    // Chooses the display language from the system language (Chinese or else English), stores
    // it in the record without saving and announces "ChangeLanguage".
    void AdaptLanguage();
    // The time text of now, such as "2026/3/7/9/5/30".
    std::string GetData();
    // The day refresh: refreshes when the stored day is earlier than today (or unreadable).
    void ResetData();
    // The day count: remembers the first day and logs the days since it once a day.
    void GameDayCount();
};

} // namespace Frame
