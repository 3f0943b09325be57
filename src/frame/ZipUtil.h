#pragma once
// Archive helpers kept for the framework's interface. The game packs nothing: each operation
// leaves the files alone, and listing a folder's archive gives nothing.
#include <optional>
#include <string>
#include <vector>

namespace Frame {

class ZipUtil {
public:
    static void Unzip(const std::string& zipFilePath, const std::string& location);
    static void Zip(const std::string& zipFileName, const std::vector<std::string>& files);
    static std::optional<std::vector<std::string>> ZipDirectoryContents(const std::string& zipFileName,
                                                                        const std::string& directoryPath);
};

} // namespace Frame
