#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"

using namespace Engine;

namespace {

// Writes each life-cycle step it receives into a shared journal.
class Recorder : public Behaviour<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "")
        : journal(journal), label(std::move(label)) {}
    std::vector<std::string>* journal;
    std::string label;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    int updates = 0;

    void Note(const char* step) {
        if (journal) journal->push_back(label + "." + step);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override {
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct WorldTest : ::testing::Test {
    World world;
    HeadlessDriver driver{world};
    std::vector<std::string> journal;
};

TEST_F(WorldTest, CreationStartAndFrameStepsRunInOrder) {
    GameObject* a = world.CreateGameObject("A");
    a->AddComponent<Recorder>(&journal, "a");
    GameObject* b = world.CreateGameObject("B");
    b->AddComponent<Recorder>(&journal, "b");
    // Awake and OnEnable run when the component is added; Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    driver.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(WorldTest, ComponentCreatedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject* spawner = world.CreateGameObject("Spawner");
    auto* recorder = spawner->AddComponent<Recorder>();
    Recorder* born = nullptr;
    recorder->onUpdate = [&] {
        if (!born) born = world.CreateGameObject("Born")->AddComponent<Recorder>(&journal, "born");
    };
    driver.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"born.Awake", "born.OnEnable"}));
    driver.Step();
    EXPECT_EQ(born->updates, 1);
    EXPECT_EQ(journal.at(2), "born.Start");
}

TEST_F(WorldTest, InactiveObjectWakesWhenActivatedAndStopsUpdating) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("Child", parent->transform);
    auto* recorder = child->AddComponent<Recorder>(&journal, "c");
    driver.Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    driver.Step();
    EXPECT_EQ(recorder->updates, 1);
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "c.OnDisable");
    driver.Step();
    EXPECT_EQ(recorder->updates, 1);
}

TEST_F(WorldTest, DestroyedObjectStaysUntilEndOfFrameThenHandlesTurnEmpty) {
    GameObject* ball = world.CreateGameObject("Ball");
    GameObject* child = world.CreateGameObject("Digit", ball->transform);
    auto* recorder = child->AddComponent<Recorder>(&journal, "digit");
    Handle<GameObject> ballHandle(ball);
    Handle<Recorder> recorderHandle(recorder);

    auto* killer = world.CreateGameObject("Killer")->AddComponent<Recorder>();
    bool seenAfterDestroy = false;
    killer->onUpdate = [&] {
        if (!ballHandle) return;
        world.Destroy(ball);
        seenAfterDestroy = static_cast<bool>(ballHandle) && world.Find("Ball") == ball;
    };
    driver.Step();
    EXPECT_TRUE(seenAfterDestroy); // present until the end of its frame
    EXPECT_FALSE(ballHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_EQ(journal.back(), "digit.OnDestroy");
    EXPECT_EQ(world.ObjectCount(), 1u);
}

// Objects made after a destruction reuse its liveness slot, and may reuse its memory: a handle
// to the destroyed one stays empty, while handles to the new ones and copies of them hold.
TEST_F(WorldTest, AHandleStaysEmptyWhenItsObjectsPlaceIsReused) {
    Handle<GameObject> gone(world.CreateGameObject("Gone"));
    world.Destroy(gone.Get());
    driver.Step();
    ASSERT_FALSE(gone);
    std::vector<Handle<GameObject>> fresh;
    for (int i = 0; i < 64; ++i) fresh.emplace_back(world.CreateGameObject("Fresh"));
    EXPECT_FALSE(gone);
    EXPECT_FALSE(gone == fresh.front());
    const Handle<Object> copy = fresh.back();
    EXPECT_TRUE(copy && fresh.back() && copy.Get() == fresh.back().Get());
    world.Destroy(fresh.back().Get());
    driver.Step();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(fresh.front());
}

// Destruction leaves gaps in the world's lists that are closed up later: the survivors keep
// their order and are found, both before and after the lists are closed up, and an object
// destroyed together with its parent, queued after it, is destroyed once.
TEST_F(WorldTest, SurvivorsOfManyDestructionsKeepTheirOrder) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(world.CreateGameObject("O" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(&journal, std::to_string(i));
    }
    GameObject* child = world.CreateGameObject("Child", objects[1]->transform);
    child->AddComponent<Recorder>(&journal, "child");
    driver.Step();
    for (int round : {0, 1}) {
        // First a few (gaps stay), then most of the rest (the lists are closed up).
        const std::vector<int> doomed =
            round == 0 ? std::vector<int>{1, 4} : std::vector<int>{0, 2, 5, 6, 7, 9, 10};
        for (int i : doomed)
            world.Destroy(objects[static_cast<size_t>(i)]);
        if (round == 0) world.Destroy(child);
        journal.clear();
        driver.Step();
        std::vector<std::string> destroyed;
        for (const std::string& line : journal)
            if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
        if (round == 0) {
            EXPECT_EQ(destroyed, (std::vector<std::string>{"child.OnDestroy", "1.OnDestroy", "4.OnDestroy"}));
        }
        journal.clear();
        driver.Step();
        std::vector<std::string> expected;
        for (int i = 0; i < 12; ++i)
            if (i != 1 && i != 4 &&
                (round == 0 || std::find(doomed.begin(), doomed.end(), i) == doomed.end()))
                expected.push_back(std::to_string(i) + ".Update");
        EXPECT_EQ(journal, expected) << "round " << round;
        EXPECT_EQ(world.ObjectCount(), expected.size());
        EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), expected.size());
        EXPECT_EQ(world.Find("O11"), objects[11]);
        EXPECT_EQ(world.RootObjects().back(), objects[11]);
    }
}

// Active flags and component look-ups are kept between changes; each kind of change reaches
// every object below it.
TEST_F(WorldTest, KeptActiveFlagsAndLookupsFollowEveryChange) {
    GameObject* top = world.CreateGameObject("Top");
    GameObject* middle = world.CreateGameObject("Middle", top->transform);
    GameObject* leaf = world.CreateGameObject("Leaf", middle->transform);
    GameObject* elsewhere = world.CreateGameObject("Elsewhere");
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    top->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    middle->transform->SetParent(elsewhere->transform);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    elsewhere->SetActive(false);
    EXPECT_FALSE(middle->ActiveInHierarchy());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    leaf->transform->SetParent(nullptr);
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    EXPECT_EQ(leaf->GetComponent<Recorder>(), nullptr);
    auto* first = leaf->AddComponent<Recorder>();
    EXPECT_EQ(leaf->GetComponent<Recorder>(), first);
    leaf->AddComponent<Recorder>();
    world.Destroy(first);
    driver.Step();
    EXPECT_NE(leaf->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(leaf->GetComponent<Recorder>(), first);
}

// Components that could not start or update wait outside the frame's lists; every change that
// lets them run brings them back, and the frame keeps creation order for Start and Update.
TEST_F(WorldTest, WaitingComponentsRunAgainAfterEveryKindOfChange) {
    enum class Change { Activate, ActivateParent, Enable, Reparent };
    for (Change change : {Change::Activate, Change::ActivateParent, Change::Enable, Change::Reparent}) {
        World local;
        HeadlessDriver step(local);
        std::vector<std::string> notes;
        GameObject* hidden = local.CreateGameObject("Hidden");
        GameObject* holder = local.CreateGameObject("Holder", hidden->transform);
        auto* early = holder->AddComponent<Recorder>(&notes, "early");
        local.CreateGameObject("Late")->AddComponent<Recorder>(&notes, "late");
        GameObject* elsewhere = local.CreateGameObject("Elsewhere");
        if (change == Change::Activate) holder->SetActive(false);
        if (change == Change::ActivateParent || change == Change::Reparent) hidden->SetActive(false);
        if (change == Change::Enable) early->SetEnabled(false);
        step.Step(3);
        EXPECT_EQ(early->updates, 0);
        notes.clear();
        if (change == Change::Activate) holder->SetActive(true);
        if (change == Change::ActivateParent) hidden->SetActive(true);
        if (change == Change::Enable) early->SetEnabled(true);
        if (change == Change::Reparent) holder->transform->SetParent(elsewhere->transform);
        notes.clear();
        step.Step();
        EXPECT_EQ(notes, (std::vector<std::string>{"early.Start", "early.Update", "late.Update"}))
            << static_cast<int>(change);
        // Asleep again, then awake again, in its old place.
        holder->SetActive(false);
        step.Step();
        holder->SetActive(true);
        notes.clear();
        step.Step();
        EXPECT_EQ(notes, (std::vector<std::string>{"early.Update", "late.Update"})) << static_cast<int>(change);
    }
}

// Within one frame: an Update that wakes a later component lets it update in that frame, one
// that puts a later component to sleep or destroys it stops it at once, and an older waiting
// component activated by a Start starts before a newer one created there.
TEST_F(WorldTest, ChangesDuringTheFrameReachLaterComponentsAtOnce) {
    GameObject* first = world.CreateGameObject("First");
    auto* switcher = first->AddComponent<Recorder>(&journal, "switcher");
    GameObject* sleeperObject = world.CreateGameObject("Sleeper");
    auto* sleeper = sleeperObject->AddComponent<Recorder>(&journal, "sleeper");
    auto* doomed = world.CreateGameObject("Doomed")->AddComponent<Recorder>(&journal, "doomed");
    driver.Step();
    sleeper->SetEnabled(false);
    driver.Step();
    int frame = 0;
    switcher->onUpdate = [&] {
        ++frame;
        if (frame == 1) sleeper->SetEnabled(true);
        if (frame == 2) {
            sleeperObject->SetActive(false);
            world.Destroy(doomed);
        }
    };
    journal.clear();
    driver.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"switcher.Update", "sleeper.OnEnable", "sleeper.Update",
                                                 "doomed.Update"}));
    journal.clear();
    driver.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"switcher.Update", "sleeper.OnDisable", "doomed.OnDisable",
                                                 "doomed.OnDestroy"}));

    GameObject* waiting = world.CreateGameObject("Waiting");
    waiting->SetActive(false);
    waiting->AddComponent<Recorder>(&journal, "waiting");
    auto* starter = world.CreateGameObject("Starter")->AddComponent<Recorder>(&journal, "starter");
    starter->onStart = [&] {
        world.CreateGameObject("Born")->AddComponent<Recorder>(&journal, "born");
        waiting->SetActive(true);
    };
    switcher->onUpdate = nullptr;
    journal.clear();
    driver.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"starter.Start", "born.Awake", "born.OnEnable", "waiting.Awake",
                                                 "waiting.OnEnable", "waiting.Start", "born.Start",
                                                 "switcher.Update", "waiting.Update", "starter.Update",
                                                 "born.Update"}));
}

class UIPart : public Behaviour<UIPart> {
public:
    uint32_t Roles() const override { return ComponentRole::kCanvas; }
    bool HasUpdate() const override { return false; }
};

// The root list and the role bits of trees are kept as they change: after each change they
// equal what a walk over the objects finds.
TEST_F(WorldTest, RootsAndTreeRolesFollowEveryChange) {
    auto freshRoles = [](const GameObject* object) {
        std::function<uint32_t(const GameObject*)> walk = [&](const GameObject* at) {
            uint32_t roles = at->Roles();
            for (const Transform* child : at->transform->Children())
                roles |= walk(child->gameObject);
            return roles;
        };
        return walk(object);
    };
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    GameObject* c = world.CreateGameObject("C", b->transform);
    GameObject* d = world.CreateGameObject("D");
    world.CreateTemplate("Template");
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{a, b, d}));
    EXPECT_TRUE(world.UIRoots().empty());

    UIPart* part = c->AddComponent<UIPart>();
    EXPECT_EQ(b->TreeRoles(), ComponentRole::kCanvas);
    EXPECT_EQ(world.UIRoots(), (std::vector<GameObject*>{b}));
    // An old object becoming a root again takes its place by creation.
    c->transform->SetParent(nullptr);
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{a, b, c, d}));
    EXPECT_EQ(b->TreeRoles(), 0u);
    EXPECT_EQ(world.UIRoots(), (std::vector<GameObject*>{c}));
    b->transform->SetParent(d->transform);
    c->transform->SetParent(b->transform);
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{a, d}));
    EXPECT_EQ(d->TreeRoles(), ComponentRole::kCanvas);
    EXPECT_EQ(world.UIRoots(), (std::vector<GameObject*>{d}));
    a->AddComponent<UIPart>();
    EXPECT_EQ(world.UIRoots(), (std::vector<GameObject*>{a, d}));

    world.Destroy(part);
    driver.Step();
    EXPECT_EQ(d->TreeRoles(), freshRoles(d));
    EXPECT_EQ(d->TreeRoles(), 0u);
    EXPECT_EQ(world.UIRoots(), (std::vector<GameObject*>{a}));
    c->AddComponent<UIPart>();
    world.Destroy(c);
    world.Destroy(a);
    driver.Step();
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{d}));
    EXPECT_EQ(world.RootObjects(), world.Roots());
    EXPECT_EQ(d->TreeRoles(), 0u);
    EXPECT_TRUE(world.UIRoots().empty());
    // The list handed out stays as it was while its holder walks it and roots change.
    const std::vector<GameObject*>& walked = world.Roots();
    GameObject* added = world.CreateGameObject("Added");
    added->transform->SetParent(d->transform);
    added->transform->SetParent(nullptr);
    d->transform->SetParent(added->transform);
    EXPECT_EQ(walked, (std::vector<GameObject*>{d}));
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{added}));
    d->transform->SetParent(nullptr);
    EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{d, added}));
    // A clone's tree counts its roles as its components are attached.
    GameObject* original = world.CreateTemplate("Panel");
    world.CreateGameObject("Label", original->transform)->AddComponent<UIPart>();
    EXPECT_EQ(original->TreeRoles(), ComponentRole::kCanvas);
    GameObject* copy = world.Instantiate(*original, d->transform);
    EXPECT_EQ(copy->TreeRoles(), ComponentRole::kCanvas);
    EXPECT_EQ(world.UIRoots(), (std::vector<GameObject*>{d}));
}

// World poses are kept between moves; a move, turn or new parent anywhere above reaches them.
TEST_F(WorldTest, KeptWorldPosesFollowEveryMoveAbove) {
    GameObject* top = world.CreateGameObject("Top");
    GameObject* middle = world.CreateGameObject("Middle", top->transform);
    GameObject* leaf = world.CreateGameObject("Leaf", middle->transform);
    leaf->transform->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf->transform->Position(), Vector3(1, 0, 0));
    top->transform->SetPosition({0, 0, 5});
    EXPECT_EQ(leaf->transform->Position(), Vector3(1, 0, 5));
    middle->transform->SetLocalScale({2, 2, 2});
    EXPECT_EQ(leaf->transform->Position(), Vector3(2, 0, 5));
    top->transform->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(leaf->transform->Position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(leaf->transform->Rotation().EulerAngles().y, 90.0f, 1e-3f);
    GameObject* other = world.CreateGameObject("Other");
    other->transform->SetPosition({10, 0, 0});
    middle->transform->SetParent(other->transform, false);
    EXPECT_EQ(leaf->transform->Position(), Vector3(12, 0, 0));
    EXPECT_EQ(leaf->transform->InverseTransformPoint({12, 0, 0}), Vector3(0, 0, 0));
    // A pose kept only low in the tree, and kept again after a move, still follows the next.
    EXPECT_EQ(leaf->transform->LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), Vector3(12, 0, 0));
    for (float x : {20.0f, 30.0f}) {
        other->transform->SetPosition({x, 0, 0});
        EXPECT_EQ(leaf->transform->LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), Vector3(x + 2, 0, 0));
    }
    EXPECT_NEAR(leaf->transform->Rotation().EulerAngles().y, 0.0f, 1e-3f);
    other->transform->SetRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_NEAR(leaf->transform->Rotation().EulerAngles().y, 90.0f, 1e-3f);
}

// A move of the position alone keeps the world axes and rotation worked out before: after
// every change, the kept pose of each level is bit for bit that of a tree made afresh with
// the same local values.
TEST_F(WorldTest, KeptPosesAfterPositionMovesEqualFreshOnesBitForBit) {
    std::vector<Transform*> chain;
    for (const char* name : {"Top", "Middle", "Leaf"})
        chain.push_back(world.CreateGameObject(name, chain.empty() ? nullptr : chain.back())->transform);
    chain[0]->SetLocalEulerAngles({12.5f, -33.0f, 71.0f});
    chain[1]->SetLocalScale({1.3f, -0.7f, 2.1f});
    chain[1]->SetLocalEulerAngles({-40.0f, 5.0f, 0.3f});
    chain[2]->SetLocalEulerAngles({0, 0, 90});
    auto sameBits = [](const Matrix4x4& a, const Matrix4x4& b) {
        return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0;
    };
    auto checkAgainstFresh = [&](const std::string& step) {
        // A clone copies the local values as they are and works its poses out afresh.
        std::vector<Transform*> fresh{world.Instantiate(*chain[0]->gameObject)->transform};
        while (fresh.size() < chain.size())
            fresh.push_back(fresh.back()->GetChild(0));
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_TRUE(sameBits(chain[i]->LocalToWorldMatrix(), fresh[i]->LocalToWorldMatrix())) << step << " " << i;
            const Quaternion kept = chain[i]->Rotation(), made = fresh[i]->Rotation();
            EXPECT_EQ(std::memcmp(&kept, &made, sizeof(Quaternion)), 0) << step << " " << i;
        }
        world.Destroy(fresh.front()->gameObject);
        world.Tick(0.0f);
    };
    checkAgainstFresh("as made");
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"leaf moved in the world", [&] { chain[2]->SetPosition({-3.25f, 0.5f, 7.75f}); }},
        {"leaf moved locally", [&] { chain[2]->SetLocalPosition({0.1f, -0.2f, 0.3f}); }},
        {"leaf translated", [&] { chain[2]->Translate({1e-3f, 0, -2.5f}); }},
        {"middle moved", [&] { chain[1]->SetLocalPosition({4, -1, 0.5f}); }},
        {"top moved past zero", [&] { chain[0]->SetPosition({-0.0f, -8, -1e-7f}); }},
        {"top turned", [&] { chain[0]->SetLocalEulerAngles({0, 180, 0}); }},
        {"leaf moved after the turn", [&] { chain[2]->SetLocalPosition({-0.0f, 2, 1}); }},
        {"middle scaled, then moved", [&] {
             chain[1]->SetLocalScale({0.5f, 0.5f, 3});
             chain[1]->SetPosition({1, 1, 1});
         }},
        {"moved twice without a read between", [&] {
             chain[2]->SetLocalPosition({9, 9, 9});
             chain[1]->SetLocalPosition({-9, 0, 2});
             chain[2]->SetLocalPosition({3, 2, 1});
         }},
    };
    for (const auto& [step, change] : steps) {
        change();
        checkAgainstFresh(step);
    }
}

TEST_F(WorldTest, TimedDestructionWaitsForItsDelay) {
    GameObject* effect = world.CreateGameObject("Effect");
    Handle<GameObject> handle(effect);
    world.Destroy(effect, 0.5f);
    driver.RunFor(0.45f);
    EXPECT_TRUE(handle);
    driver.RunFor(0.1f);
    EXPECT_FALSE(handle);
}

// A frame step asleep until another component is gone is skipped while that one lives, also
// after it was roused and put to sleep again, many times over; it runs again in the frame after
// the watched component is destroyed, whether alone or with its object.
TEST_F(WorldTest, ASleeperRunsAgainOnceWhatItWatchesIsGone) {
    for (const bool withObject : {false, true}) {
        SCOPED_TRACE(withObject ? "object destroyed" : "component destroyed");
        GameObject* watchedObject = world.CreateGameObject("Watched");
        auto* watched = watchedObject->AddComponent<Recorder>();
        const Handle<Recorder> target(watched);
        std::vector<Recorder*> sleepers;
        for (int i = 0; i < 3; ++i) {
            auto* sleeper = world.CreateGameObject("Sleeper")->AddComponent<Recorder>();
            sleeper->onUpdate = [&, sleeper] {
                if (target) world.SleepUntilGone(sleeper, target.Get());
            };
            sleepers.push_back(sleeper);
        }
        driver.Step(3);
        // Roused by the usual events (here switched off and on again), many times: each goes
        // to sleep again at its next step.
        for (int round = 0; round < 100; ++round) {
            sleepers[0]->SetEnabled(false);
            sleepers[0]->SetEnabled(true);
            driver.Step();
        }
        EXPECT_EQ(sleepers[0]->updates, 101);
        EXPECT_EQ(sleepers[1]->updates, 1);
        world.Destroy(sleepers[2]->gameObject); // a sleeper gone first is simply left out
        if (withObject)
            world.Destroy(watchedObject);
        else
            world.Destroy(watched);
        driver.Step();
        EXPECT_EQ(sleepers[1]->updates, 1) << "the watched component lasts until the frame's end";
        driver.Step(2);
        EXPECT_EQ(sleepers[1]->updates, 3) << "nothing watched: it steps every frame";
        for (Recorder* sleeper : {sleepers[0], sleepers[1]})
            world.Destroy(sleeper->gameObject);
        if (!withObject) world.Destroy(watchedObject);
        driver.Step();
    }
}

// A frame step asleep until the world is drawn is skipped, also after being roused and put to
// sleep again many times; it runs in the first frame after the world is drawn, and from then on
// it stays awake. Asleep and gone, it is simply left out.
TEST_F(WorldTest, ASleeperUntilDrawnRunsOnceTheWorldIsDrawn) {
    std::vector<Recorder*> sleepers;
    for (int i = 0; i < 3; ++i) {
        auto* sleeper = world.CreateGameObject("Sleeper")->AddComponent<Recorder>();
        sleeper->onUpdate = [&, sleeper] { world.SleepUntilDrawn(sleeper); };
        sleepers.push_back(sleeper);
    }
    driver.Step(3);
    for (int round = 0; round < 100; ++round) {
        sleepers[0]->gameObject->SetActive(false);
        sleepers[0]->gameObject->SetActive(true);
        driver.Step();
    }
    EXPECT_EQ(sleepers[0]->updates, 101);
    EXPECT_EQ(sleepers[1]->updates, 1);
    world.Destroy(sleepers[2]->gameObject);
    driver.Step();
    world.SetDrawn(true);
    driver.Step(2);
    EXPECT_EQ(sleepers[0]->updates, 103);
    EXPECT_EQ(sleepers[1]->updates, 3) << "drawn: asking to sleep changes nothing";
}

TEST_F(WorldTest, DestroyingAComponentKeepsTheObject) {
    GameObject* object = world.CreateGameObject("Object");
    auto* recorder = object->AddComponent<Recorder>(&journal, "r");
    world.Destroy(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), recorder);
    driver.Step();
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->Components().empty());
    EXPECT_EQ(journal.back(), "r.OnDestroy");
}

TEST_F(WorldTest, FindsByNamePathTagAndType) {
    GameObject* bg = world.CreateGameObject("BG");
    GameObject* door = world.CreateGameObject("Door", bg->transform);
    door->tag = "Gutter";
    door->AddComponent<Recorder>();
    EXPECT_EQ(world.Find("BG/Door"), door);
    EXPECT_EQ(world.Find("Door"), door);
    EXPECT_EQ(world.Find("BG/Nothing"), nullptr);
    EXPECT_EQ(world.FindWithTag("Gutter"), door);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), door->GetComponent<Recorder>());
    bg->SetActive(false);
    EXPECT_EQ(world.Find("BG/Door"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

class Pointer : public Behaviour<Pointer> {
public:
    Handle<GameObject> target;
    Handle<GameObject> outside;
    int value = 0;
    void RemapReferences(const CloneMap& map) override {
        map.Remap(target);
        map.Remap(outside);
    }
};

TEST_F(WorldTest, CloneCopiesTreeComponentsAndInnerReferences) {
    GameObject* original = world.CreateTemplate("Ball");
    GameObject* body = world.CreateGameObject("Body", original->transform);
    body->transform->SetLocalPosition({0, 1, 0});
    auto* pointer = original->AddComponent<Pointer>();
    pointer->target = body;
    pointer->value = 7;
    auto* recorder = body->AddComponent<Recorder>(&journal, "body");
    EXPECT_TRUE(journal.empty()); // templates never wake
    EXPECT_TRUE(body->IsTemplate());

    GameObject* parent = world.CreateGameObject("Chain");
    parent->transform->SetPosition({5, 0, 0});
    GameObject* copy = world.Instantiate(*original, parent->transform);
    EXPECT_EQ(copy->transform->Parent(), parent->transform);
    EXPECT_FALSE(copy->IsTemplate());
    ASSERT_EQ(copy->transform->ChildCount(), 1);
    GameObject* copiedBody = copy->transform->GetChild(0)->gameObject;
    EXPECT_EQ(copiedBody->transform->Position().y, 1.0f);
    EXPECT_EQ(copiedBody->transform->Position().x, 5.0f);
    auto* copiedPointer = copy->GetComponent<Pointer>();
    EXPECT_EQ(copiedPointer->value, 7);
    EXPECT_EQ(copiedPointer->target.Get(), copiedBody);
    EXPECT_EQ(journal, (std::vector<std::string>{"body.Awake", "body.OnEnable"}));
    driver.Step();
    EXPECT_EQ(recorder->updates, 0);
    EXPECT_EQ(copiedBody->GetComponent<Recorder>()->updates, 1);
    EXPECT_EQ(world.Find("Ball"), copy); // the template is not part of the scene
}

// A clone made while another is waking up is whole, and so is the one that made it; references
// out of the template's tree, or to nothing, stay as they are.
class ClonesOnWake : public Behaviour<ClonesOnWake> {
public:
    GameObject* other = nullptr;
    GameObject* made = nullptr;
    void Awake() override {
        if (other) made = gameObject->world->Instantiate(*other);
    }
};

TEST_F(WorldTest, CloneMadeDuringAnotherClonesWakeIsWhole) {
    GameObject* scenery = world.CreateGameObject("Scenery");
    auto makeTemplate = [&](const std::string& name) {
        GameObject* root = world.CreateTemplate(name);
        GameObject* part = world.CreateGameObject(name + "Part", root->transform);
        auto* pointer = root->AddComponent<Pointer>();
        pointer->target = part;
        pointer->outside = scenery;
        return root;
    };
    GameObject* inner = makeTemplate("Inner");
    GameObject* outer = makeTemplate("Outer");
    outer->GetComponent<Pointer>()->outside = nullptr;
    outer->AddComponent<ClonesOnWake>()->other = inner;
    GameObject* outerCopy = world.Instantiate(*outer);
    GameObject* innerCopy = outerCopy->GetComponent<ClonesOnWake>()->made;
    ASSERT_NE(innerCopy, nullptr);
    for (GameObject* copy : {outerCopy, innerCopy}) {
        auto* pointer = copy->GetComponent<Pointer>();
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->target.Get(), copy->transform->GetChild(0)->gameObject);
        EXPECT_EQ(pointer->outside.Get(), copy == innerCopy ? scenery : nullptr);
    }
    GameObject* again = world.Instantiate(*inner);
    EXPECT_EQ(again->GetComponent<Pointer>()->target.Get(), again->transform->GetChild(0)->gameObject);
}

class FindsChildOnWake : public Behaviour<FindsChildOnWake> {
public:
    Recorder* found = nullptr;
    void Awake() override { found = gameObject->GetComponentInChildren<Recorder>(); }
};

TEST_F(WorldTest, CloneWakesOnlyOnceEveryComponentIsAttached) {
    GameObject* original = world.CreateTemplate("Ball");
    original->AddComponent<FindsChildOnWake>();
    world.CreateGameObject("Body", original->transform)->AddComponent<Recorder>();
    GameObject* copy = world.Instantiate(*original);
    auto* root = copy->GetComponent<FindsChildOnWake>();
    ASSERT_NE(root->found, nullptr);
    EXPECT_EQ(root->found->gameObject->transform->Parent(), copy->transform);
}

TEST_F(WorldTest, UnloadKeepsPersistentObjects) {
    GameObject* boot = world.CreateGameObject("Boot");
    world.DontDestroyOnLoad(boot);
    world.CreateGameObject("Level");
    world.UnloadScene();
    EXPECT_EQ(world.Find("Boot"), boot);
    EXPECT_EQ(world.Find("Level"), nullptr);
}

TEST_F(WorldTest, QuitReachesEveryComponent) {
    struct Quitter : Behaviour<Quitter> {
        bool told = false;
        void OnApplicationQuit() override { told = true; }
    };
    auto* quitter = world.CreateGameObject("Q")->AddComponent<Quitter>();
    world.Quit();
    EXPECT_TRUE(quitter->told);
    EXPECT_TRUE(world.application.quitRequested);
}

// Look-ups of many component types on one object, some kept inside it and some further off,
// answer afresh after each change of its component list.
TEST_F(WorldTest, KeptLookupsOfManyTypesFollowComponentChanges) {
    GameObject* object = world.CreateGameObject("Many");
    auto* recorder = object->AddComponent<Recorder>();
    auto* pointer = object->AddComponent<Pointer>();
    auto* ui = object->AddComponent<UIPart>();
    auto* cloner = object->AddComponent<ClonesOnWake>();
    auto lookups = [&] {
        return std::vector<const Component*>{object->GetComponent<FindsChildOnWake>(), object->GetComponent<ClonesOnWake>(),
                                             object->GetComponent<UIPart>(), object->GetComponent<Pointer>(),
                                             object->GetComponent<Recorder>()};
    };
    for (int round = 0; round < 3; ++round) // asked again and again, in the same order
        EXPECT_EQ(lookups(), (std::vector<const Component*>{nullptr, cloner, ui, pointer, recorder}));
    world.Destroy(pointer);
    driver.Step();
    auto* finder = object->AddComponent<FindsChildOnWake>();
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(lookups(), (std::vector<const Component*>{finder, cloner, ui, nullptr, recorder}));
}

TEST(WorldNesting, NewestWorldIsCurrentUntilItEnds) {
    World outer;
    {
        World inner;
        EXPECT_EQ(&World::Current(), &inner);
    }
    EXPECT_EQ(&World::Current(), &outer);
}

} // namespace
