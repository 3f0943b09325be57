/*
 * Checks that a label with a UIText component shows its text in the current language, at that
 * language's font size. The fixture supplies a one-entry translation table and the stored
 * language. The component translates when it is enabled and again when a language change reaches
 * it through the MessageCenter. That delivery needs a frame, so the tests step the world between a
 * change and its effect.
 */
#include "frame/UIText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/GameData.h"
#include "frame/GameSystem.h"
#include "frame/MessageCenter.h"
#include "support/GameTest.h"

using Engine::GameObject;
using Frame::Language;
using Frame::MessageCenter;
using Frame::UIText;

namespace {

class UITextTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Frame::GameData::Instance()->translation.array = {{"开始", "Start"}};
        Show(Language::En);
    }
    static void Show(Language language) {
        Frame::GameData::Instance()->JsonData.PlayerData.language = language;
    }
    static bool Registered(const UIText* text) {
        const auto& handles = MessageCenter::Instance()->m_handles;
        return std::find(handles.begin(), handles.end(), text) != handles.end();
    }
    // A label with the text, then the localised text on it (translated at once, as it wakes
    // enabled).
    UIText* Localised(GameObject* object, const std::string& text) {
        // The text has to be on the label before UIText is added, because adding it translates at
        // once. The two sizes differ so that a test can tell which language was applied.
        object->AddComponent<Engine::Text>()->text = text;
        auto* localised = object->AddComponent<UIText>();
        localised->CNFontSize = 30;
        localised->ENFontSize = 24;
        return localised;
    }
};

TEST_F(UITextTest, ALabelFollowsTheLanguageOnChangeLanguage) {
    UIText* localised = Localised(Make("Title"), "开始");
    Engine::Text* label = localised->text.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Start");
    // Translated again whenever it is enabled.
    label->text = "开始";
    localised->gameObject->SetActive(false);
    localised->gameObject->SetActive(true);
    EXPECT_EQ(label->text, "Start");
    EXPECT_EQ(label->fontSize, 24);

    // The stored language changes inside AdaptLanguage, but the label still reads "Start" until
    // the next step delivers the message.
    Engine::SystemInfo::SetSystemLanguage("ChineseSimplified");
    Frame::GameSystem::Instance()->AdaptLanguage();
    EXPECT_EQ(label->text, "Start");
    Step();
    EXPECT_EQ(label->text, "开始");
    EXPECT_EQ(label->fontSize, 30);

    // A message of another type must not cause a translation: the stored language is English
    // again, yet the label stays Chinese.
    MessageCenter::Instance()->add_message(Frame::s_message::Make("UpdateUIGold"));
    Show(Language::En);
    Step();
    EXPECT_EQ(label->text, "开始");
}

TEST_F(UITextTest, AClonedLabelIsTranslatedAndRegisteredOnceAndUnregistersWhenDestroyed) {
    GameObject* templateObject = world.CreateTemplate("Title");
    UIText* original = Localised(templateObject, "开始");
    // A template does not wake, so it must stay out of the handle list; otherwise it would be
    // counted beside its clone below.
    EXPECT_FALSE(Registered(original));

    GameObject* clone = world.Instantiate(*templateObject);
    auto* localised = clone->GetComponent<UIText>();
    // The clone has to point at its own Text component, not at the one on the template it was
    // copied from.
    EXPECT_EQ(localised->text.Get(), clone->GetComponent<Engine::Text>());
    EXPECT_EQ(localised->text->text, "Start");
    EXPECT_TRUE(Registered(localised));
    EXPECT_EQ(MessageCenter::Instance()->m_handles.size(), 1u);

    world.Destroy(clone);
    Step();
    // An entry left behind would be a pointer to a destroyed component, which the next message
    // would then be sent to.
    EXPECT_TRUE(MessageCenter::Instance()->m_handles.empty());
}

} // namespace
