#pragma once
// The facts of the desktop machine the program runs on, read from the system:
//   brand and model   the firmware's vendor and product name (DMI), "Unknown" and "Desktop"
//                     when the machine does not say;
//   system            the kernel's name and release (uname);
//   memory            /proc/meminfo, else the system's page counts;
//   storage           the disk that holds the data folder;
//   country           the region of the user's locale;
//   machine id        /etc/machine-id or /var/lib/dbus/machine-id; on a machine with neither,
//                     a random identifier made once and kept in the preference store.
// The system files are looked up under `root`, so a test can lay out a machine of its own.
#include <filesystem>
#include <string>

#include "engine/device/Machine.h"

namespace Engine {

class DesktopMachine : public Machine {
public:
    explicit DesktopMachine(std::filesystem::path root = "/") : root(std::move(root)) {}

    std::string Brand() const override;
    std::string Model() const override;
    std::string SystemName() const override;
    std::string SystemVersion() const override;
    std::string Memory() const override;
    std::string Storage() const override;
    std::string Country() const override;
    std::string MachineId() const override;

    // "total 15932 MB, available 10021 MB"
    static std::string SizeText(uint64_t totalBytes, uint64_t availableBytes);

private:
    // The first line of a system file, trimmed; "" when it is missing.
    std::string ReadLine(const char* relativePath) const;

    std::filesystem::path root;
};

} // namespace Engine
