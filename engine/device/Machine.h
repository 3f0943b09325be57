#pragma once
// Facts about the machine the game runs on, as texts to show or report.
#include <string>

namespace Engine {

class Machine {
public:
    virtual ~Machine() = default;
    virtual std::string Brand() const = 0;
    virtual std::string Model() const = 0;
    virtual std::string SystemName() const = 0;    // "Linux"
    virtual std::string SystemVersion() const = 0; // the system's release
    virtual std::string Memory() const = 0;        // "total 15932 MB, available 10021 MB"
    virtual std::string Storage() const = 0;       // the same for the data folder's disk
    virtual std::string Country() const = 0;       // "GB", or "" when unknown
    // An identifier of this machine that stays the same between runs. It may be a hardware or
    // system serial: never show it or send it anywhere; Device::AppSpecificId() derives one
    // that can be.
    virtual std::string MachineId() const = 0;
};

} // namespace Engine
