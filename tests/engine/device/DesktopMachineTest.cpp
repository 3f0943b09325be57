/*
 * Runs DesktopMachine on a made-up system tree, so most expected facts are fixed text and not
 * those of the computer running the tests. The fixture gives each test a fresh temporary folder,
 * with system files under machine and the preference store under prefs. Tests write their files
 * first, then build the machine on that root.
 */
#include "engine/device/DesktopMachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/storage/PreferenceStore.h"

namespace Engine {
namespace {

// A machine laid out in a temporary folder, and a preference store of its own.
struct DesktopMachineTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "machine-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the string's own writable buffer, and
        // pattern then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directory(root / "prefs");
        PreferenceStore::UseFolder(root / "prefs");
    }
    void TearDown() override {
        PreferenceStore::Reset();
        std::filesystem::remove_all(root);
    }
    void WriteFile(const std::string& relativePath, const std::string& text) {
        const std::filesystem::path file = root / "machine" / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path root;
};

TEST_F(DesktopMachineTest, FactsComeFromTheSystemFiles) {
    WriteFile("sys/devices/virtual/dmi/id/product_name", "  ThinkPad X1 Carbon\n");
    WriteFile("sys/devices/virtual/dmi/id/sys_vendor", "LENOVO\n");
    WriteFile("proc/meminfo", "MemTotal:       16314920 kB\nMemFree:  100 kB\nMemAvailable:    8157460 kB\n");
    WriteFile("etc/machine-id", "0123456789abcdef0123456789abcdef\n");
    const DesktopMachine machine(root / "machine");

    EXPECT_EQ(machine.Model(), "ThinkPad X1 Carbon");
    EXPECT_EQ(machine.Brand(), "LENOVO");
    // Kilobytes are divided by 1024 and cut, not rounded: 16314920 / 1024 is 15932.5 and gives
    // 15932.
    EXPECT_EQ(machine.Memory(), "total 15932 MB, available 7966 MB");
    EXPECT_EQ(machine.MachineId(), "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(machine.SystemName().empty());
    EXPECT_FALSE(machine.SystemVersion().empty());
    // Searching from position 0 makes this a prefix check, as the sizes vary with the disk.
    EXPECT_EQ(machine.Storage().rfind("total ", 0), 0u);
}

TEST_F(DesktopMachineTest, AMachineThatSaysLittleGetsFallbacksAndAnIdKeptOnce) {
    WriteFile("etc/machine-id", "uninitialized\n");
    const DesktopMachine machine(root / "machine");

    EXPECT_EQ(machine.Model(), "Desktop");
    EXPECT_EQ(machine.Brand(), "Unknown");
    EXPECT_NE(machine.Memory(), DesktopMachine::SizeText(0, 0)); // from the system's page counts

    const std::string id = machine.MachineId();
    // The placeholder "uninitialized" has 13 characters, so passing it through as the id would
    // fail here.
    EXPECT_GE(id.size(), 16u);
    EXPECT_EQ(machine.MachineId(), id);
    PreferenceStore::UseFolder(root / "prefs"); // as a later run reads it back
    EXPECT_EQ(DesktopMachine(root / "machine").MachineId(), id);
}

} // namespace
} // namespace Engine
