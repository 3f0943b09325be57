#pragma once
// A jagged lightning line from this object to a target: a line strip whose inner points jitter
// at random on every step and whose texture steps through the cells of a sprite sheet. It
// runs by itself while its object is active.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class LighteningScript : public Engine::Behaviour<LighteningScript> {
public:
    static constexpr float kTargetRaise = 0.5f;

    Engine::Handle<Engine::GameObject> target;
    std::shared_ptr<Engine::Material> mat; // the sprite sheet
    int columns = 2;
    int rows = 8;
    float framesPerSecond = 20;
    bool randomize = false; // a random cell each step instead of the next one
    int points = 5;
    float pointsDisplacement = 0.1f;
    float lineScale = 0.3f;
    bool distanceBasedDisplacement = true; // jitter grows with the line's length
    bool zDisplacement = false;            // jitter the depth too
    int max = 0;                           // cells in the sheet
    int index = 0;                         // the current cell
    bool run = false;
    Engine::Handle<Engine::LineRenderer> rend;
    std::vector<Engine::Vector2> offsets; // texture offset of every cell, in row order
    Engine::Vector2 size;                 // one cell's share of the sheet

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Prepares the renderer, the material's cell size and the cell table.
    void Initialize();
    void SetPosition(Engine::Vector3 pos);
    void SetTargetObject(Engine::GameObject* obj);

    // The texture offset of a cell: the column's and the row's share of the sheet.
    Engine::Vector2 CellOffset(int cell) const;
    // One step of the line: next cell, new jitter, new texture offset.
    void StepLine();

private:
    void StartLoop();

    Engine::RoutineId loop = 0;
};
