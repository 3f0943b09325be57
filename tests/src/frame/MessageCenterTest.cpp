/*
 * Checks how posted messages reach the registered receivers: in what order, after what delay, and
 * what happens when a receiver posts or unregisters during delivery. Posting only queues a
 * message; delivery comes when the game runs on, so the tests post, run the game and then compare
 * the journal. The three receivers write to one shared journal, which shows the order across
 * receivers as well as the order of the messages.
 */
#include "frame/MessageCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "frame/GameData.h"
#include "support/GameTest.h"

using Frame::MessageCenter;
using Frame::MessagePtr;
using Frame::s_message;

namespace {

// Writes "<label>:<type>" for each message it receives.
class Receiver : public Frame::IMessage {
public:
    Receiver(std::vector<std::string>& journal, std::string label)
        : journal(journal), label(std::move(label)) {}
    // The entry is written before the hook runs, so nothing that onMessage does can change this
    // receiver's own record of the message.
    void message(const MessagePtr& message) override {
        journal.push_back(label + ":" + message->m_type);
        if (onMessage) onMessage(message);
    }
    std::vector<std::string>& journal;
    std::string label;
    std::function<void(const MessagePtr&)> onMessage;
};

class MessageCenterTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        center = MessageCenter::Instance();
    }
    void Post(const std::string& type, float delay = 0) {
        MessagePtr message = s_message::Make(type);
        message->time = delay;
        center->add_message(message);
    }

    MessageCenter* center = nullptr;
    // Declared before the receivers, which keep a reference to it, so that it also outlives them.
    std::vector<std::string> journal;
    Receiver first{journal, "1"};
    Receiver second{journal, "2"};
    Receiver third{journal, "3"};
};

TEST_F(MessageCenterTest, EachMessageReachesEveryReceiverInOrderBeforeTheNext) {
    center->add_handle(&first);
    center->add_handle(&second);
    Post("A");
    Post("B");
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"1:A", "2:A", "1:B", "2:B"}));
    Step();
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(MessageCenterTest, NothingPostedOrRegisteredTwiceCounts) {
    center->add_handle(&first);
    center->add_handle(&first);
    center->add_handle(nullptr);
    center->add_message(nullptr);
    Post("A");
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"1:A"});

    center->remove_handle(&first);
    Post("B");
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"1:A"});
}

TEST_F(MessageCenterTest, ADelayedMessageWaitsForItsTimeInScaledGameTime) {
    center->add_handle(&first);
    Post("Late", 0.5f);
    // 0.45 s falls short of the 0.5 s delay; the further 0.1 s makes 0.55 s and passes it.
    driver.RunFor(0.45f);
    EXPECT_TRUE(journal.empty());
    driver.RunFor(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"1:Late"});

    Engine::Time::SetTimeScale(0.5f);
    Post("Slow", 0.5f);
    // At half speed 0.9 s of running is 0.45 s of game time, and 1.1 s is 0.55 s, so the 0.5 s
    // delay ends between the two checks.
    driver.RunFor(0.9f);
    EXPECT_EQ(journal.size(), 1u);
    driver.RunFor(0.2f);
    EXPECT_EQ(journal.back(), "1:Slow");
}

TEST_F(MessageCenterTest, AMessagePostedWhileDeliveringWaitsForTheNextStep) {
    center->add_handle(&first);
    center->add_handle(&second);
    first.onMessage = [&](const MessagePtr& message) {
        // Without the test for "A", each delivered reply would post another one.
        if (message->m_type == "A") Post("Reply");
    };
    Post("A");
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"1:A", "2:A"}));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"1:A", "2:A", "1:Reply", "2:Reply"}));
}

TEST_F(MessageCenterTest, UnregisteringDuringDeliverySkipsNoOtherReceiver) {
    center->add_handle(&first);
    center->add_handle(&second);
    center->add_handle(&third);
    // Removing the first entry while the second is being served moves the third one place forward,
    // where a plain index loop would step over it. The hook runs again for "B", when there is
    // nothing left to remove.
    second.onMessage = [&](const MessagePtr&) { center->remove_handle(&first); };
    Post("A");
    Post("B");
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"1:A", "2:A", "3:A", "2:B", "3:B"}));
    EXPECT_EQ(center->m_handles, (std::vector<Frame::IMessage*>{&second, &third}));
}

TEST_F(MessageCenterTest, CountsOnlyMessagesThatWaitAfterAStep) {
    Frame::GameData::Instance()->AddData(Frame::DataType::Gold, 5);
    EXPECT_EQ(center->get_message_num("UpdateUIGold"), 0);

    // The delay of 1 s keeps both messages waiting beyond the single step, so they are there to be
    // counted by type.
    Post("UpdateUIGold", 1);
    Post("Other", 1);
    Step();
    EXPECT_EQ(center->get_message_num("UpdateUIGold"), 1);
    EXPECT_EQ(center->get_message_num("Missing"), 0);
}

} // namespace
