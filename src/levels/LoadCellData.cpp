/*
 * Sets up the level the player has reached: it picks the level's row and gutter layout, has the
 * balls put in order, and starts the spawner. Awake loads the templates, fixes the row and creates
 * the gutter and plane; Start then runs InitStart and places the cannon. The chosen row stays in
 * currentItem and the layout number in lev, which the later steps read. GetBallNum deals from
 * ballValues by moving getCurrent on, and IsOutOfNum compares the two to see whether the level is
 * used up.
 */
#include "levels/LoadCellData.h"

#include <algorithm>
#include <utility>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "chain/NodeSpawner.h"
#include "core/Constant.h"
#include "core/GameStateManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "frame/GameData.h"
#include "frame/SoundManager.h"
#include "fx/FrogAnimatorManger.h"
#include "fx/FrogCannonAnimatorManger.h"
#include "levels/BallOrder.h"
#include "levels/PropGeneration.h"
#include "levels/SpeedAdjuster.h"

using Nodes::NodeManager;

namespace {

constexpr const char* kAddPlanesDelayCall = "AddPlanesDelay";

const Frame::Player& PlayerRecord() {
    return Frame::GameData::Instance()->JsonData.PlayerData;
}

// The row a level plays: its own, or the last one for levels beyond the table.
size_t RowOfLevel(int32_t level, size_t rows) {
    // With 5 rows, level 3 gets index 2, levels from 5 on get index 4, and level 0 or less gets
    // index 0. There must be at least one row, or rows - 1 wraps round; the constructor sees to
    // that.
    return level < static_cast<int32_t>(rows) ? static_cast<size_t>(std::max(level, 1) - 1) : rows - 1;
}

// The draw uses the gameplay stream, which also feeds the ball order, so an additional draw here
// would change the balls that follow.
int LayoutOfLevel(int32_t level) {
    if (level >= LoadCellData::kFirstDrawnLevel)
        return Engine::Random::Gameplay().Range(1, LoadCellData::kDrawnLayouts + 1);
    return std::clamp(level, 1, LoadCellData::kLayoutCount);
}

// A clone of the template as a child of `parent`, unless `clone` is there already.
void CloneOnce(Engine::Handle<Engine::GameObject>& clone, const Engine::Handle<Engine::GameObject>& original,
               Engine::Transform* parent) {
    // A template that failed to load leaves the clone empty, and the level goes on without that
    // part.
    if (!clone && original) clone = parent->gameObject->world->Instantiate(*original, parent);
}

void DestroyClone(Engine::Handle<Engine::GameObject>& clone) {
    if (!clone) return;
    clone->world->Destroy(clone.Get());
    // The handle is emptied at once so that CloneOnce makes a new clone and AddPlanes may choose
    // another layout.
    clone.Reset();
}

} // namespace

std::string LoadCellData::GutterPath(int number) {
    return std::string(Constant::Prefab_Gutter) + std::to_string(number);
}

std::string LoadCellData::PlanePath(int number) {
    return std::string(Constant::Prefab_Plane) + "0" + std::to_string(number);
}

CellData LoadCellData::LoadTable() {
    CellDataFile::Result result = CellDataFile::Load();
    if (result.Ok()) return std::move(result.cellData);
    Engine::Log::Error(result.error + "; playing a single fallback level instead");
    return FallbackTable();
}

// Only the fields set here differ from the defaults. The level holds 10 + 8 + 4 = 22 balls, of the
// values 2, 4 and 8.
CellData LoadCellData::FallbackTable() {
    CellData table;
    CellData::Item& row = table.m_Items.emplace_back();
    row.levNo = 1;
    row.startAmount = 8;
    row.initDistance = 1;
    row.data_2 = 10;
    row.data_4 = 8;
    row.data_8 = 4;
    return table;
}

LoadCellData::LoadCellData(CellData table) {
    // Only the rows are filled in; the shared fields of the given table are kept. RowOfLevel
    // relies on there being a row.
    if (table.m_Items.empty()) table.m_Items = FallbackTable().m_Items;
    cellData = std::make_shared<const CellData>(std::move(table));
}

void LoadCellData::Awake() {
    instance.Claim(this);
    if (!cellData) return;
    // The templates must be there first, because InitCurrentCellData clones from them through
    // AddPlanes.
    LoadLayouts();
    InitCurrentCellData();
}

void LoadCellData::Start() {
    if (!cellData) return;
    Engine::Log::SetEnabled(false);
    Engine::Application::SetRunInBackground(true);
    // Zero stands for no track chosen yet, so the StopPlayBGM call within InitStart has nothing to
    // stop.
    bgmRnd = 0;
    InitStart();
    PlaceCanon();
}

void LoadCellData::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(Gutter);
    map.Remap(Plane);
}

void LoadCellData::LoadLayouts() {
    const Engine::Resources& resources = gameObject->world->resources;
    // Every layout is loaded up front, whatever the current level. A missing template is logged
    // and its slot stays empty, without holding up the others.
    for (int number = 1; number <= kLayoutCount; ++number) {
        const auto at = static_cast<size_t>(number - 1);
        gutters[at] = resources.LoadTemplate(GutterPath(number));
        if (!gutters[at]) Engine::Log::Error("预设读取失败:" + GutterPath(number));
        planes[at] = resources.LoadTemplate(PlanePath(number));
        if (!planes[at])
            Engine::Log::Error("预设读取失败:" + std::string(Constant::Prefab_Plane) +
                               std::to_string(number));
    }
}

void LoadCellData::InitCurrentCellData() {
    if (!cellData) return;
    Frame::GameData::Instance()->Init();
    currentItem = cellData->m_Items[RowOfLevel(PlayerRecord().level, cellData->m_Items.size())];
    // Until CalBallsOrder fills the list again there is nothing to deal, and GetBallNum would give
    // its fallback value.
    ballValues.clear();
    AddPlanes();
    NodeManager::Init();
    NodeManager::InitNode();
}

void LoadCellData::AddPlanes() {
    // A layout is chosen only when both clones are gone. If one is still there, lev stays, so that
    // the gutter and the plane belong to the same layout.
    if (!Gutter && !Plane) lev = LayoutOfLevel(PlayerRecord().level);
    const auto at = static_cast<size_t>(lev - 1);
    CloneOnce(Gutter, gutters[at], transform);
    CloneOnce(Plane, planes[at], transform);
}

// Emptying both handles is what makes the delayed AddPlanes pick a layout anew, from the player's
// level at that later moment.
void LoadCellData::DestroyPlanes() {
    NodeManager::Init();
    NodeManager::InitNode();
    DestroyClone(Gutter);
    DestroyClone(Plane);
    AddPlanesDelay();
}

void LoadCellData::AddPlanesDelay() {
    Invoke(kAddPlanesDelayCall, kAddPlanesDelay, [this] {
        AddPlanes();
        // Has to follow AddPlanes, which may have changed lev.
        PlaceCanon();
    });
}

void LoadCellData::PlaceCanon() const {
    if (Controllers::CanonController* canon = Controllers::CanonController::Instence())
        canon->SetCanon(lev - 1);
}

void LoadCellData::InitStart() {
    if (!cellData) return;
    canWin = false;
    StopPlayBGM();
    PlayNewBGM();
    // Must run before StartSpawner, which passes on the totalAmount worked out here. The tuning is
    // handed over before the spawner starts as well.
    CalBallsOrder();
    HandOverTuning();
    if (FrogAnimatorManger* frog = FrogAnimatorManger::Instance()) frog->Init();
    if (FrogCannonAnimatorManger* frogCanon = FrogCannonAnimatorManger::Instance()) frogCanon->Idle();
    if (Controllers::CanonController* canon = Controllers::CanonController::Instence()) {
        canon->SetNormalEmitter();
        canon->GetParentTransform();
    }
    StartSpawner();
    States::Game::GameStateManager::Init();
}

void LoadCellData::HandOverTuning() const {
    SpeedAdjuster* relay = SpeedAdjuster::Instance();
    if (relay == nullptr) return;
    const CellData& table = *cellData;
    const CellData::Item& row = currentItem;
    relay->ResetSpeeds(row.startSpeed, row.travelSpeed, row.flySpeed, row.disperseSpeed, table.movebackSpeed2,
                       row.resetSpeed);
    relay->ResetTimesAndDistance(row.forzenTime, row.idleTime, row.jumpTime, row.jumpSpeed);
    relay->ResetBackwardTimes(table.backTime2, table.backTime3, table.backTime4, table.backTime5,
                              table.backTime6);
    relay->ResetBackwardSpeeds(table.movebackSpeed2, table.movebackSpeed3, table.movebackSpeed4,
                               table.movebackSpeed5, table.movebackSpeed6);
    relay->ResetPropNos(table.forezenNo, table.fireNo, table.lightingNo, table.arrayNo, table.bombNo);
    relay->ResetStartPropLevel(table.startFrozenLevel, table.startFireLevel, table.startLightLevel,
                               table.startArrayLevel, table.startBombLevel);
}

void LoadCellData::StartSpawner() const {
    Nodes::NodeSpawner* spawner = Nodes::NodeSpawner::Instance();
    if (spawner == nullptr) return;
    // This is the total from the ball order, not the row's own totalAmount field. SpawnNodes comes
    // last, once the amounts, distance and periods are set.
    spawner->SetMaxAmount(totalAmount);
    spawner->SetStartAmount(currentItem.startAmount);
    spawner->SetInitDistance(currentItem.initDistance);
    spawner->SetPeriod(currentItem.period);
    spawner->SetStartPeriod(currentItem.startperiod);
    spawner->SpawnNodes();
}

void LoadCellData::StopPlayBGM() {
    if (bgmRnd < 1 || bgmRnd > kMusicTracks) return;
    Frame::SoundManager::Instance()->StopSound(Constant::sound.BGMSound(bgmRnd), false, nullptr);
}

void LoadCellData::PlayNewBGM() {
    // The cosmetic stream: changing the music must not change the game that follows.
    bgmRnd = Engine::Random::Cosmetic().Range(1, kMusicTracks + 1);
    Frame::SoundManager::Instance()->PlayOnce(Constant::sound.BGMSound(bgmRnd), 1, true, nullptr, false,
                                              true);
}

void LoadCellData::PlayBGM() {
    StopPlayBGM();
    PlayNewBGM();
}

// Past the end it logs, returns 2 and leaves getCurrent alone. With three values, the first three
// calls deal them and a fourth gives 2.
int32_t LoadCellData::GetBallNum() {
    if (getCurrent >= static_cast<int32_t>(ballValues.size())) {
        Engine::Log::Error("GetBallOutOfRange:" + std::to_string(getCurrent));
        return 2;
    }
    return ballValues[static_cast<size_t>(getCurrent++)];
}

// More than a query: it also stores the answer in canWin. It turns true as soon as the last ball
// has been dealt, and is true for an empty list.
bool LoadCellData::IsOutOfNum() {
    canWin = getCurrent >= static_cast<int32_t>(ballValues.size());
    return canWin;
}

bool LoadCellData::JudgeLevel(int type) const {
    if (!cellData) return false;
    // Built anew on each call, so the answer follows the player record as it is now.
    return PropGeneration(*cellData, currentItem, PlayerRecord()).JudgeLevel(type);
}

bool LoadCellData::IsLevelLose() const {
    // Four losses are not enough; the fifth is the first that counts.
    return PlayerRecord().lose > 4;
}

void LoadCellData::CalBallsOrder() {
    if (!cellData) return;
    // The run lengths are matched by position, so they must stay in the order frozen, fire,
    // lightning, array, bomb.
    BallOrder order(*cellData, currentItem, PlayerRecord(),
                    {NodeManager::forezenNo, NodeManager::fireNo, NodeManager::lightingNo,
                     NodeManager::arrayNo, NodeManager::bombNo},
                    Engine::Random::Gameplay());
    order.CalBallsOrder();
    ballValues = std::move(order.ballValues);
    ballArray = std::move(order.ballArray);
    totalAmount = order.totalAmount;
    // Dealing starts over with the new list; an old index would skip its first balls.
    getCurrent = 0;
}
