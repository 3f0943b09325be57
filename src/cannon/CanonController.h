#pragma once
// The frog cannon in the middle of the play field.
//
// A tap on the floor turns the cannon towards the tapped point and, while the game waits for a
// shot, fires the preview ball there; a tap on the cannon swaps the preview ball with the next
// one. The two waiting balls are children of the cannon named "PreviewBall" and "NextBall",
// found by name whenever they are needed; every value they get is drawn from the chain.
//
// Taps are cast from the main camera against the layers "FloorLayer" and "CanonLayer": the
// floor's collider is named "Floor", any other collider hit counts as the cannon.
#include <array>
#include <string_view>

#include "chain/NumberNode.h"
#include "core/GameStateManager.h"
#include "core/SceneInstance.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Controllers {

class CanonController : public Engine::Behaviour<CanonController> {
public:
    static constexpr int kLayoutCount = 6;
    static constexpr std::string_view kFloorLayer = "FloorLayer";
    static constexpr std::string_view kCanonLayer = "CanonLayer";
    static constexpr int kFloorLayerIndex = 9;
    static constexpr int kCanonLayerIndex = 10;
    // The name of the floor's collider; a tap that hits anything else on the two layers swaps.
    static constexpr std::string_view kFloorName = "Floor";
    static constexpr std::string_view kPreviewBallName = "PreviewBall";
    static constexpr std::string_view kNextBallName = "NextBall";
    static constexpr std::string_view kShotBallName = "NumberNodeClone";
    static constexpr float kPreviewScale = 1.1f;
    static constexpr float kNextScale = 0.7f;
    // How far a tap is cast from the camera.
    static constexpr float kAimDistance = 20.0f;
    static constexpr float kSlideTime = 0.05f;
    static constexpr float kNextBallDelay = 0.2f;

    // Names the floor and cannon layers at their indexes, unless they are named already; the
    // scene builder calls it before it puts the floor and the cannon on them.
    static void DefineLayers();
    // Whether the cannon reads taps in this state: not while balls are eaten, combined or a
    // prop acts, nor while paused or at the end of a level.
    static bool TakesTouches(States::Game::GameState state);

    // The cannon's visible model group; set in the scene.
    Engine::Handle<Engine::GameObject> frogCanon;
    // The ball template cloned for the waiting balls; set in the scene.
    Engine::Handle<Engine::GameObject> nodeTemplate;
    // The gutter object: a shot ball becomes its child.
    Engine::Handle<Engine::GameObject> parentTransform;
    // The ball most recently shot.
    Engine::Handle<Nodes::NumberNode> newNode;
    int previewValue = 0;
    int nextValue = 0;
    // Local places of the waiting balls; a new next ball appears at nextStartTransform and slides
    // to nextTransform.
    Engine::Vector3 previewTransform{0, 0, 0.7f};
    Engine::Vector3 nextTransform{0, 0.32f, 0};
    Engine::Vector3 nextStartTransform{0, 0.32f, 0};
    // The last aim point on the floor.
    Engine::Vector3 mouseWorldPos;
    // "BG/Door", placed with the cannon for each layout.
    Engine::Handle<Engine::GameObject> door;
    // Per layout: the cannon's local position and angles, the door's world position, and door
    // angles that are kept but not applied (the door always stands unrotated).
    std::array<Engine::Vector3, kLayoutCount> canonPoss{{
        {0.24f, 0, -0.3f},
        {0.28f, 0, 0},
        {0.28f, 0, 0.3f},
        {0.76f, 0, 2.58f},
        {0.28f, 0, 2.77f},
        {-0.19f, 0, 0.27f},
    }};
    std::array<Engine::Vector3, kLayoutCount> canonRots{{
        {0, 180, 0},
        {0, 0, 0},
        {0, 180, 0},
        {0, 180, 0},
        {0, 180, 0},
        {0, 300, 0},
    }};
    std::array<Engine::Vector3, kLayoutCount> doorPoss{{
        {-1.07f, 0, -2.05f},
        {2.29f, 0, 2.4f},
        {2.05f, 0, -1.86f},
        {2.23f, 0, -2.04f},
        {1.49f, 0, -2.3f},
        {-1.36f, 0, 2.61f},
    }};
    std::array<Engine::Vector3, kLayoutCount> doorRots{{
        {0, 0, 0},
        {0, 90, 0},
        {0, 52.74f, 0},
        {0, 90, 0},
        {0, 90, 0},
        {0, 0, 0},
    }};

    // The single cannon: the first one created.
    static CanonController* Instence() { return instence.Get(); }

    // Registers the cannon, tags it "Canon", finds the door and shows the model.
    void Awake() override;
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Shows the cannon model; every level start does.
    void SetNormalEmitter();
    // The level is over: hide the cannon and take its waiting balls away.
    void SetDieEmitter();
    // Destroys the waiting balls "PreviewBall" and "NextBall", where present, and the next ball
    // still due after a shot.
    void DestoryAllBalls();
    // Places the cannon and the door for layout type + 1.
    void SetCanon(int type);
    // Takes the object tagged "Gutter" as the parent of shot balls.
    void GetParentTransform();

    // Fill the waiting balls with values drawn from the chain. At a level's start the next ball
    // is put straight in its place; otherwise it appears behind and slides in.
    void InitPreviewBall();
    void InitNextBall(bool isStart);
    // Swaps the preview and the next ball, with their values.
    void ExchangeBalls();
    // After a shot: the next ball moves up to the preview place at once, and a new next ball
    // follows a moment later.
    void InitNewBall();
    // Fires the preview ball towards the floor point, while the game waits for a shot.
    void Shoot(Engine::Vector3 mousePos);
    // Runs the chain manager's win test after `time` seconds.
    void JudeWinDelay(float time);

private:
    // The cannon's child of that name, unless it is on its way out, and its ball.
    Engine::GameObject* FindWaitingObject(std::string_view name) const;
    Nodes::NumberNode* FindWaitingBall(std::string_view name) const;
    // A new waiting ball cloned from the template; null without a template.
    Nodes::NumberNode* MakeWaitingBall(std::string_view name, Engine::Vector3 localPosition, float scale);
    // The waiting ball of that name, or a new one at `localPosition` with a value drawn from the
    // chain (stored in `value`).
    Nodes::NumberNode* TakeOrMakeWaitingBall(std::string_view name, Engine::Vector3 localPosition,
                                             float scale, int& value);
    static void ShowAsWaiting(Nodes::NumberNode* ball, int value);
    static void SlideTo(Nodes::NumberNode* ball, Engine::Vector3 localPosition);
    // Turns the cannon towards a floor point and shoots there.
    void AimAt(Engine::Vector3 floorPoint);

    static inline SceneInstance<CanonController> instence;
};

} // namespace Controllers
