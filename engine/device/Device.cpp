/*
 * Keeps one current haptics, opener and machine for the whole process, each in a slot that also
 * holds its default. The slots are local statics, built on first use, so other static initialisers
 * may call the getters. A getter returns a plain reference into the slot, which a later setter
 * call can leave dangling unless someone else owns the object.
 */
#include "engine/device/Device.h"

#include "engine/device/DesktopMachine.h"
#include "engine/device/Sha256.h"

namespace Engine::Device {
namespace {

class NoHaptics : public Haptics {
public:
    void Vibrate(const std::vector<int64_t>&, int) override {}
    void Cancel() override {}
};

class NoUrlOpener : public UrlOpener {
public:
    // False tells the caller that the address went nowhere.
    bool Open(const std::string&) override { return false; }
};

template <class T> struct Slot {
    std::shared_ptr<T> fallback;
    // Must be declared after fallback, because members are initialised in that order and this one
    // copies it.
    std::shared_ptr<T> current = fallback;
    T& Get() const { return *current; }
    // Null selects the fallback, so Get() has an object to dereference as long as the slot was
    // built with one.
    void Set(std::shared_ptr<T> value) { current = value ? std::move(value) : fallback; }
};

Slot<Haptics>& HapticsSlot() {
    static Slot<Haptics> slot{std::make_shared<NoHaptics>()};
    return slot;
}
Slot<UrlOpener>& OpenerSlot() {
    static Slot<UrlOpener> slot{std::make_shared<NoUrlOpener>()};
    return slot;
}
Slot<const Machine>& MachineSlot() {
    static Slot<const Machine> slot{std::make_shared<const DesktopMachine>()};
    return slot;
}

} // namespace

Haptics& GetHaptics() {
    return HapticsSlot().Get();
}
void SetHaptics(std::shared_ptr<Haptics> haptics) {
    HapticsSlot().Set(std::move(haptics));
}

UrlOpener& GetUrlOpener() {
    return OpenerSlot().Get();
}
void SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    OpenerSlot().Set(std::move(opener));
}

const Machine& GetMachine() {
    return MachineSlot().Get();
}
void SetMachine(std::shared_ptr<const Machine> machine) {
    MachineSlot().Set(std::move(machine));
}

std::string AppSpecificId(std::string_view machineId, std::string_view applicationIdentifier) {
    // This text is part of the hash input, so changing it changes the identifiers. The newline
    // between the two parts keeps "ab" with "c" apart from "a" with "bc".
    std::string input = "plinkaroo-device-id\n";
    input.append(applicationIdentifier).append("\n").append(machineId);
    const std::string hex = Sha256Hex(input);
    // The first 128 bits, grouped as a UUID: 8-4-4-4-12.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

} // namespace Engine::Device
