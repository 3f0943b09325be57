#pragma once
// The level loader: runs a level from its start to its end.
//
// It picks the current row of the level table by the player's level, builds the level's
// scenery (one of six gutter-and-floor layouts) and places the cannon; at every level start it
// starts a music track, generates the order of ball values, hands the row's tuning through the
// tuning relay to the chain manager and to the spawner, and pauses the game until the player
// taps. It then deals the values one by one to the spawner, and answers whether every value
// has been dealt, whether a prop kind is still locked and whether the player has lost often.
//
// A loader made without a level table (LoadCellData()) runs no level: it only deals the values
// put into ballValues, which is what chain tests need.
//
// Scene set-up: register the layout templates (RegisterLevelTemplates) and create the
// destroyer, the relay, the spawner and the cannon first, then
//   loaderObject->AddComponent<LoadCellData>(LoadCellData::LoadTable());
// The loader takes the layouts and builds the scenery when it is added, and starts the level
// at its first frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneInstance.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "levels/CellData.h"

class LoadCellData : public Engine::Behaviour<LoadCellData> {
public:
    static constexpr int kLayoutCount = 6;
    // From this level on the layout is drawn from 1 … kDrawnLayouts: layout 6 is level 6's own.
    static constexpr int kFirstDrawnLevel = 7;
    static constexpr int kDrawnLayouts = 5;
    static constexpr int kMusicTracks = 5;
    // Seconds between clearing the scenery and building it again.
    static constexpr float kAddPlanesDelay = 0.08f;

    // Resource paths of layout n (1 … 6): "Prefabs/Levels/Gutter<n>" and "Prefabs/Levels/Plane0<n>".
    static std::string GutterPath(int number);
    static std::string PlanePath(int number);

    // The game's level table from the assets folder. A bad file logs its error, naming the file
    // and the field, and gives FallbackTable() instead, so that the game still plays.
    static CellData LoadTable();
    // One row of default tuning dealing ten 2s, eight 4s and four 8s.
    static CellData FallbackTable();

    LoadCellData() = default;
    // A table without rows is given the fallback row.
    explicit LoadCellData(CellData table);

    // The level table; null for a loader that runs no level.
    std::shared_ptr<const CellData> cellData;
    CellData::Item currentItem;
    // The level's ball values in dealing order, the generator's work list, and the index of
    // the next value to deal.
    std::vector<int32_t> ballValues;
    std::vector<int32_t> ballArray;
    int32_t getCurrent = 0;
    // True once every value has been dealt.
    bool canWin = false;
    // The music track playing, 1 … 5; 0 for none.
    int32_t bgmRnd = 0;
    // Layout templates 1 … 6, and the clones in the scene (children of the loader).
    std::array<Engine::Handle<Engine::GameObject>, kLayoutCount> gutters;
    std::array<Engine::Handle<Engine::GameObject>, kLayoutCount> planes;
    Engine::Handle<Engine::GameObject> Gutter;
    Engine::Handle<Engine::GameObject> Plane;
    int32_t totalAmount = 0; // balls of the level
    int32_t lev = 1;         // the layout shown, 1 … 6

    // The single loader: the first one created.
    static LoadCellData* Instance() { return instance.Get(); }

    // Registers the loader, loads the layout templates and chooses the row and the scenery.
    void Awake() override;
    // Starts the level and places the cannon.
    void Start() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    // The row and the scenery for the player's level; the chain emptied. At creation and
    // before every restart.
    void InitCurrentCellData();
    // Starts the level: music, ball order, tuning, characters, cannon, first ball; the game is
    // left paused, ready to resume at pre-insertion.
    void InitStart();
    // Clears the chain and the scenery; the scenery is rebuilt and the cannon placed
    // kAddPlanesDelay seconds later. When a result panel opens.
    void DestroyPlanes();
    void AddPlanesDelay();

    void StopPlayBGM();
    // Starts a freshly drawn track, looping; the same track may come again.
    void PlayNewBGM();
    void PlayBGM();

    // The next ball value; past the end it logs "GetBallOutOfRange:<index>" and gives 2.
    int32_t GetBallNum();
    // True when every value has been dealt; the answer is also kept in canWin.
    bool IsOutOfNum();
    bool GetCanDie() const { return canWin; }
    // True while prop kind `type` (frozen, fire, lightning, array, bomb) is locked for the
    // player's level; false for any other kind and for a loader without a table.
    bool JudgeLevel(int type) const;
    // True once the player has lost more than four times in all.
    bool IsLevelLose() const;
    // Generates ballValues and totalAmount for the current row; getCurrent back to 0.
    void CalBallsOrder();

private:
    void LoadLayouts();
    // Clones the layout's gutter and floor where no clone exists. A new layout is chosen only
    // when neither exists, so that lev always names the layout shown.
    void AddPlanes();
    void PlaceCanon() const;
    // Hands the row's and the table's tuning to the relay.
    void HandOverTuning() const;
    void StartSpawner() const;

    static inline SceneInstance<LoadCellData> instance;
};
