/*
 * Builds one shared Font record and registers it, without looking for font files yet.
 */
#include "frame/Font.h"

#include <memory>

#include "engine/resources/Resources.h"

namespace Frame {

void RegisterFonts(Engine::Resources& resources) {
    auto font = std::make_shared<Font>();
    font->name = kGameFontName;
    resources.RegisterAsset(kGameFontPath, font);
}

} // namespace Frame
