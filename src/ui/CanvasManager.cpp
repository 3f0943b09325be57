#include "ui/CanvasManager.h"

void CanvasManager::Awake() {
    instance.Claim(this);
}

void CanvasManager::SetWinPanel(bool isShow) {
    winPanelRequests.push_back(isShow);
}

void CanvasManager::SetLosePanel(bool isShow) {
    losePanelRequests.push_back(isShow);
}

void CanvasManager::SetComboPanel(bool isShow) {
    comboPanelRequests.push_back(isShow);
}

void CanvasManager::SetComboLevel(int i) {
    comboLevelRequests.push_back(i);
}

void CanvasManager::SetPromote(int num) {
    promoteRequests.push_back(num);
}
