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
