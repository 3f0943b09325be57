#pragma once
// The device services a host provides: haptics, a web address opener and the machine's facts.
//
// Until a host sets them, haptics and the opener do nothing and the machine is the desktop
// machine the program runs on. They are configuration, not game state: ResetAllStatics()
// keeps them. Setting none (a null pointer) goes back to the default.
#include <memory>
#include <string>
#include <string_view>

#include "engine/device/Haptics.h"
#include "engine/device/Machine.h"
#include "engine/device/UrlOpener.h"

namespace Engine::Device {

Haptics& GetHaptics();
void SetHaptics(std::shared_ptr<Haptics> haptics);

UrlOpener& GetUrlOpener();
void SetUrlOpener(std::shared_ptr<UrlOpener> opener);

const Machine& GetMachine();
void SetMachine(std::shared_ptr<const Machine> machine);

// An identifier of this machine for one application, in the form of a UUID: the same on every
// call and every run, different for other applications, and from which the machine's own
// identifier cannot be read back (it is a one-way hash of both).
std::string AppSpecificId(std::string_view machineId, std::string_view applicationIdentifier);

} // namespace Engine::Device
