/*
 * Tests the general helpers of GameSystem: camera fitting, random draws, clock arithmetic,
 * prompts, animators, pointer checks, digit sprites and prefab lookup. Each test builds the few
 * game objects it needs in the fixture's world, calls the helper on the shared GameSystem instance
 * and checks the returned value, the changed component, the posted message or the captured log.
 * Prompts are tested twice: first as bare messages, then with a GameManager and a registered
 * template that turn them into a pooled toast. A derived fixture adds a bundle file on disk for
 * the lookup tests.
 */
#include "frame/GameSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "frame/MessageCenter.h"
#include "frame/ObjectPool.h"
#include "support/GameTest.h"
#include "ui/Prompt.h"

using Engine::GameObject;
using Engine::LogLevel;
using Frame::GameSystem;

namespace {

class GameSystemTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        system = GameSystem::Instance();
    }

    // Makes an object with the main camera tag and the given starting angle. Each call adds
    // another camera, so a test that calls it in a loop must switch off the earlier one.
    Engine::Camera* MainCamera(float fieldOfView = 60) {
        GameObject* object = Make("Main Camera");
        object->tag = std::string(Engine::Camera::kMainCameraTag);
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->fieldOfView = fieldOfView;
        return camera;
    }

    GameSystem* system = nullptr;
};

// ---- Camera ---------------------------------------------------------------------------------

TEST_F(GameSystemTest, CameraViewWidensTheAngleForTallerScreensAndNarrowsItForWiderOnes) {
    const struct {
        int width, height;
        float fieldOfView;
    } cases[] = {{1080, 2400, 75}, {1080, 1920, 60}, {1440, 1920, 45}};
    for (const auto& c : cases) {
        Engine::Screen::SetResolution(c.width, c.height);
        Engine::Camera* camera = MainCamera();
        system->CameraView();
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(system->CMCameraView(), c.fieldOfView);
        // Leaves the next case's camera as the only active one with the main camera tag.
        camera->gameObject->SetActive(false);
    }
}

TEST_F(GameSystemTest, BootFitsTheMainCameraOnce) {
    Engine::Screen::SetResolution(1080, 2400);
    Engine::Camera* camera = MainCamera();
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    Make("UICamera", canvas)->AddComponent<Engine::Camera>();
    Make("GameManager")->AddComponent<GameManager>();
    // The second GameManager must leave the angle alone. Fitting again from 75 would scale it by
    // 2400 / 1920 once more, to 93.75.
    Make("Second boot")->AddComponent<GameManager>();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
}

TEST_F(GameSystemTest, CameraViewWithoutAMainCameraIsLogged) {
    system->CameraView();
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "no main camera"), 1);
    // With no camera to fit, the angle reported afterwards is 0.
    EXPECT_EQ(system->CMCameraView(), 0);
}

// ---- Random helpers -------------------------------------------------------------------------

TEST_F(GameSystemTest, RandomWithoutRepeatsGivesDistinctValuesOtherThanZero) {
    const struct {
        int length, min, max;
        std::set<int> values; // every value the range can give
        bool tooMany;
    } cases[] = {
        {5, 0, 6, {1, 2, 3, 4, 5}, false},
        {3, -2, 2, {-2, -1, 1}, false},
        {2, 3, 9, {3, 4, 5, 6, 7, 8}, false},
        // More than the range holds: what it holds, in random order, and an error.
        {6, 0, 6, {1, 2, 3, 4, 5}, true},
        {4, -1, 2, {-1, 1}, true},
        {1, 0, 1, {}, true},
        {2, 5, 5, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " of [" << c.min << ", " << c.max << ")");
        Engine::Log::ClearCaptured();
        const std::vector<int> drawn = system->Random(c.length, c.min, c.max, false);
        // A set drops duplicates, so equal sizes prove that the values are distinct. It is also
        // sorted, which std::includes requires of both its ranges.
        const std::set<int> distinct(drawn.begin(), drawn.end());
        EXPECT_EQ(distinct.size(), drawn.size());
        // A request that is too large is cut down to what the range holds: 6 of [0, 6) gives 5
        // values.
        EXPECT_EQ(drawn.size(), c.tooMany ? c.values.size() : static_cast<size_t>(c.length));
        EXPECT_TRUE(std::includes(c.values.begin(), c.values.end(), distinct.begin(), distinct.end()));
        EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "distinct values"), c.tooMany ? 1 : 0);
    }
}

// Five values have 120 possible orders, so 50 draws should show far more than 10 of them. A result
// that came back sorted would show just one.
TEST_F(GameSystemTest, RandomWithoutRepeatsKeepsTheOrderDrawn) {
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i)
        orders.insert(system->Random(5, 0, 6, false));
    EXPECT_GT(orders.size(), 10u);
}

// Here zero counts as an ordinary value: [0, 2) gives 0 and 1. Three draws from two values must
// contain a repeat, so the full length is expected with no cut.
TEST_F(GameSystemTest, RandomWithRepeatsDrawsEachValueOnItsOwnIncludingZero) {
    bool zero = false, repeat = false;
    for (int i = 0; i < 50; ++i) {
        const std::vector<int> drawn = system->Random(3, 0, 2, true);
        ASSERT_EQ(drawn.size(), 3u);
        for (int value : drawn)
            ASSERT_TRUE(value == 0 || value == 1);
        zero |= std::count(drawn.begin(), drawn.end(), 0) > 0;
        repeat |= std::set<int>(drawn.begin(), drawn.end()).size() < drawn.size();
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(repeat);
}

// The first element must end up last, which leaves two results for a list of three. Each should
// come about 1000 times in 2000 trials. The allowed distance of 100 is over four standard
// deviations (about 22 each), so chance alone should rarely fail the test.
TEST_F(GameSystemTest, RandomSortAlwaysPutsTheFirstLastAndTheOthersFirstEquallyOften) {
    const std::vector<std::string> list = {"a", "b", "c"};
    int bFirst = 0;
    const int trials = 2000;
    for (int i = 0; i < trials; ++i) {
        const std::vector<std::string> sorted = system->RandomSort(list);
        ASSERT_TRUE(sorted == (std::vector<std::string>{"b", "c", "a"}) ||
                    sorted == (std::vector<std::string>{"c", "b", "a"}));
        bFirst += sorted[0] == "b";
    }
    EXPECT_NEAR(bFirst, trials / 2, trials / 20);
    // The sort returns a new list and leaves its argument in the old order.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

// ---- Clock ----------------------------------------------------------------------------------

TEST_F(GameSystemTest, ClockReadingsAndTheDateTimeText) {
    Engine::Clock::SetFixed({2026, 3, 7, 9, 5, 30});
    // This text pads each part to two digits and uses dashes, unlike the slash-separated text of
    // GetData.
    EXPECT_EQ(system->GetDateTimeText(), "2026-03-07 09:05:30");
    EXPECT_EQ((std::vector<int>{system->GetYear(), system->GetMonth(), system->GetDay(), system->GetHour(),
                                system->GetMinute(), system->GetSecond()}),
              (std::vector<int>{2026, 3, 7, 9, 5, 30}));
    // 2026-03-07 is day 20519 after 1970-01-01; one hour east of UTC.
    Engine::Clock::SetFixed({2026, 3, 7, 9, 5, 30}, 3600);
    // The local time 09:05:30 is 08:05:30 in UTC, and the sum gives 1772870730000 milliseconds.
    // The LL suffix makes the arithmetic 64 bits wide, since the product does not fit in 32.
    EXPECT_EQ(system->MsTime(), (20519LL * 86400 + 8 * 3600 + 5 * 60 + 30) * 1000);
}

// The result is now minus the given time, so a time still to come gives a negative number. From
// 09:00:30, 08:59:31 is 59 seconds ago and gives 0, while 09:02:00 is 90 seconds ahead and gives
// -1, where rounding down would give -2.
TEST_F(GameSystemTest, OutlineTimeCountsWholeMinutesTowardZero) {
    Engine::Clock::SetFixed({2026, 3, 7, 9, 0, 30});
    const struct {
        const char* left;
        int minutes;
    } cases[] = {
        {"2026-03-07 08:00:00", 60},           {"2026-03-07 08:59:31", 0},   {"2026-03-07 09:02:00", -1},
        {"2026-03-06 09:00:30", 1440},         {"2026/03/07 07:00:30", 120}, {"2026/03/07", 540},
        {"2025-12-31 09:00:30", 66 * 24 * 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(system->OutlineTime(c.left), c.minutes) << c.left;

    // A text that is no date gives 0, the same as a time less than a minute away, so the logged
    // error is what tells them apart.
    EXPECT_EQ(system->OutlineTime("yesterday"), 0);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "\"yesterday\""), 1);
}

// ---- Prompts --------------------------------------------------------------------------------

TEST_F(GameSystemTest, PromptRequestsPostTheirTextsIconPositionScaleAndEnd) {
    auto icon = std::make_shared<Engine::Texture>();
    system->ShowPromptDialogBox("Gold", icon, "+5", {1, 2, 3}, 80, 1.5f);
    system->ShowPromptDialogBox("Saved", {4, 5, 6}, 60, 2);

    const std::vector<Frame::MessagePtr>& posted = Frame::MessageCenter::Instance()->m_temp_messages;
    ASSERT_EQ(posted.size(), 2u);
    for (const Frame::MessagePtr& message : posted) {
        EXPECT_EQ(message->m_type, "ShowPromptDialogBox");
        ASSERT_EQ(message->m_object.size(), 2u);
    }
    EXPECT_EQ(posted[0]->m_string, (std::vector<std::string>{"Gold", "+5"}));
    EXPECT_EQ(std::any_cast<std::shared_ptr<Engine::Texture>>(posted[0]->m_object[0]), icon);
    EXPECT_EQ(std::any_cast<Engine::Vector3>(posted[0]->m_object[1]), Engine::Vector3(1, 2, 3));
    // The message holds these two numbers in the reverse order of the call: 1.5 first, then 80. A
    // receiver has to read them by this order.
    EXPECT_EQ(posted[0]->m_floats, (std::vector<float>{1.5f, 80}));

    // The short form fills the same slots as the long one, with an empty second text and a null
    // icon, so a receiver can read both alike.
    EXPECT_EQ(posted[1]->m_string, (std::vector<std::string>{"Saved", ""}));
    // The null must be stored as a shared_ptr to a Texture. any_cast matches the exact type and
    // would throw on a plain nullptr.
    EXPECT_EQ(std::any_cast<std::shared_ptr<Engine::Texture>>(posted[1]->m_object[0]), nullptr);
    EXPECT_EQ(std::any_cast<Engine::Vector3>(posted[1]->m_object[1]), Engine::Vector3(4, 5, 6));
    EXPECT_EQ(posted[1]->m_floats, (std::vector<float>{2, 60}));
}

TEST_F(GameSystemTest, AToastComesFromThePoolUnderThePromptParentAndGoesBackWhenDone) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    Make("UICamera", canvas)->AddComponent<Engine::Camera>();
    // The GameManager must exist before the first request, because its promptParent is where the
    // toast is looked for.
    GameManager* boot = Make("GameManager")->AddComponent<GameManager>();

    GameObject* prompt = world.CreateTemplate("Prompt");
    auto* toast = prompt->AddComponent<Prompt>();
    toast->content = world.CreateGameObject("content", prompt->transform)->AddComponent<Engine::Text>();
    // The toast is built from the template under this path, so it has to be registered before the
    // first prompt is shown.
    world.resources.RegisterTemplate("Prefabs/UI/Prompt", prompt);

    system->ShowPromptDialogBox("Saved");
    // No frame runs between the request and this check, so the toast must appear within the call
    // itself. The assertion also guards GetChild(0) below.
    ASSERT_EQ(boot->promptParent->transform->ChildCount(), 1);
    GameObject* shown = boot->promptParent->transform->GetChild(0)->gameObject;
    EXPECT_EQ(shown->GetComponent<Prompt>()->content->text, "Saved");

    // After 1.6 seconds the toast must have ended and be switched off rather than destroyed, since
    // the same object is used again below.
    driver.RunFor(1.6f);
    EXPECT_FALSE(shown->ActiveSelf());
    system->ShowPromptDialogBox("Again");
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(shown->GetComponent<Prompt>()->content->text, "Again");
    // Still one child: the second prompt woke the finished toast instead of adding another.
    EXPECT_EQ(boot->promptParent->transform->ChildCount(), 1);
}

// ---- Animators ------------------------------------------------------------------------------

TEST_F(GameSystemTest, AnimatorLengthIsTheClipDividedByTheSquaredSpeed) {
    const struct {
        float speed;
        const char* clip;
        float length;
    } cases[] = {
        {1, "Enter", 0.5f}, {2, "Enter", 0.125f}, {0.5f, "Enter", 2}, {1, "Exit", 0}, {0, "Enter", 0}};
    for (const auto& c : cases) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddState({"Enter", 0.5f, c.speed});
        auto* animator = Make("Panel")->AddComponent<Engine::Animator>(controller);
        EXPECT_FLOAT_EQ(system->GetAnimatorLength(animator, c.clip), c.length) << c.clip << " at " << c.speed;
    }
    EXPECT_EQ(system->GetAnimatorLength(nullptr, "Enter"), 0);
}

// The call clears the other listed states and sets the requested one. The fourth argument forces a
// repeated request through; the fifth clears the states without setting the new one.
TEST_F(GameSystemTest, ChangeAnimaSwitchesTheStatesAndSkipsARepeatUnlessReset) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState({"Idle"}).AddParameter("Idle").AddParameter("Move").AddParameter("Stop");
    auto* animator = Make("Frog")->AddComponent<Engine::Animator>(controller);
    const std::vector<std::string> states = {"Idle", "Move", "Stop"};

    animator->SetBool("Idle", true);
    system->ChangeAnima(animator, "Move", states, false, false);
    EXPECT_FALSE(animator->GetBool("Idle"));
    EXPECT_TRUE(animator->GetBool("Move"));

    // Clearing the flag by hand shows whether the next call writes to the animator: it stays false
    // when the repeat is skipped and turns true when the reset is forced.
    animator->SetBool("Move", false);
    system->ChangeAnima(animator, "Move", states, false, false);
    EXPECT_FALSE(animator->GetBool("Move"));
    system->ChangeAnima(animator, "Move", states, true, false);
    EXPECT_TRUE(animator->GetBool("Move"));

    system->ChangeAnima(animator, "Stop", states, false, true);
    EXPECT_FALSE(animator->GetBool("Move"));
    EXPECT_FALSE(animator->GetBool("Stop"));
    // The name is remembered even though the last call left its flag false.
    EXPECT_EQ(system->LastState, "Stop");
}

// ---- UI -------------------------------------------------------------------------------------

TEST_F(GameSystemTest, IsClickUIBtnSeesButtonsUnderThePointerUnlessTheirTagIsIgnored) {
    auto input = std::make_shared<Engine::ScriptedInput>();
    world.System<Engine::InputSystem>().SetSource(input);
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    GameObject* button = Make("Button", canvas);
    button->tag = "Close";
    button->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
    button->AddComponent<Engine::Image>();
    button->AddComponent<Engine::Button>();
    GameObject* picture = Make("Picture", canvas);
    picture->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
    picture->AddComponent<Engine::Image>();
    // The picture sits 300 to the right of the button. It has an Image but no Button, so it can be
    // hit without counting as a click on a button.
    picture->transform->SetLocalPosition({300, 0, 0});

    const struct {
        float x;
        std::vector<std::string> ignoreTags;
        bool click;
    } cases[] = {{540, {}, true}, {540, {"Shop", "Close"}, false}, {840, {}, false}, {100, {}, false}};
    for (const auto& c : cases) {
        input->MovePointer(c.x, 960);
        // A frame has to pass before the scripted pointer position is asked about.
        Step();
        EXPECT_EQ(system->IsClickUIBtn(c.ignoreTags), c.click) << c.x;
    }
}

// The number is written out digit by digit, so 205 gives three tags. Zero still gives one, and a
// minus sign gets a tag of its own.
TEST_F(GameSystemTest, SpriteFontGivesOneTagPerCharacter) {
    const struct {
        int num;
        const char* tags;
    } cases[] = {{0, "<sprite=0>"}, {205, "<sprite=2><sprite=0><sprite=5>"}, {-7, "<sprite=-><sprite=7>"}};
    for (const auto& c : cases)
        EXPECT_EQ(system->SpriteFont(c.num), c.tags);
}

// ---- Resources ------------------------------------------------------------------------------

class GameSystemResourcesTest : public GameSystemTest {
protected:
    // Sets up two sources for the same kind of path: a template registered directly, and a bundle
    // file whose asset "UI" leads to another template. Which of the two pointers comes back tells
    // a test which source was used.
    void SetUp() override {
        GameSystemTest::SetUp();
        Engine::StreamingAssets::SetFolder(dataFolder);
        fromResources = world.CreateTemplate("Prompt");
        world.resources.RegisterTemplate("Prefabs/UI/Prompt", fromResources);
        fromBundle = world.CreateTemplate("Bundled prompt");
        world.resources.RegisterTemplate("Bundled/Prompt", fromBundle);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test loads it.
        std::ofstream(dataFolder / "Prefabs.assetbundle") << R"({"assets": {"UI": "Bundled/Prompt"}})";
    }
    // The streaming folder is set through a static call and would outlast the test, so it is
    // cleared here.
    void TearDown() override {
        Engine::StreamingAssets::SetFolder({});
        GameSystemTest::TearDown();
    }

    GameObject* fromResources = nullptr;
    GameObject* fromBundle = nullptr;
};

TEST_F(GameSystemResourcesTest, WithNoBundleRegisteredTheResourcesFolderServes) {
    EXPECT_EQ(system->get_object_res("Prefabs/UI/Prompt"), fromResources);
    // The lookup must not register a bundle by itself.
    EXPECT_TRUE(system->bundles.empty());
}

TEST_F(GameSystemResourcesTest, ARegisteredBundleIsLoadedOnceAndServesItsAsset) {
    // A null entry registers a bundle that is not loaded yet. The first path segment selects it:
    // "Prefabs/UI/Prompt" leads to "Prefabs.assetbundle", and "UI" then names the asset.
    system->bundles["Prefabs.assetbundle"] = nullptr;
    EXPECT_EQ(system->get_object_res("Prefabs/UI/Prompt"), fromBundle);
    const std::shared_ptr<Engine::AssetBundle> loaded = system->bundles["Prefabs.assetbundle"];
    ASSERT_NE(loaded, nullptr);
    // The bundle names its assets by the path's second segment alone.
    EXPECT_EQ(system->get_object_res("Prefabs/UI/Other"), fromBundle);
    EXPECT_EQ(system->get_object_res("Prefabs/Sounds/Click"), nullptr);
    // The same pointer after two more lookups, one of them failed, shows that the bundle was not
    // loaded again.
    EXPECT_EQ(system->bundles["Prefabs.assetbundle"], loaded);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "找不到res：Prefabs/Sounds/Click"), 1);
}

TEST_F(GameSystemResourcesTest, ABundleThatCannotBeLoadedLeavesItToTheResourcesFolder) {
    // No such file was written, so loading fails and the lookup has to go on to the registered
    // template.
    system->bundles["Missing.assetbundle"] = nullptr;
    world.resources.RegisterTemplate("Missing/Thing", fromResources);
    EXPECT_EQ(system->get_object_res("Missing/Thing"), fromResources);
    // A path without a slash has no second segment to name an asset; it must end in null and a
    // logged error.
    EXPECT_EQ(system->get_object_res("Nowhere"), nullptr);
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "找不到res：Nowhere"), 1);
}

} // namespace
