#pragma once
// The translation table: pairs of Chinese and English forms of the texts the game shows.
#include <filesystem>
#include <string>

#include "frame/AssetsFolder.h"
#include <string_view>
#include <vector>

namespace Frame {

struct Translation {
    std::string CN;
    std::string EN;
};

struct Translations {
    std::vector<Translation> array;
};

// The table's asset file: "<assets folder>/<resource path>.json", holding
// {"array": [{"CN": "…", "EN": "…"}, …]}.
namespace TranslationAsset {

// The file is read from the shared assets folder (frame/AssetsFolder.h); these names stay for
// the callers that still reach it through the table.
using Frame::AssetsFolder;
using Frame::SetAssetsFolder;

// The table at a resource path such as "Configs/Translation". A missing or bad file logs one
// error naming the file (and the field at fault) and gives an empty table.
Translations Load(std::string_view resourcePath);
Translations ReadFile(const std::filesystem::path& file);

} // namespace TranslationAsset

} // namespace Frame
