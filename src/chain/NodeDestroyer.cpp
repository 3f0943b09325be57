/*
 * Takes dead balls out of the chain and ends the game when a living ball reaches the end of its
 * path, walking the chain only when cheap notes say it may be needed. The notes sit in one static
 * record: the Note methods add to it as things happen, the two checks read it, and a full walk
 * rebuilds it. Every removal is gathered in deadNodes first, and RemoveDead changes the list only
 * once that is complete. The frame update and DestroyDeadNodes share the same end test, so either
 * can find the loss.
 */
#include "chain/NodeDestroyer.h"

#include <algorithm>
#include <string>

#include "chain/NodeManager.h"
#include "chain/NumberNode.h"
#include "chain/PathFollower.h"
#include "core/GameStateManager.h"
#include "core/References.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Nodes {

using States::Game::GameState;
using States::Game::GameStateManager;

void NodeDestroyer::Awake() {
    // NodeManager::Init looks the destroyer up by this tag.
    gameObject->tag = std::string(References::Tags::NODE_DESTROYER);
    LoadFX("Prefabs/FX/BZ");
    LoadLightningDie("Prefabs/FX/LightningDie");
}

void NodeDestroyer::Update() {
    GameState state = GameStateManager::GetGameState();
    if (state == GameState::PAUSED || state == GameState::WON || state == GameState::GAMEOVER) return;
    // The cheap test comes first, so AnyReachedEnd walks the chain only when the notes put an end
    // within reach.
    if (MayHaveReachedEnd() && AnyReachedEnd()) GameStateManager::SwitchToGameover();
}

void NodeDestroyer::NotePath(Engine::PathCreator* path) {
    if (path == nullptr) return;
    std::vector<Engine::Handle<Engine::PathCreator>>& paths = watch->paths;
    // A gutter is kept once however many balls follow it. Stale handles are swept only when a new
    // gutter arrives, so readers of the list must expect empty ones.
    for (const Engine::Handle<Engine::PathCreator>& known : paths)
        if (known.Get() == path) return;
    // Gutters destroyed since are dropped.
    std::erase_if(paths, [](const Engine::Handle<Engine::PathCreator>& known) { return !known; });
    paths.emplace_back(path);
}

void NodeDestroyer::NoteDeath(NumberNode* ball) {
    Watch& notes = *watch;
    // An unknown ball or a seventeenth death is not listed; the flag alone records it and forces
    // the next removal to walk. A ball may be listed twice, which DueInChainOrder sorts out.
    if (ball == nullptr || notes.due.size() >= kMaxDue) {
        notes.dueOverflow = true;
        return;
    }
    notes.due.emplace_back(ball);
}

void NodeDestroyer::NoteLinked(NumberNode* node) {
    if (node == nullptr) return;
    // An earlier note of this death may have been cleared before the ball joined the chain.
    // Without a new one, the shortcut in DestroyDeadNodes could leave it linked.
    if (!node->alive) NoteDeath(node);
    NoteFollower(*node);
}

void NodeDestroyer::NoteFollower(const NumberNode& node) {
    if (const Following::PathFollower* follower = node.pathFollower.Get()) {
        NoteDistance(follower->distanceTravelled);
        NotePath(follower->gutterPath.Get());
    }
}

void NodeDestroyer::ForgetFollowers() {
    // With nothing noted, MayHaveReachedEnd answers no, so callers must note the whole chain again
    // straight after.
    watch->furthest = -std::numeric_limits<float>::infinity();
    watch->paths.clear();
}

bool NodeDestroyer::MayHaveReachedEnd() {
    for (const Engine::Handle<Engine::PathCreator>& known : watch->paths) {
        const Engine::PathCreator* path = known.Get();
        // This can be a false yes, because the furthest distance is compared with every gutter,
        // whichever one that ball follows. With gutters of 40 and 60 and a ball at 45 on the
        // longer one it is true, and AnyReachedEnd then finds 45 short of 60.
        if (path != nullptr && path->HasPath() && watch->furthest >= path->Length()) return true;
    }
    return false;
}

void NodeDestroyer::Retake() {
    ForgetFollowers();
    for (const NumberNode* node : NodeManager::GetNodes())
        if (node != nullptr) NoteFollower(*node);
}

bool NodeDestroyer::AnyReachedEnd() {
    for (NumberNode* node : NodeManager::GetNodes())
        if (node != nullptr && HasReachedEnd(*node)) return true;
    // Every ball is short of its end: the notes are tightened to the chain as it is.
    Retake();
    return false;
}

Engine::Handle<Engine::GameObject> NodeDestroyer::LoadTemplate(std::string_view path) {
    Engine::GameObject* loaded = Engine::Resources::Current().LoadTemplate(path);
    // A failed load gives an empty handle, for which AddEffect shows nothing.
    if (loaded == nullptr) Engine::Log::Error("预设读取失败:" + std::string(path));
    return loaded;
}

void NodeDestroyer::LoadFX(std::string_view path) {
    fx = LoadTemplate(path);
}

void NodeDestroyer::LoadLightningDie(std::string_view path) {
    lightningDie = LoadTemplate(path);
}

void NodeDestroyer::AddEffect(const Engine::Handle<Engine::GameObject>& effect, Engine::Vector3 position) {
    if (!effect) return;
    Engine::World& world = *gameObject->world;
    // The delayed destruction is ordered together with the clone, so nobody has to keep track of
    // it.
    world.Destroy(world.Instantiate(*effect, position, Engine::Quaternion::Identity()), 1.0f);
}

void NodeDestroyer::AddFX(Engine::Vector3 position) {
    AddEffect(fx, position);
}

void NodeDestroyer::AddLightningDie(Engine::Vector3 position) {
    AddEffect(lightningDie, position);
}

void NodeDestroyer::DestroyShotBall(Engine::GameObject* obj) {
    if (obj == nullptr) return;
    AddFX(obj->transform->Position());
    obj->world->Destroy(obj);
}

bool NodeDestroyer::HasReachedEnd(const NumberNode& node) {
    const Following::PathFollower* follower = node.pathFollower.Get();
    // A dead ball cannot lose the level, nor can one without a usable path. The end itself counts
    // as reached: on a path of 60, a ball at 60 is there and one at 59.9 is not.
    if (!node.alive || follower == nullptr || !follower->gutterPath || !follower->gutterPath->HasPath())
        return false;
    return follower->distanceTravelled >= follower->gutterPath->Length();
}

void NodeDestroyer::DestroyDeadNodes() {
    // Without a death since the last removal the chain holds no dead ball; the dead balls it
    // holds are among the due ones.
    Watch& notes = *watch;
    if (notes.due.empty() && !notes.dueOverflow) {
        if (MayHaveReachedEnd() && AnyReachedEnd()) GameStateManager::SwitchToGameover();
        return;
    }
    // This must be settled before the due list is cleared, since DueInChainOrder reads it. After
    // an overflow the list is incomplete and is not consulted.
    const bool walk = notes.dueOverflow || !DueInChainOrder();
    // Deaths from here on are noted for the next removal.
    notes.due.clear();
    notes.dueOverflow = false;
    if (!walk) {
        RemoveDead();
        if (MayHaveReachedEnd() && AnyReachedEnd()) GameStateManager::SwitchToGameover();
        return;
    }
    // The walk retakes the notes too; the balls it removes are left out of them harmlessly.
    ForgetFollowers();
    bool reachedEnd = false;
    // DueInChainOrder may have given up with a partial list in here.
    deadNodes.clear();
    for (NumberNode* node : NodeManager::GetNodes()) {
        if (node == nullptr) continue;
        NoteFollower(*node);
        if (node->alive) {
            // The result is only remembered here, so the state changes after the dead balls are
            // gone.
            reachedEnd = reachedEnd || HasReachedEnd(*node);
            continue;
        }
        deadNodes.push_back(node);
    }
    RemoveDead();
    // However many balls have passed the end, one walk loses the level once.
    if (reachedEnd) GameStateManager::SwitchToGameover();
}

// Works from the due links alone. In a chain A B C D E whose deaths came as D, B, C, only B
// follows a link that is not due, so the run is read from B to D and stops at E. Had just B and D
// died, both would be starts and the answer is false. With nothing due in the chain the empty list
// is a valid result, and true is returned.
bool NodeDestroyer::DueInChainOrder() {
    const MathLists::NodeLinkedList& chain = NodeManager::GetNodes();
    const auto isDue = [this](const MathLists::NodeLink* link) {
        return std::find(dueLinks.begin(), dueLinks.end(), link) != dueLinks.end();
    };
    deadNodes.clear();
    dueLinks.clear();
    for (const Engine::Handle<NumberNode>& due : watch->due) {
        const NumberNode* node = due.Get();
        if (node == nullptr || node->alive) continue;
        // A ball no longer linked needs no removal; one linked several times has no single place
        // in a run.
        if (!chain.LinkedOnce(node)) {
            if (chain.Contains(node)) return false; // linked more than once
            continue;
        }
        MathLists::NodeLink* link = chain.Find(node);
        // A ball noted twice must give one link, or the counts compared at the end would differ.
        if (!isDue(link)) dueLinks.push_back(link);
    }
    // The run's head-most link is the only one whose previous link is not due.
    MathLists::NodeLink* start = nullptr;
    for (MathLists::NodeLink* link : dueLinks) {
        if (isDue(link->Previous())) continue;
        if (start != nullptr) return false;
        start = link;
    }
    for (MathLists::NodeLink* at = start; at != nullptr && isDue(at); at = at->Next())
        deadNodes.push_back(at->Value());
    return deadNodes.size() == dueLinks.size();
}

void NodeDestroyer::RemoveDead() {
    // Every effect first, then every removal, each in chain order.
    for (NumberNode* node : deadNodes) {
        // Lightning wins when both flags are set; with neither, the ball goes without an effect.
        if (node->dieLightning) {
            AddLightningDie(node->transform->Position());
        } else if (node->dieBomb) {
            AddFX(node->transform->Position());
        }
    }
    for (NumberNode* node : deadNodes) {
        // The ball is unlinked first, so the chain does not hold one whose object is being
        // destroyed.
        NodeManager::RemoveNode(node);
        node->gameObject->world->Destroy(node->gameObject);
    }
    deadNodes.clear();
}

void NodeDestroyer::DestroyAllNodes() {
    MathLists::NodeLinkedList& nodes = NodeManager::GetNodes();
    for (NumberNode* node : nodes)
        if (node != nullptr) node->gameObject->world->Destroy(node->gameObject);
    // The list is emptied only now because the loop above was still reading its links.
    nodes.Clear();
}

} // namespace Nodes
