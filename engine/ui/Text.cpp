/*
 * Asks the current TextMeasurer afresh on each call, so sizes follow changes to the text, font or
 * measurer.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine {

Vector2 Text::PreferredSize() const {
    return TextMeasurer::Current().Measure(text, font, fontSize);
}

float Text::PreferredWidth() const {
    return PreferredSize().x;
}

float Text::PreferredHeight() const {
    return PreferredSize().y;
}

// Without a canvas one unit counts as one pixel.
float Text::PixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

} // namespace Engine
