#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "fx/CoinFly3D.h"
#include "scene/PlayScene.h"
#include "support/GameTest.h"
#include "ui/Prompt.h"
#include "ui/Prompt_Dialog_Box.h"

namespace {

const std::vector<std::string> kParentNames = {"flyParent", "uiParents", "promptParent"};

class GameManagerTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        canvasObject = Make("Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        camera = Make("UICamera", canvasObject)->AddComponent<Engine::Camera>();
    }

    GameManager* Boot(const char* name = "GameManager") { return Make(name)->AddComponent<GameManager>(); }

    std::vector<std::string> CanvasChildNames() const {
        std::vector<std::string> names;
        for (Engine::Transform* child : canvasObject->transform->Children())
            names.push_back(child->gameObject->name);
        return names;
    }

    Engine::GameObject* canvasObject = nullptr;
    Engine::Camera* camera = nullptr;
};

TEST_F(GameManagerTest, BootLoadsTheSaveDataAndBuildsTheCanvasParents) {
    GameManager* boot = Boot();

    EXPECT_EQ(GameManager::Instance(), boot);
    EXPECT_TRUE(boot->gameObject->IsPersistent());
    EXPECT_TRUE(Engine::PreferenceStore::HasKey("Plinkaroo"));
    EXPECT_EQ(boot->canvas.Get(), canvasObject->GetComponent<Engine::RectTransform>());
    EXPECT_EQ(boot->UICamera.Get(), camera);

    EXPECT_EQ(CanvasChildNames(),
              (std::vector<std::string>{"UICamera", "flyParent", "uiParents", "promptParent"}));
    for (const Engine::Handle<Engine::GameObject>& parent :
         {boot->flyParent, boot->uiParents, boot->promptParent}) {
        ASSERT_TRUE(parent);
        SCOPED_TRACE(parent->name);
        EXPECT_EQ(parent->transform->Parent(), canvasObject->transform);
        EXPECT_EQ(parent->layer, Engine::Layers::NameToLayer("UI"));
        auto* rect = parent->GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchorMin, Engine::Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax, Engine::Vector2(1, 1));
        EXPECT_EQ(rect->offsetMin, Engine::Vector2(0, 0));
        EXPECT_EQ(rect->offsetMax, Engine::Vector2(0, 0));
        EXPECT_EQ(parent->transform->LocalPosition(), Engine::Vector3(0, 0, 0));
        EXPECT_EQ(parent->transform->LocalScale(), Engine::Vector3(1, 1, 1));
    }
    EXPECT_EQ(CoinFly3D::Instance(), boot->flyParent->GetComponent<CoinFly3D>());
    EXPECT_NE(CoinFly3D::Instance(), nullptr);
    EXPECT_EQ(boot->uiParents->Components().size(), 1u);
    EXPECT_NE(boot->promptParent->GetComponent<Prompt_Dialog_Box>(), nullptr);
}

TEST_F(GameManagerTest, ParentsAlreadyUnderTheCanvasAreKeptAsTheyAre) {
    std::vector<Engine::GameObject*> placed;
    for (const std::string& name : kParentNames) {
        Engine::GameObject* parent = Make(name, canvasObject);
        parent->transform->SetLocalPosition({3, 4, 5});
        placed.push_back(parent);
    }

    GameManager* boot = Boot();

    EXPECT_EQ(CanvasChildNames(),
              (std::vector<std::string>{"UICamera", "flyParent", "uiParents", "promptParent"}));
    EXPECT_EQ(boot->flyParent.Get(), placed[0]);
    EXPECT_EQ(boot->uiParents.Get(), placed[1]);
    EXPECT_EQ(boot->promptParent.Get(), placed[2]);
    for (Engine::GameObject* parent : placed) {
        EXPECT_TRUE(parent->Components().empty()) << parent->name;
        EXPECT_EQ(parent->transform->LocalPosition(), Engine::Vector3(3, 4, 5));
        EXPECT_EQ(parent->layer, 0);
    }
    EXPECT_EQ(CoinFly3D::Instance(), nullptr);
}

TEST_F(GameManagerTest, ASecondBootObjectLeavesTheFirstInCharge) {
    GameManager* first = Boot("First");
    const std::vector<std::string> children = CanvasChildNames();

    GameManager* second = Boot("Second");

    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(CanvasChildNames(), children);
    EXPECT_FALSE(second->gameObject->IsPersistent());
    EXPECT_FALSE(second->flyParent);
}

TEST_F(GameManagerTest, FirstFrameSwitchesTheLogOffAndSettlesTheApplication) {
    Boot();
    EXPECT_TRUE(Engine::Log::IsEnabled());
    Step();
    EXPECT_FALSE(Engine::Log::IsEnabled());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(Engine::Application::RunInBackground());
}

TEST_F(GameManagerTest, ASceneWithoutCanvasBootsWithoutParents) {
    canvasObject->SetActive(false);
    GameManager* boot = Boot();
    EXPECT_EQ(GameManager::Instance(), boot);
    EXPECT_FALSE(boot->canvas);
    EXPECT_FALSE(boot->flyParent);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "Canvas"), 1);
}

} // namespace

// A save the game may not read is left alone (see GameDataTest); the player is told once, on
// screen, when the game starts. Root reads everything, so the game runs in a child that gives
// up root first.
TEST_F(GameManagerTest, AnUnreadableSaveIsToldOnScreenOnce) {
    const auto shownNotices = [this] {
        int shown = 0;
        for (const Prompt* prompt : world.FindObjectsOfType<Prompt>())
            shown += prompt->gameObject->ActiveInHierarchy() && prompt->content &&
                     prompt->content->text == GameManager::kUnreadableSaveNotice;
        return shown;
    };
    const std::filesystem::path record = dataFolder / "Plinkaroo.pref";
    std::ofstream(record) << R"({"PlayerData": {"gold": 777}})";
    ASSERT_EQ(chmod(record.c_str(), 0), 0);
    ASSERT_EQ(chmod(dataFolder.c_str(), 0777), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        PlayScene::Build(world);
        Step(3);
        _exit(shownNotices() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the notice was not shown exactly once";

    // A save that reads (here, to root) starts without it.
    chmod(record.c_str(), 0644);
    PlayScene::Build(world);
    Step(3);
    EXPECT_EQ(shownNotices(), 0);
}
