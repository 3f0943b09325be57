#include "chain/NodeDestroyer.h"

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
    gameObject->tag = std::string(References::Tags::NODE_DESTROYER);
    LoadFX("Prefabs/FX/BZ");
    LoadLightningDie("Prefabs/FX/LightningDie");
}

void NodeDestroyer::Update() {
    GameState state = GameStateManager::GetGameState();
    if (state == GameState::PAUSED || state == GameState::WON || state == GameState::GAMEOVER) return;
    for (NumberNode* node : NodeManager::GetNodes()) {
        if (node != nullptr && HasReachedEnd(*node)) {
            GameStateManager::SwitchToGameover();
            return;
        }
    }
}

Engine::Handle<Engine::GameObject> NodeDestroyer::LoadTemplate(std::string_view path) {
    Engine::GameObject* loaded = Engine::Resources::Current().LoadTemplate(path);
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
    if (!node.alive || follower == nullptr || !follower->gutterPath || !follower->gutterPath->HasPath())
        return false;
    return follower->distanceTravelled >= follower->gutterPath->Length();
}

void NodeDestroyer::DestroyDeadNodes() {
    bool reachedEnd = false;
    deadNodes.clear();
    for (NumberNode* node : NodeManager::GetNodes()) {
        if (node == nullptr) continue;
        if (node->alive) {
            reachedEnd = reachedEnd || HasReachedEnd(*node);
            continue;
        }
        if (node->dieLightning) {
            AddLightningDie(node->transform->Position());
        } else if (node->dieBomb) {
            AddFX(node->transform->Position());
        }
        deadNodes.push_back(node);
    }
    for (NumberNode* node : deadNodes) {
        NodeManager::RemoveNode(node);
        node->gameObject->world->Destroy(node->gameObject);
    }
    deadNodes.clear();
    // However many balls have passed the end, one walk loses the level once.
    if (reachedEnd) GameStateManager::SwitchToGameover();
}

void NodeDestroyer::DestroyAllNodes() {
    MathLists::NodeLinkedList& nodes = NodeManager::GetNodes();
    for (NumberNode* node : nodes)
        if (node != nullptr) node->gameObject->world->Destroy(node->gameObject);
    nodes.Clear();
}

} // namespace Nodes
