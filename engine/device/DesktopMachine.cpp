/*
 * Turns system files and system calls into short texts about the machine. Most file reads go
 * through ReadLine(), which joins a relative path to root and gives "" on failure, so callers test
 * for empty and put in their own default. Memory() and Storage() both end in SizeText(), which
 * fixes the wording. uname, sysconf and statvfs ask the running system whatever root is.
 * MachineId() alone writes anything: a made-up identifier, stored for later calls.
 */
#include "engine/device/DesktopMachine.h"

#include <fstream>
#include <random>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/system/SystemInfo.h"

namespace Engine {
namespace {

constexpr const char* kStoredIdKey = "MachineId";

std::string Trim(std::string text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone ends here, so the search for the last non-blank below is sure to find
    // one. For " ab\n" first is 1 and last is 2, which gives a length of 2.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A value of /proc/meminfo ("MemTotal:  16314920 kB") in bytes; 0 when it is missing.
uint64_t MemInfoBytes(const std::string& memInfo, const std::string& key) {
    std::istringstream lines(memInfo);
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    while (lines >> name >> kilobytes) {
        // Takes the rest of the line, unit or not, so that the next read starts at a name. A line
        // with no number after its name ends the loop.
        std::getline(lines, unit);
        if (name == key + ":") return kilobytes * 1024;
    }
    return 0;
}

// Joins four random numbers as upper-case hex without padding, so the length varies.
std::string RandomId() {
    std::random_device device;
    std::ostringstream id;
    for (int i = 0; i < 4; ++i)
        id << std::hex << std::uppercase << device();
    return id.str();
}

} // namespace

std::string DesktopMachine::ReadLine(const char* relativePath) const {
    // The path must be relative: joining an absolute one would replace root.
    std::ifstream in(root / relativePath);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

std::string DesktopMachine::Brand() const {
    const std::string vendor = ReadLine("sys/devices/virtual/dmi/id/sys_vendor");
    return vendor.empty() ? "Unknown" : vendor;
}

std::string DesktopMachine::Model() const {
    const std::string product = ReadLine("sys/devices/virtual/dmi/id/product_name");
    return product.empty() ? "Desktop" : product;
}

std::string DesktopMachine::SystemName() const {
    utsname names{};
    return uname(&names) == 0 ? names.sysname : "Unknown";
}

std::string DesktopMachine::SystemVersion() const {
    utsname names{};
    return uname(&names) == 0 ? names.release : "Unknown";
}

std::string DesktopMachine::Memory() const {
    std::ifstream in(root / "proc/meminfo");
    std::ostringstream text;
    // The file is read once, so both figures come from the same moment. If it can't be opened the
    // text stays empty and total becomes 0.
    text << in.rdbuf();
    uint64_t total = MemInfoBytes(text.str(), "MemTotal");
    uint64_t available = MemInfoBytes(text.str(), "MemAvailable");
    if (total == 0) {
        const auto pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        total = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * pageSize;
        available = static_cast<uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * pageSize;
    }
    return SizeText(total, available);
}

std::string DesktopMachine::Storage() const {
    // The data folder may not exist yet: its nearest existing parent is on the same disk.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(DataFolder::Resolve(), error);
    // The root directory has no relative part, which ends the climb; its parent is itself.
    while (!std::filesystem::exists(folder, error) && folder.has_relative_path())
        folder = folder.parent_path();
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) return SizeText(0, 0);
    // Block counts are in units of f_frsize, and are widened to 64 bits before the multiplication.
    // f_bavail leaves out blocks reserved for privileged users.
    return SizeText(static_cast<uint64_t>(disk.f_blocks) * disk.f_frsize,
                    static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize);
}

std::string DesktopMachine::Country() const {
    return SystemInfo::SystemCountry();
}

std::string DesktopMachine::MachineId() const {
    for (const char* file : {"etc/machine-id", "var/lib/dbus/machine-id"}) {
        const std::string id = ReadLine(file);
        // "uninitialized" is what systemd writes before a machine has its identifier, so it can't
        // tell machines apart.
        if (!id.empty() && id != "uninitialized") return id;
    }
    std::string stored = PreferenceStore::GetString(kStoredIdKey);
    if (stored.empty()) {
        stored = RandomId();
        PreferenceStore::SetString(kStoredIdKey, stored);
    }
    return stored;
}

std::string DesktopMachine::SizeText(uint64_t totalBytes, uint64_t availableBytes) {
    constexpr uint64_t kMegabyte = 1024 * 1024;
    // Division rounds down: 16706478080 bytes give 15932 MB.
    return "total " + std::to_string(totalBytes / kMegabyte) + " MB, available " +
           std::to_string(availableBytes / kMegabyte) + " MB";
}

} // namespace Engine
