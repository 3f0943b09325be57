/*
 * Holds the archive calls to leaving the disk as it was, with ZipDirectoryContents returning
 * false.
 */
#include "frame/ZipUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Frame {
namespace {

TEST(ZipUtilTest, ArchiveOperationsLeaveTheFilesAlone) {
    // mkdtemp overwrites the X's in place, so the string must be writable and afterwards holds the
    // new directory's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zip-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::ofstream(root / "a.txt") << "a";

    ZipUtil::Zip((root / "out.zip").string(), {(root / "a.txt").string()});
    ZipUtil::Unzip((root / "out.zip").string(), (root / "unpacked").string());
    EXPECT_FALSE(ZipUtil::ZipDirectoryContents((root / "dir.zip").string(), root.string()));

    // The one entry is a.txt; neither archive nor the "unpacked" directory may appear.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Frame
