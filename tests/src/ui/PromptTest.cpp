/*
 * Tests the two ways a short notice reaches the screen: a toast shown at once, and queued requests
 * that a box turns into tiles one after another. Both take their objects from the same pool, so
 * the tests count what has gone back and check that a reused object shows no trace of its last
 * use. The fixture builds the template and steps one frame before any request is sent. Several
 * tests call add_tile themselves, to have tiles at a known frame instead of waiting for the box's
 * own pace.
 */
#include "ui/Prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "frame/GameSystem.h"
#include "frame/ObjectPool.h"
#include "scene/PromptTemplate.h"
#include "src/ui/PanelFixture.h"
#include "ui/Prompt_Dialog_Box.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;

class PromptTest : public UITesting::PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        BuildPromptTemplate(world);
        box = boot->promptParent->GetComponent<Prompt_Dialog_Box>();
        Step(); // the box starts and registers
    }

    static Frame::GameSystem& System() { return *Frame::GameSystem::Instance(); }

    // Returns the last child of the prompts' parent, which is where the toast just shown is
    // expected. The result is null if that child carries no Prompt.
    Prompt* Toast(const std::string& text) {
        System().ShowPromptDialogBox(text);
        Engine::Transform* parent = boot->promptParent->transform;
        return parent->GetChild(parent->ChildCount() - 1)->gameObject->GetComponent<Prompt>();
    }

    // Counts the objects resting in the pool; those on the screen are not included.
    size_t Pooled() {
        return Frame::ObjectPool::Instance()->pools[std::string(Constant::Prefab_Prompt)].size();
    }

    static Engine::Text* Label(const Engine::Handle<GameObject>& node) {
        return node->GetComponent<Engine::Text>();
    }
    static float LocalX(const Engine::Handle<GameObject>& node) { return node->transform->LocalPosition().x; }

    Prompt_Dialog_Box* box = nullptr;
};

TEST(PromptEaseTest, StaysAtZeroForTwoThirdsThenRisesInAStraightLine) {
    struct Case {
        float time;
        float eased;
    };
    // For 1.5 s the line starts at 1 s and rises as (time - 1) / 0.75: 0.375 / 0.75 = 0.5 at 1.375
    // s. At the end it has reached only 0.5 / 0.75 = 2/3, so a fade that follows it stops short of
    // fully clear.
    for (const Case& c : {Case{0, 0}, Case{1.0f - 1e-4f, 0}, Case{1.375f, 0.5f}, Case{1.5f, 2.0f / 3}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(Prompt::MyEaseFun(c.time, 1.5f, 0, 0), c.eased, 1e-5f);
    }
}

TEST_F(PromptTest, AToastRisesStaysOpaqueForTwoThirdsThenFadesAndGoesBackToThePool) {
    Prompt* toast = Toast("Well done");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->content->text, "Well done");
    const float startY = toast->prompt->transform->Position().y;
    const Engine::Vector2 startAnchor = toast->prompt->AnchoredPosition();

    // 45 frames are 0.75 s of the 1.5 s, so half the distance is covered while the fade has not
    // begun.
    Step(45); // half way
    EXPECT_NEAR(toast->prompt->transform->Position().y, startY + toast->distance * 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1);
    Step(30); // 1.25 s: a third of the fade's line
    EXPECT_NEAR(toast->canvasGroup->alpha, 1 - 0.25f / 0.75f, 0.03f);
    EXPECT_TRUE(toast->gameObject->ActiveSelf());

    // Brings the total to 91 frames, one more than the 90 that make up 1.5 s.
    Step(16);
    EXPECT_FALSE(toast->gameObject->ActiveSelf());
    EXPECT_EQ(Pooled(), 1u);
    // The fade left the alpha well below 1, so it has to be restored for the next user of the
    // object.
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1);

    // Reused, it starts where the first one started.
    EXPECT_EQ(Toast("Again"), toast);
    EXPECT_TRUE(toast->gameObject->ActiveSelf());
    EXPECT_EQ(toast->prompt->AnchoredPosition(), startAnchor);
    EXPECT_NEAR(toast->prompt->transform->Position().y, startY, 1e-3f);
}

TEST_F(PromptTest, AToastThatCannotShowItsTextIsReportedWhenEnabled) {
    struct Case {
        const char* name;
        bool bg;
        bool content;
        float durtion;
        int errors;
    };
    for (const Case& c : {Case{"complete", true, true, 1.5f, 0}, Case{"no background", false, true, 1.5f, 1},
                          Case{"no text", true, false, 1.5f, 1}, Case{"no time", true, true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        Engine::Log::ClearCaptured();
        GameObject* object = Make("Toast");
        // The object stays inactive while its parts are added, because the check runs on enabling;
        // active from the start, it would be judged before its fields were set.
        object->SetActive(false);
        auto* toast = object->AddComponent<Prompt>();
        if (c.bg) toast->bg = Make("Bg", object)->AddComponent<Engine::Image>();
        if (c.content) toast->content = Make("Text", object)->AddComponent<Engine::Text>();
        toast->durtion = c.durtion;
        object->SetActive(true);
        EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "解析错误！请重试......"), c.errors);
    }
}

TEST_F(PromptTest, QueuedRequestsBecomeTilesAFifthOfASecondApartAndEachLivesASecond) {
    for (const char* text : {"one", "two", "three"})
        System().ShowPromptDialogBox(text, {0, 0, 0}, 100, 1);

    // Frame at which each tile object appeared and went back to the pool.
    std::map<GameObject*, std::pair<int, int>> lives;
    // 150 frames are enough: the third tile appears about 24 frames after the first and lives 60.
    for (int frame = 1; frame <= 150; ++frame) {
        Step();
        // try_emplace keeps the entry of a tile already seen, so the first frame stays as
        // recorded. Frames count from 1, which leaves 0 free to mean "not yet gone".
        for (const s_prompt_dialog_box_tile& tile : box->m_tiles)
            lives.try_emplace(tile.obj.Get(), frame, 0);
        for (auto& [object, life] : lives) {
            if (life.second == 0 && !object->ActiveSelf()) life.second = frame;
        }
    }
    ASSERT_EQ(lives.size(), 3u);
    std::vector<std::pair<int, int>> ordered;
    for (const auto& [object, life] : lives)
        ordered.push_back(life);
    // The map is ordered by object address, so the lives are sorted by first frame before
    // neighbours are compared.
    std::sort(ordered.begin(), ordered.end());
    for (size_t i = 0; i < ordered.size(); ++i) {
        SCOPED_TRACE(i);
        // One second is 60 frames and a fifth of a second 12; one frame of rounding is allowed
        // either way.
        EXPECT_NEAR(ordered[i].second - ordered[i].first, 60, 1);
        if (i > 0) {
            EXPECT_NEAR(ordered[i].first - ordered[i - 1].first, 12, 1);
        }
    }
    EXPECT_TRUE(box->m_tiles.empty());
    EXPECT_TRUE(box->m_messages.empty());
    EXPECT_EQ(Pooled(), 3u);
}

TEST_F(PromptTest, NewerTilesPushOlderOnesUpThenEachFadesTowardsItsEndHeight) {
    System().ShowPromptDialogBox("older", {0, 0, 0}, 100, 1);
    System().ShowPromptDialogBox("newer", {0, 0, 0}, 100, 1);
    Step();
    // Both tiles are added in the same frame, without the usual gap, so their ages are equal and
    // their heights differ only by the push.
    box->add_tile();
    box->add_tile();
    ASSERT_EQ(box->m_tiles.size(), 2u);
    // Copies of the records, whose handles can still be used after the box's list changes.
    s_prompt_dialog_box_tile older = box->m_tiles[0];
    s_prompt_dialog_box_tile newer = box->m_tiles[1];

    Step(9); // 0.15 s of the 2 s rise: the older one heads for 40, the newer for 20
    EXPECT_NEAR(newer.obj->transform->LocalPosition().y, 20 * 0.15f / 2, 0.2f);
    EXPECT_NEAR(older.obj->transform->LocalPosition().y, 40 * 0.15f / 2, 0.4f);
    EXPECT_FLOAT_EQ(older.canvasGroup->alpha, 1);

    Step(27); // 0.6 s of life: leaving, alpha = 0.4 / 0.8
    EXPECT_TRUE(box->m_tiles[0].tdestory);
    EXPECT_NEAR(older.canvasGroup->alpha, 0.5f, 0.03f);
    // 59 of the tile's 60 frames have now run, so it is still there to be measured, close to the
    // requested height of 100.
    Step(23); // nearly gone: all but at its end height
    EXPECT_NEAR(older.obj->transform->LocalPosition().y, 100, 5);
}

TEST_F(PromptTest, ATileShowsTheIconBetweenItsTextsOrItsOneTextCentred) {
    struct Case {
        const char* name;
        bool icon;
    };
    for (const Case& c : {Case{"text only", false}, Case{"text, icon, text", true}}) {
        SCOPED_TRACE(c.name);
        auto picture =
            c.icon ? std::make_shared<Engine::Texture>(Engine::Texture{"Coin", "", 64, 64}) : nullptr;
        System().ShowPromptDialogBox("Gold", picture, "x 20", {0, -50, 0}, 100, 1.5f);
        Step();
        box->add_tile();
        const s_prompt_dialog_box_tile tile = box->m_tiles.back();

        EXPECT_EQ(tile.obj->transform->LocalScale(), Engine::Vector3(1.5f, 1.5f, 1.5f));
        EXPECT_EQ(Label(tile.label1)->text, "Gold");
        EXPECT_EQ(tile.icon->ActiveSelf(), c.icon);
        EXPECT_EQ(tile.label2->ActiveSelf(), c.icon);
        if (c.icon) {
            const float w1 = Label(tile.label1)->PreferredWidth();
            const float w2 = Label(tile.label2)->PreferredWidth();
            EXPECT_EQ(Label(tile.label2)->text, "x 20");
            EXPECT_EQ(tile.icon->GetComponent<Engine::Image>()->sprite, picture);
            // Half the text, half the 64 wide icon and a gap of 10: a text 80 wide would sit at
            // -(40 + 32 + 10) = -82. The second text mirrors this on the right.
            EXPECT_FLOAT_EQ(LocalX(tile.label1), -(w1 * 0.5f + 32 + 10));
            EXPECT_FLOAT_EQ(LocalX(tile.icon), 0);
            EXPECT_FLOAT_EQ(LocalX(tile.label2), w2 * 0.5f + 10 + 32);
        } else {
            EXPECT_EQ(tile.label1->transform->LocalPosition(), Engine::Vector3(0, 0, 0));
        }
        // Outlasts the tile's one second, so the next case starts with an empty box.
        Step(70);
    }
}

TEST_F(PromptTest, TilesAgeInRealTimeWhileTheGameStandsStill) {
    System().ShowPromptDialogBox("Gold", {0, 0, 0}, 100, 1);
    Step();
    box->add_tile();
    Engine::Time::SetTimeScale(0);
    // Slightly more than the one second a tile lives. With the time scale at 0, a tile aged by
    // game time would still be there.
    driver.RunFor(1.05f);
    EXPECT_TRUE(box->m_tiles.empty());
    EXPECT_EQ(Pooled(), 1u);
}

TEST_F(PromptTest, AToastReusingATileShowsOneOpaqueCentredText) {
    System().ShowPromptDialogBox("Gold",
                                 std::make_shared<Engine::Texture>(Engine::Texture{"Coin", "", 64, 64}),
                                 "x 20", {0, 0, 0}, 100, 1);
    Step();
    box->add_tile();
    const s_prompt_dialog_box_tile tile = box->m_tiles.back();
    Step(70);
    ASSERT_TRUE(box->m_tiles.empty());

    Prompt* toast = Toast("Hello");
    // The pool hands back the object the tile used, which was last shown with its first text moved
    // left, its icon and second text visible and its alpha faded. The checks below cover each of
    // these.
    EXPECT_EQ(toast->gameObject, tile.obj.Get());
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1);
    EXPECT_EQ(tile.label1->transform->LocalPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_FALSE(tile.icon->ActiveSelf());
    EXPECT_FALSE(tile.label2->ActiveSelf());
}

TEST_F(PromptTest, AMalformedRequestIsDroppedWithAnError) {
    Frame::MessagePtr request = Frame::s_message::Make(std::string(Constant::Message_Prompt));
    // Only a text is given, with none of the other values a tile request carries.
    request->m_string = {"no position"};
    Frame::MessageCenter::Instance()->add_message(request);
    System().ShowPromptDialogBox("fine", {0, 0, 0}, 100, 1);
    Step();
    // Called once for each of the two requests; the malformed one yields no tile and must not hold
    // up the one behind it.
    box->add_tile();
    box->add_tile();
    EXPECT_EQ(Engine::Log::CountCaptured(LogLevel::Error, "ShowPromptDialogBox"), 1);
    ASSERT_EQ(box->m_tiles.size(), 1u);
    EXPECT_EQ(Label(box->m_tiles[0].label1)->text, "fine");
}

} // namespace
