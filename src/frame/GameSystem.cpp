#include "frame/GameSystem.h"

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/system/Clock.h"
#include "engine/system/SystemInfo.h"
#include "frame/GameData.h"
#include "frame/MessageCenter.h"
#include "frame/TimeText.h"

#include <memory>

namespace Frame {

GameSystem* GameSystem::Instance() {
    static Engine::ResettableStatic<std::unique_ptr<GameSystem>> instance;
    if (!*instance) *instance = std::make_unique<GameSystem>();
    return instance->get();
}

void GameSystem::AdaptLanguage() {
    const std::string system = Engine::SystemInfo::SystemLanguage();
    const bool chinese =
        system == "ChineseSimplified" || system == "ChineseTraditional" || system == "Chinese";
    GameData::Instance()->JsonData.PlayerData.language = chinese ? Language::Ch : Language::En;
    if (MessageCenter* center = MessageCenter::Instance())
        center->add_message(s_message::Make(std::string(Constant::Message_Language)));
}

std::string GameSystem::GetData() {
    return FormatTimeText(Engine::Clock::Now());
}

void GameSystem::ResetData() {
    GameData* data = GameData::Instance();
    // Whole dates are compared, so a clock set back to an earlier day does not refresh again.
    const auto stored = ParseTimeTextDate(data->JsonData.PlayerData.refreshData);
    if (!stored || Engine::CompareDates(Engine::Clock::Now(), *stored) > 0) data->RefreshDay(GetData());
}

void GameSystem::GameDayCount() {
    GameData* data = GameData::Instance();
    Player& player = data->JsonData.PlayerData;
    const Engine::LocalDateTime now = Engine::Clock::Now();
    const auto begin = ParseDateText(player.dayBeginNums);
    const auto total = ParseDateText(player.dayTotalNums);

    if (!begin || !total) {
        if (!player.dayBeginNums.empty())
            Engine::Log::Warning("Day count texts \"" + player.dayBeginNums + "\" and \"" +
                                 player.dayTotalNums + "\" cannot be read; the count starts again");
        player.dayBeginNums = FormatDateTimeText(now);
        player.dayTotalNums = player.dayBeginNums;
        Engine::Log::Info("天数打点");
        data->SaveJson();
        return;
    }
    if (Engine::WholeDaysBetween(*total, now) <= 0) return;
    player.dayTotalNums = FormatShortDateText(now);
    Engine::Log::Info("天数打点:day" + std::to_string(Engine::WholeDaysBetween(*begin, now)));
    data->SaveJson();
}

} // namespace Frame
