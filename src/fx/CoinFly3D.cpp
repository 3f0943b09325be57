/*
 * Launches bursts of pooled coins that spread around a birth point, wait, and then fly to a
 * target. Fly and both FlyUI overloads differ in burst shape, target depth, tumbling and
 * announcing, and all end in Launch, which gives each coin its own tween sequence. The coins of
 * one call share a Flight, kept alive by the completion callbacks. A landing coin goes through
 * Flight::Arrive, which sends the messages and returns the coin to the pool.
 */
#include "fx/CoinFly3D.h"

#include <memory>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "frame/MessageCenter.h"
#include "frame/ObjectPool.h"

// What the coins of one flight share: they announce under its path, and only the first to
// land announces the reward.
struct CoinFly3D::Flight {
    std::string path;
    int rewardNum = 0;
    bool first = true;
    bool announce = true;

    void Arrive(Engine::GameObject* coin) {
        if (announce) Frame::MessageCenter::Instance()->add_message(Frame::s_message::Make(path + "Arrive"));
        // Tweens aimed at the coin end before it is pooled; one left running could go on moving it
        // after the pool hands it out again.
        Engine::Tween::Kill(coin);
        Frame::ObjectPool::Instance()->Recycle(coin);
        // A silent flight stops here. In an announcing flight, five landings under the path "Coin"
        // give five "CoinArrive" messages and one "CoinFirstArrive".
        if (!announce || !first) return;
        first = false;
        Frame::MessagePtr message = Frame::s_message::Make(path + "FirstArrive");
        message->m_site = rewardNum;
        Frame::MessageCenter::Instance()->add_message(message);
    }
};

void CoinFly3D::Awake() {
    instance.Claim(this);
}

void CoinFly3D::Fly(const BoomData& _data, const std::string& _path, int _count, Engine::Vector3 _bornPos,
                    Engine::Vector2 _targetPos, Engine::GameObject* _parent, int _rewardNum) {
    Launch(_data, _path, _count, _bornPos, {_targetPos.x, _targetPos.y, 0}, _parent, Burst::Sphere, true,
           true, _rewardNum);
}

void CoinFly3D::FlyUI(const BoomData& _data, const std::string& _path, int _count, Engine::Vector3 _bornPos,
                      Engine::Vector3 _targetPos, Engine::GameObject* _parent, int _rewardNum) {
    Launch(_data, _path, _count, _bornPos, {_targetPos.x, _targetPos.y, kUIDepth}, _parent, Burst::Disc,
           false, true, _rewardNum);
}

void CoinFly3D::FlyUI(const BoomData& _data, const std::string& _path, int _count, Engine::Vector3 _bornPos,
                      Engine::Vector3 _targetPos, Engine::GameObject* _parent) {
    Launch(_data, _path, _count, _bornPos, {_targetPos.x, _targetPos.y, kUIDepth}, _parent, Burst::FlatSphere,
           false, false, 0);
}

Engine::Vector3 CoinFly3D::BurstPoint(Burst burst, Engine::Vector3 from, float range) const {
    Engine::Random& random = Engine::Random::Cosmetic();
    switch (burst) {
    case Burst::Sphere:
        return random.OnUnitSphere() * range + from;
    case Burst::Disc: {
        const Engine::Vector2 point = random.InsideUnitCircle() * range;
        return {point.x + from.x, point.y + from.y, kUIDepth};
    }
    // Points on the sphere's surface lose their depth here, so they crowd toward the rim of the
    // circle, while Disc takes points from inside it.
    case Burst::FlatSphere: {
        const Engine::Vector3 point = random.OnUnitSphere() * range;
        return {point.x + from.x, point.y + from.y, kUIDepth};
    }
    }
    return from;
}

void CoinFly3D::Launch(const BoomData& data, const std::string& path, int count, Engine::Vector3 bornPos,
                       Engine::Vector3 targetPos, Engine::GameObject* parent, Burst burst, bool spin,
                       bool announce, int rewardNum) {
    // A coin the pool cannot supply adds no entry, so the list can end up shorter than count.
    boomPos.clear();
    auto flight = std::make_shared<Flight>(Flight{path, rewardNum, true, announce});
    Engine::Random& random = Engine::Random::Cosmetic();
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* coin = Frame::ObjectPool::Instance()->Create(path, parent);
        // The pool has logged a template it cannot load.
        if (coin == nullptr) continue;
        coin->transform->SetPosition(bornPos);
        coin->transform->SetEulerAngles({0, 0, 0});
        // The centre is read back from the coin, so its position must be set first.
        const Engine::Vector3 burstPoint = BurstPoint(burst, coin->transform->Position(), data.boomRange);
        boomPos.push_back(burstPoint);

        Engine::TweenSequence sequence = Engine::Tween::NewSequence();
        sequence.SetTarget(coin);
        sequence.Append(
            Engine::Tween::Move(coin->transform, burstPoint, data.boomTime).SetEase(Engine::Ease::OutCubic));
        // Started beside the sequence, not in it, so the tumbling adds nothing to the flight's
        // time.
        if (spin)
            Engine::Tween::LocalRotate(coin->transform, random.InsideUnitSphere() * kSpinDegrees,
                                       kSpinSeconds)
                .SetRelative()
                .SetEase(Engine::Ease::Linear);
        // The random part spreads out the landings: with boomTime 0.3, delayTime 0.2, an offset of
        // 0.1 and flyTime 0.5, a coin lands after 1.1 seconds.
        sequence.AppendInterval(data.delayTime + random.Range(0.0f, data.maxOffsetTime));
        sequence.Append(Engine::Tween::Move(coin->transform, targetPos, data.flyTime)
                            .SetEase(Engine::Ease::InCubic)
                            .OnComplete([flight, coin = Engine::Handle<Engine::GameObject>(coin)] {
                                if (coin) flight->Arrive(coin.Get());
                            }));
    }
}
