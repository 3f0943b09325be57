/*
 * Tests the device functions of GetPhoneInfoManager without touching the real host. The fixture
 * puts fakes for the machine, the haptics and the URL opener into Engine::Device; the static
 * functions under test then read from or call these fakes. The fake machine answers with fixed
 * texts, while the other two record what they are asked to do, so a test calls a function first
 * and reads the record afterwards. The shake setting and the application identifier also steer
 * some of the results.
 */
#include "frame/GetPhoneInfoManager.h"

#include "SaveDataFixture.h"
#include "engine/device/Device.h"

#include <memory>
#include <string>
#include <vector>

namespace Frame {
namespace {

// Each answer is a distinct text, so a getter wired to the wrong fact shows up in the comparison.
struct FakeMachine : Engine::Machine {
    std::string Brand() const override { return "ACME"; }
    std::string Model() const override { return "Tower 9"; }
    std::string SystemName() const override { return "Linux"; }
    std::string SystemVersion() const override { return "6.1.0"; }
    std::string Memory() const override { return "total 8192 MB, available 4096 MB"; }
    std::string Storage() const override { return "total 1000 MB, available 10 MB"; }
    std::string Country() const override { return "GB"; }
    std::string MachineId() const override { return "0123456789abcdef0123456789abcdef"; }
};

// Keeps each vibration request in call order and counts the cancels; nothing is played.
struct FakeHaptics : Engine::Haptics {
    struct Call {
        std::vector<int64_t> pattern;
        int repeat;
    };
    std::vector<Call> vibrations;
    int cancels = 0;
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override {
        vibrations.push_back({pattern, repeat});
    }
    void Cancel() override { ++cancels; }
};

// Records the address and reports success, so no browser is opened.
struct FakeOpener : Engine::UrlOpener {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Host services replaced by fakes; the defaults come back afterwards.
class GetPhoneInfoManagerTest : public Testing::SaveDataFixture {
protected:
    // The fixture keeps its own pointers to the haptics and opener it hands over, so tests can
    // look at the calls these objects received.
    void SetUp() override {
        SaveDataFixture::SetUp();
        Engine::Device::SetMachine(std::make_shared<FakeMachine>());
        Engine::Device::SetHaptics(haptics);
        Engine::Device::SetUrlOpener(opener);
    }
    // The fakes, the identifier and the store address are set through static calls and would
    // otherwise reach later tests.
    void TearDown() override {
        Engine::Device::SetMachine(nullptr);
        Engine::Device::SetHaptics(nullptr);
        Engine::Device::SetUrlOpener(nullptr);
        Engine::SystemInfo::SetApplicationIdentifier("");
        GetPhoneInfoManager::SetStoreAddress("");
        SaveDataFixture::TearDown();
    }

    std::shared_ptr<FakeHaptics> haptics = std::make_shared<FakeHaptics>();
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
};

TEST_F(GetPhoneInfoManagerTest, FactsComeFromTheHostsMachine) {
    EXPECT_EQ(GetPhoneInfoManager::GetBrand(), "ACME");
    EXPECT_EQ(GetPhoneInfoManager::GetModel(), "Tower 9");
    EXPECT_EQ(GetPhoneInfoManager::GetSystem(), "Linux");
    EXPECT_EQ(GetPhoneInfoManager::GetSystem_Version(), "6.1.0");
    EXPECT_EQ(GetPhoneInfoManager::GetMemory(), "total 8192 MB, available 4096 MB");
    EXPECT_EQ(GetPhoneInfoManager::GetStorage(), "total 1000 MB, available 10 MB");
    EXPECT_EQ(GetPhoneInfoManager::GetCountry(), "GB");
}

TEST_F(GetPhoneInfoManagerTest, TheDeviceIdIsStableLoggedAndNotTheMachineId) {
    const std::string id = GetPhoneInfoManager::GetUUID();
    EXPECT_EQ(GetPhoneInfoManager::GetUUID(), id);
    // Half of the machine id is enough to search for: an id containing the whole would contain
    // this part too.
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos);
    // Both calls above log the id, hence two lines.
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "UUID: " + id), 2);

    Engine::SystemInfo::SetApplicationIdentifier("org.example.other");
    // The id depends on the application as well: on the same machine another identifier must give
    // another id.
    EXPECT_NE(GetPhoneInfoManager::GetUUID(), id);
}

// A length of 0.25 becomes 250 in the pattern, and a negative length is raised to 0. The timed
// form passes repeat -1, the endless one passes 0 with a pattern of 100.
TEST_F(GetPhoneInfoManagerTest, VibrationPatternsGoToTheHostsHaptics) {
    GetPhoneInfoManager::Vibration(0.25f);
    GetPhoneInfoManager::Vibration(-1);
    GetPhoneInfoManager::ForeverVibration();
    GetPhoneInfoManager::CancelVibration();
    // The indexes below rely on three recorded calls; the cancel is counted separately and adds
    // none.
    ASSERT_EQ(haptics->vibrations.size(), 3u);
    EXPECT_EQ(haptics->vibrations[0].pattern, (std::vector<int64_t>{0, 250}));
    EXPECT_EQ(haptics->vibrations[0].repeat, -1);
    EXPECT_EQ(haptics->vibrations[1].pattern, (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(haptics->vibrations[2].pattern, (std::vector<int64_t>{0, 100}));
    EXPECT_EQ(haptics->vibrations[2].repeat, 0);
    EXPECT_EQ(haptics->cancels, 1);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "ForeverVibration"), 1);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Info, "CancelVibration"), 1);
}

// The setting silences the endless vibration and its cancel before they reach the host, while the
// timed vibration does not ask for it.
TEST_F(GetPhoneInfoManagerTest, WithShakeOffOnlyTheTimedVibrationPlays) {
    GameData::Instance()->ChangeSetting(SettingType::Shake, false);
    GetPhoneInfoManager::ForeverVibration();
    GetPhoneInfoManager::CancelVibration();
    EXPECT_TRUE(haptics->vibrations.empty());
    EXPECT_EQ(haptics->cancels, 0);
    GetPhoneInfoManager::Vibration(1);
    EXPECT_EQ(haptics->vibrations.size(), 1u);
}

// The address is the base followed directly by the application identifier, so the base has to
// bring its own closing slash. The first call runs before anything is set and shows the default
// for both parts; the second uses the values set just before it.
TEST_F(GetPhoneInfoManagerTest, TheStorePageAddressComesFromTheSettingAndGoesToTheOpener) {
    GetPhoneInfoManager::openAPPinMarket();
    GetPhoneInfoManager::SetStoreAddress("https://store.example/app/");
    Engine::SystemInfo::SetApplicationIdentifier("org.example.other");
    GetPhoneInfoManager::openAPPinMarket();
    EXPECT_EQ(opener->opened,
              (std::vector<std::string>{std::string(GetPhoneInfoManager::kDefaultStoreAddress) +
                                            "com.plinkaroo.game",
                                        "https://store.example/app/org.example.other"}));
}

} // namespace
} // namespace Frame
