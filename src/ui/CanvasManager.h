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

    // The requests received, oldest first.
    std::vector<bool> winPanelRequests;
    std::vector<bool> losePanelRequests;

private:
    static inline SceneInstance<CanvasManager> instance;
};
