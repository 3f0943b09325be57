#pragma once
// Everything the game remembers between runs: the save record, kept as one JSON text in the
// preference store under the game's name, and the translation table.
//
// Every change is written back at once, as the whole record. A stored text that cannot be read
// in full is kept beside the record as a backup before the record is saved again, and the
// fields that could be read keep their values. A record that is there but cannot be read at
// all (no permission) is never written over: the game plays on with a fresh record in memory
// and RecordProblem() says why, for the host to tell the player once.
#include "frame/DataTypes.h"
#include "frame/JsonData.h"
#include "frame/Translations.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Frame {

class GameData {
public:
    // The shared save data, made with its defaults on first use. ResetAllStatics() drops it,
    // so keep no pointer to it (or into its record) across a reset or a level start.
    static GameData* Instance();

    Frame::JsonData JsonData;
    Translations translation;

    // LoadCofig(), then ReadJson(). Run at boot and at every level start.
    void Init();
    // Loads the translation table "Configs/Translation".
    void LoadCofig();
    // Replaces the record by the stored one and saves it back in the current layout; on the
    // first run (nothing stored) chooses the language and saves the defaults.
    void ReadJson();
    void SaveJson();
    // The preference key the record is stored under.
    static std::string StoreKey();
    // Why the stored record could not be read, when it is there and could not; else nothing.
    static std::optional<std::string> RecordProblem();

    // Adds `num` to the counter of `type` and returns its new value; Gold, Level and Diamond
    // also announce it to the panels; the level stays within 1 … kMaxLevel. An unknown kind
    // logs an error and gives -1. Saves.
    int32_t AddData(DataType type, int32_t num);
    void ChangeSetting(SettingType settingType, bool Value);
    void SignToday();
    void RefreshDay(const std::string& _refreshData);

private:
    void InitData();
    void UpdateData();
};

} // namespace Frame
