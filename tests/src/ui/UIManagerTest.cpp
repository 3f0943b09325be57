/*
 * Checks how the UI manager keeps its two records in step: a stack of descriptors for what is
 * open, and a cache of panels by name that outlives closing. Tests open panels through the
 * fixture, then compare stack names, the journal of enters and exits, captured log lines and which
 * panel takes touches. One descriptor may be stacked more than once while its panel is cached
 * once, and many cases turn on that difference. A table of faults, such as panels destroyed behind
 * the manager's back, runs through one shared test that ends in the same consistency check.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "src/ui/PanelFixture.h"

namespace {

using Engine::LogLevel;
using Engine::Log::CountCaptured;
using UITesting::OtherPanel;
using UITesting::TestPanel;
using Strings = std::vector<std::string>;

// Short names for the shared descriptors. Being references at namespace scope, they can be used in
// the table's lambdas without a capture.
const UIType& Main = Constant::MainUI;
const UIType& Shop = Constant::ShopUI;
const UIType& Skin = Constant::SkinUI;

class UIManagerTest : public UITesting::PanelFixture {
protected:
    // Only these three get a template. EndUI is left out, and the tests for a missing template and
    // for a template without a panel depend on that.
    void SetUp() override {
        PanelFixture::SetUp();
        AddPanelTemplate(Main);
        AddPanelTemplate(Shop);
        AddPanelTemplate(Skin);
    }

    // Reads the map directly instead of calling GetUI, which logs an error for a missing panel and
    // would upset the log counts. Gives null when there is no entry.
    UIBase* Cached(const UIType& type) const {
        auto entry = manager->panels.find(type.Name());
        return entry == manager->panels.end() ? nullptr : entry->second.Get();
    }

    // Destroys the object without telling the manager, so a stale descriptor can stay on the
    // stack. The panel must be cached and alive, as the result of Cached is used unchecked.
    void DestroyPanel(const UIType& type) {
        world.Destroy(Cached(type)->gameObject);
        Step();
    }

    // Every descriptor names a live cached panel; the top takes touches, the panels under it
    // do not; the cache holds live panels only.
    void ExpectConsistent() const {
        for (const UIType& type : manager->panelStack) {
            SCOPED_TRACE(std::string(type.Name()));
            // A failed assertion returns from this helper, so the null panel is not used on the
            // next lines.
            ASSERT_NE(Cached(type), nullptr);
            // Compared by name and not by position, because a panel can be stacked twice. With
            // Main, Shop, Main both Main entries stand for the top panel, and both must find it
            // taking touches.
            const bool top = type.Name() == manager->panelStack.back().Name();
            EXPECT_EQ(TakesTouches(Cached(type)), top);
        }
        for (const auto& [name, panel] : manager->panels)
            EXPECT_TRUE(panel) << name;
    }
};

TEST_F(UIManagerTest, APanelIsClonedOnceUnderTheUIParentAndEnteredAgainWhenReopened) {
    TestPanel* panel = Open(Main);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform->Parent(), boot->uiParents->transform);
    EXPECT_TRUE(panel->gameObject->ActiveSelf());
    EXPECT_EQ(StackNames(), Strings{"MainUI"});

    EXPECT_EQ(manager->CloseUI(), panel);
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
    EXPECT_TRUE(manager->panelStack.empty());
    // Closing takes the descriptor off the stack but leaves the panel in the cache, which is why
    // the next open gives the same pointer and the parent still has one child.
    EXPECT_EQ(Cached(Main), panel);

    EXPECT_EQ(Open(Main), panel);
    EXPECT_TRUE(panel->gameObject->ActiveSelf());
    EXPECT_EQ(boot->uiParents->transform->ChildCount(), 1);
    EXPECT_EQ(journal, (Strings{"enter:MainUI", "exit:MainUI", "enter:MainUI"}));
}

TEST_F(UIManagerTest, OpeningOverAPanelPausesItOnlyAfterTheNewOneHasEntered) {
    TestPanel* main = Open(Main);
    bool mainTookTouchesWhileShopEntered = false;
    // The hook goes onto the template because the Shop panel does not exist yet: Open clones it
    // and enters it within one call. It records whether Main still took touches at that moment.
    world.resources.LoadTemplate(Shop.Path())->GetComponent<TestPanel>()->onEnter = [&] {
        mainTookTouchesWhileShopEntered = TakesTouches(main);
    };
    TestPanel* shop = Open(Shop);

    EXPECT_TRUE(mainTookTouchesWhileShopEntered);
    EXPECT_FALSE(TakesTouches(main));
    EXPECT_TRUE(main->gameObject->ActiveSelf()) << "a paused panel stays visible";
    EXPECT_TRUE(TakesTouches(shop));
    EXPECT_EQ(shop->transform->GetSiblingIndex(), 1) << "the newest panel draws on top";

    EXPECT_EQ(manager->CloseUI(), shop);
    EXPECT_TRUE(TakesTouches(main));
    EXPECT_EQ(StackNames(), Strings{"MainUI"});
}

TEST_F(UIManagerTest, OpeningThePanelOnTopAgainChangesNothing) {
    Open(Main);
    Open(Shop);
    // Emptied after the setup, so an empty journal afterwards proves that the refused open caused
    // no enter and no exit.
    journal.clear();

    EXPECT_EQ(manager->OpenUI(Shop), nullptr);
    EXPECT_EQ(CountCaptured(LogLevel::Info, "UI已经打开:ShopUI"), 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(StackNames(), (Strings{"MainUI", "ShopUI"}));
    ExpectConsistent();
}

// Unlike the panel on top, one further down is not refused: it gets a second descriptor while the
// cache keeps its single panel.
TEST_F(UIManagerTest, APanelUnderTheTopIsEnteredAgainAndStackedTwice) {
    TestPanel* main = Open(Main);
    TestPanel* shop = Open(Shop);

    EXPECT_EQ(Open(Main), main);
    EXPECT_EQ(StackNames(), (Strings{"MainUI", "ShopUI", "MainUI"}));
    EXPECT_TRUE(TakesTouches(main)) << "the panel on top takes touches again";
    EXPECT_FALSE(TakesTouches(shop));
    // Main was child 0 and Shop child 1. Entering again moves Main to the end, so it draws over
    // Shop.
    EXPECT_EQ(main->transform->GetSiblingIndex(), 1);
}

TEST_F(UIManagerTest, CloseAllExitsFromTheTopDownOncePerCachedPanel) {
    Open(Main);
    Open(Shop);
    Open(Main); // three descriptors, two cached panels
    journal.clear();

    // The number of closes follows the cache, not the stack: two cached panels mean two closes,
    // Main and then Shop, and the bottom Main descriptor is left over.
    manager->CloseAllUI();
    EXPECT_EQ(journal, (Strings{"exit:MainUI", "exit:ShopUI"}));
    EXPECT_EQ(StackNames(), Strings{"MainUI"});

    // With fewer open panels than cached ones it stops at the bottom, without complaint.
    manager->CloseAllUI();
    // Two panels are still cached but only one descriptor is left. The second pass must stop there
    // and not log the empty-stack message that CloseUI gives.
    EXPECT_TRUE(manager->panelStack.empty());
    EXPECT_EQ(CountCaptured(LogLevel::Info, "未发现UI"), 0);
}

TEST_F(UIManagerTest, RemovingAStackedPanelTakesItOffTheStackAndHandsTouchesOn) {
    TestPanel* main = Open(Main);
    TestPanel* shop = Open(Shop);
    Open(Main);
    Open(Shop); // Main, Shop, Main, Shop

    manager->RemoveUI(Shop);
    EXPECT_FALSE(manager->panels.contains("ShopUI"));
    // Both Shop descriptors go, not just the top one, which leaves the two Main entries next to
    // each other. Main was paused under Shop and has to be resumed.
    EXPECT_EQ(StackNames(), (Strings{"MainUI", "MainUI"}));
    EXPECT_TRUE(TakesTouches(main));
    EXPECT_TRUE(shop->gameObject->ActiveSelf()) << "forgotten, not hidden";
    ExpectConsistent();
}

TEST_F(UIManagerTest, GetUIGivesTheCachedPanelOfTheAskedClassOnly) {
    TestPanel* main = Open(Main);
    manager->CloseUI();

    EXPECT_EQ(manager->GetUI<TestPanel>(Main), main) << "closed panels stay cached";
    // A cached panel of another class gives null without an error. Only a panel that is absent or
    // destroyed is logged, which the two lookups below add up to.
    EXPECT_EQ(manager->GetUI<OtherPanel>(Main), nullptr);
    EXPECT_EQ(CountCaptured(LogLevel::Error, "NoPanel"), 0);

    EXPECT_EQ(manager->GetUI<TestPanel>(Shop), nullptr);
    DestroyPanel(Main);
    EXPECT_EQ(manager->GetUI<TestPanel>(Main), nullptr);
    EXPECT_EQ(CountCaptured(LogLevel::Error, "NoPanel"), 2);
}

TEST_F(UIManagerTest, ClearForgetsEveryPanelWithoutHidingAndLaterOpensCloneAnew) {
    TestPanel* main = Open(Main);
    manager->Clear();
    EXPECT_TRUE(manager->panels.empty());
    EXPECT_TRUE(manager->panelStack.empty());
    EXPECT_TRUE(main->gameObject->ActiveSelf());

    TestPanel* again = Open(Main);
    // The first panel is still alive, so the pointers can be compared. The parent now holds both
    // the forgotten clone and the new one.
    EXPECT_NE(again, main);
    EXPECT_EQ(boot->uiParents->transform->ChildCount(), 2);
}

// After each fault the stack and the cache agree and nothing crashes.
class UIManagerFaultTest;

// One row of the fault table: the action, the log line it must cause exactly once, and the stack
// it must leave. UIManagerFaultTest is declared ahead because the row's function takes it while
// the class itself is parameterised by the row.
struct Fault {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Runs with MainUI and ShopUI open.
    std::function<void(UIManagerFaultTest&)> provoke;
    LogLevel level;
    const char* log;
    Strings stack; // afterwards, bottom first
};

// Opens the protected manager and DestroyPanel to the table's lambdas, which are not members of
// the fixture.
class UIManagerFaultTest : public UIManagerTest, public ::testing::WithParamInterface<Fault> {
public:
    UIManager& Manager() { return *manager; }
    void Destroy(const UIType& type) { DestroyPanel(type); }
};

TEST_P(UIManagerFaultTest, LeavesStackAndCacheConsistent) {
    const Fault& fault = GetParam();
    Open(Main);
    Open(Shop);
    // Drops what the two opens logged, so the count below covers only the fault itself.
    Engine::Log::ClearCaptured();

    fault.provoke(*this);

    EXPECT_EQ(CountCaptured(fault.level, fault.log), 1);
    EXPECT_EQ(StackNames(), fault.stack);
    ExpectConsistent();
}

// The rows start from the stack Main, Shop. Skin has a template but has not been opened, so
// pushing it finds no cached panel and leaves the stack alone.
INSTANTIATE_TEST_SUITE_P(Faults, UIManagerFaultTest,
                         ::testing::Values(Fault{"PushingNoDescriptor",
                                                 [](UIManagerFaultTest& f) { f.Manager().PushUI(nullptr); },
                                                 LogLevel::Error,
                                                 "UI为空！",
                                                 {"MainUI", "ShopUI"}},
                                           Fault{"PushingAPanelNeverOpened",
                                                 [](UIManagerFaultTest& f) { f.Manager().PushUI(&Skin); },
                                                 LogLevel::Error,
                                                 "NoPanel",
                                                 {"MainUI", "ShopUI"}},
                                           Fault{"ClosingWithAnEmptyStack",
                                                 [](UIManagerFaultTest& f) {
                                                     // Two pops empty the stack. They must not log the
                                                     // message themselves, since the CloseUI below is to
                                                     // account for its single occurrence.
                                                     f.Manager().PopPanel();
                                                     f.Manager().PopPanel();
                                                     EXPECT_FALSE(f.Manager().CurrentUI());
                                                     EXPECT_EQ(f.Manager().CloseUI(), nullptr);
                                                 },
                                                 LogLevel::Info,
                                                 "未发现UI",
                                                 {}},
                                           Fault{"ClosingADestroyedPanel",
                                                 [](UIManagerFaultTest& f) {
                                                     // The descriptor on top now names a dead panel.
                                                     // CloseUI returns null, but still drops the
                                                     // descriptor and the cache entry, and Main must take
                                                     // touches again.
                                                     f.Destroy(Shop);
                                                     EXPECT_EQ(f.Manager().CloseUI(), nullptr);
                                                     EXPECT_FALSE(f.Manager().panels.contains("ShopUI"));
                                                 },
                                                 LogLevel::Error,
                                                 "未找到UI:ShopUI",
                                                 {"MainUI"}},
                                           Fault{"ClosingADestroyedPanelStackedTwice",
                                                 [](UIManagerFaultTest& f) {
                                                     // Builds Main, Shop, Main, Shop. One CloseUI then
                                                     // has to remove both Shop descriptors and report the
                                                     // loss once, leaving Main, Main.
                                                     f.Manager().OpenUI(Main);
                                                     f.Manager().OpenUI(Shop);
                                                     f.Destroy(Shop);
                                                     f.Manager().CloseUI();
                                                 },
                                                 LogLevel::Error,
                                                 "未找到UI:ShopUI",
                                                 {"MainUI", "MainUI"}},
                                           Fault{"ClosingAllWithADestroyedPanel",
                                                 [](UIManagerFaultTest& f) {
                                                     // With Main, Shop, Skin the dead panel lies in the
                                                     // middle, so closing all must get past it and still
                                                     // reach Main.
                                                     f.Manager().OpenUI(Skin);
                                                     f.Destroy(Shop);
                                                     f.Manager().CloseAllUI();
                                                 },
                                                 LogLevel::Error,
                                                 "未找到UI:ShopUI",
                                                 {}},
                                           Fault{"OpeningAPanelWithoutTemplate",
                                                 [](UIManagerFaultTest& f) {
                                                     // EndUI has no template, so the open fails before
                                                     // anything is stacked or Shop is paused.
                                                     EXPECT_EQ(f.Manager().OpenUI(Constant::EndUI), nullptr);
                                                 },
                                                 LogLevel::Error,
                                                 "Prefabs/UI/EndUI预设读取失败",
                                                 {"MainUI", "ShopUI"}}),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UIManagerTest, ADestroyedPanelOnTopIsClonedAnewWhenOpened) {
    Open(Main);
    // The id is kept instead of the pointer, because a new panel could be placed at the address of
    // the destroyed one and look the same.
    const uint64_t destroyed = Open(Shop)->InstanceId();
    DestroyPanel(Shop);

    TestPanel* again = Open(Shop);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->InstanceId(), destroyed);
    // The name on top still matches, but a dead panel must not count as already open. Its old
    // descriptor is replaced, so the stack does not end up with ShopUI twice.
    EXPECT_EQ(CountCaptured(LogLevel::Info, "UI已经打开:"), 0);
    EXPECT_EQ(StackNames(), (Strings{"MainUI", "ShopUI"}));
    ExpectConsistent();
}

TEST_F(UIManagerTest, ATemplateWithoutPanelIsHandedBackAndNotStacked) {
    // A bare template with no panel component. The clone is made before that can be noticed, so it
    // remains as a child of the UI parent, switched off.
    world.resources.RegisterTemplate(std::string(Constant::EndUI.Path()), world.CreateTemplate("EndUI"));

    EXPECT_EQ(manager->OpenUI(Constant::EndUI), nullptr);
    EXPECT_EQ(CountCaptured(LogLevel::Error, "without a UIBase"), 1);
    EXPECT_TRUE(manager->panels.empty());
    EXPECT_TRUE(manager->panelStack.empty());
    // Asserted, not just expected, because GetChild(0) on the next line needs the child to exist.
    ASSERT_EQ(boot->uiParents->transform->ChildCount(), 1);
    EXPECT_FALSE(boot->uiParents->transform->GetChild(0)->gameObject->ActiveSelf());
}

} // namespace
