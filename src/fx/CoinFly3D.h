#pragma once
// Coin flights: a burst of coins (or other small objects from the pool) that hang for a moment
// and then fly to a target, such as a counter on the screen. Each arrival is announced as
// "<path>Arrive", and the first of a flight as "<path>FirstArrive" carrying the reward number,
// so a counter can tick up as the coins land. Coins come from the object pool and go back to it.
#include <string>
#include <vector>

#include "core/BoomData.h"
#include "core/SceneInstance.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class CoinFly3D : public Engine::Behaviour<CoinFly3D> {
public:
    // The depth of coins that fly on a canvas.
    static constexpr float kUIDepth = 100.0f;
    // Coins of a 3D flight tumble up to this many degrees about each axis on their way.
    static constexpr float kSpinDegrees = 720.0f;
    static constexpr float kSpinSeconds = 3.0f;

    // The burst points of the latest flight, one per coin, in coin order.
    std::vector<Engine::Vector3> boomPos;

    static CoinFly3D* Instance() { return instance.Get(); }

    void Awake() override;

    // Coins burst in every direction from `_bornPos`, tumbling, and fly to (x, y, 0) of
    // `_targetPos`.
    void Fly(const BoomData& _data, const std::string& _path, int _count, Engine::Vector3 _bornPos,
             Engine::Vector2 _targetPos, Engine::GameObject* _parent, int _rewardNum);
    // Coins burst flat over a canvas and fly to the target's x and y, at the canvas depth.
    void FlyUI(const BoomData& _data, const std::string& _path, int _count, Engine::Vector3 _bornPos,
               Engine::Vector3 _targetPos, Engine::GameObject* _parent, int _rewardNum);
    // The same without announcing anything: the coins only go back to the pool.
    void FlyUI(const BoomData& _data, const std::string& _path, int _count, Engine::Vector3 _bornPos,
               Engine::Vector3 _targetPos, Engine::GameObject* _parent);

private:
    enum class Burst { Sphere, Disc, FlatSphere };
    struct Flight;

    void Launch(const BoomData& data, const std::string& path, int count, Engine::Vector3 bornPos,
                Engine::Vector3 targetPos, Engine::GameObject* parent, Burst burst, bool spin, bool announce,
                int rewardNum);
    Engine::Vector3 BurstPoint(Burst burst, Engine::Vector3 from, float range) const;

    static inline SceneInstance<CoinFly3D> instance;
};
