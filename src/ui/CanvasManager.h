#pragma once
// The play screen's UI canvas: level number, start, settings, result and combo panels.
#include <vector>

#include "core/SceneInstance.h"
#include "engine/scene/Component.h"

class CanvasManager : public Engine::Behaviour<CanvasManager> {
public:
    static CanvasManager* Instance() { return instance.Get(); }

    void Awake() override;

    void SetWinPanel(bool isShow);
    void SetLosePanel(bool isShow);
    void SetComboPanel(bool isShow);
    // The combo number shown on the combo panel.
    void SetComboLevel(int i);
    // The praise picture for a combo count.
    void SetPromote(int num);

    // The requests received, oldest first.
    std::vector<bool> winPanelRequests;
    std::vector<bool> losePanelRequests;
    std::vector<bool> comboPanelRequests;
    std::vector<int> comboLevelRequests;
    std::vector<int> promoteRequests;

private:
    static inline SceneInstance<CanvasManager> instance;
};
