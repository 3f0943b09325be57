/*
 * Forwards the scene object's Awake and Update to the static NodeManager.
 */
#include "core/NodeManagerHandler.h"

#include "chain/NodeManager.h"

void NodeManagerHandler::Awake() {
    Nodes::NodeManager::Init();
}

void NodeManagerHandler::Update() {
    Nodes::NodeManager::Update();
}
