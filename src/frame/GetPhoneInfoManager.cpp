/*
 * Passes questions about the device, vibration and the store page on to the engine's device
 * interfaces, keeping nothing itself but the store address. Repeating vibration and its cancelling
 * depend on the shake setting in the save record, while a single timed vibration does not.
 */
#include "frame/GetPhoneInfoManager.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/system/SystemInfo.h"
#include "frame/GameData.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Frame {
namespace {

constexpr float kLongestVibration = 3600; // seconds; keeps the millisecond count in range

// A plain function static, made on first use and returned by reference so that the setter below
// can write to it.
std::string& StoreAddressSetting() {
    static std::string address = GetPhoneInfoManager::kDefaultStoreAddress;
    return address;
}

// Reads the record at each call, so a changed setting counts from the next call on.
bool ShakeOn() {
    return GameData::Instance()->JsonData.PlayerData.shake;
}

} // namespace

std::string GetPhoneInfoManager::GetUUID() {
    const std::string id = Engine::Device::AppSpecificId(Engine::Device::GetMachine().MachineId(),
                                                         Engine::SystemInfo::ApplicationIdentifier());
    Engine::Log::Info("UUID: " + id);
    return id;
}

std::string GetPhoneInfoManager::GetBrand() {
    return Engine::Device::GetMachine().Brand();
}
std::string GetPhoneInfoManager::GetModel() {
    return Engine::Device::GetMachine().Model();
}
std::string GetPhoneInfoManager::GetMemory() {
    return Engine::Device::GetMachine().Memory();
}
std::string GetPhoneInfoManager::GetStorage() {
    return Engine::Device::GetMachine().Storage();
}
std::string GetPhoneInfoManager::GetSystem() {
    return Engine::Device::GetMachine().SystemName();
}
std::string GetPhoneInfoManager::GetSystem_Version() {
    return Engine::Device::GetMachine().SystemVersion();
}
std::string GetPhoneInfoManager::GetCountry() {
    return Engine::Device::GetMachine().Country();
}

void GetPhoneInfoManager::Vibration(float time) {
    // Not-a-number and negative times vibrate for 0 ms.
    const float seconds = time > 0 ? std::min(time, kLongestVibration) : 0.0f;
    // The list is a wait and then a vibration, in milliseconds, and -1 plays it once: 0.25 seconds
    // gives {0, 250}.
    Engine::Device::GetHaptics().Vibrate({0, static_cast<int64_t>(seconds * 1000)}, -1);
}

void GetPhoneInfoManager::ForeverVibration() {
    if (!ShakeOn()) return;
    Engine::Log::Info("ForeverVibration");
    // The last argument 0 repeats the pattern from its start, where Vibration passes -1.
    Engine::Device::GetHaptics().Vibrate({0, 100}, 0);
}

void GetPhoneInfoManager::CancelVibration() {
    // The setting is read at this moment, so cancel a running vibration before switching shake
    // off.
    if (!ShakeOn()) return;
    Engine::Log::Info("CancelVibration");
    Engine::Device::GetHaptics().Cancel();
}

void GetPhoneInfoManager::openAPPinMarket() {
    // The identifier is appended with nothing in between, so a configured address must end exactly
    // where it belongs, as the default does after "id=".
    Engine::Device::GetUrlOpener().Open(StoreAddress() + Engine::SystemInfo::ApplicationIdentifier());
}

std::string GetPhoneInfoManager::StoreAddress() {
    return StoreAddressSetting();
}

void GetPhoneInfoManager::SetStoreAddress(std::string address) {
    StoreAddressSetting() = address.empty() ? kDefaultStoreAddress : std::move(address);
}

} // namespace Frame
