#pragma once
// Device facts, vibration and the store page, from the machine the game runs on.
//
// The facts come from the host's machine (Engine::Device::GetMachine()); vibration goes to the
// host's haptics and the store page to the host's web address opener, so a machine without
// them simply does nothing.
#include <string>

namespace Frame {

class GetPhoneInfoManager {
public:
    // The app-details address of the store the game is listed in; the application identifier
    // follows it.
    static constexpr const char* kDefaultStoreAddress = "https://play.google.com/store/apps/details?id=";

    // An identifier of this device for this game, stable between calls and runs; never the
    // machine's own serial. Also logged as "UUID: " followed by it.
    static std::string GetUUID();
    static std::string GetBrand();
    static std::string GetModel();
    static std::string GetMemory();
    static std::string GetStorage();
    static std::string GetSystem();
    static std::string GetSystem_Version();
    static std::string GetCountry();

    // Vibrates once for `time` seconds (at most an hour), whatever the shake setting says.
    static void Vibration(float time);
    // Vibrates in 100 ms pulses until cancelled, if the shake setting is on.
    static void ForeverVibration();
    // Stops the vibration, if the shake setting is on.
    static void CancelVibration();

    // Opens the game's page in the store: the store address followed by the application
    // identifier, handed to the host's opener.
    static void openAPPinMarket();

    // The store address in use: kDefaultStoreAddress until a host sets another. It is
    // configuration, so ResetAllStatics() keeps it; an empty address sets the default.
    static std::string StoreAddress();
    static void SetStoreAddress(std::string address);
};

} // namespace Frame
