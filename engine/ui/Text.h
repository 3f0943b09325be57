#pragma once
// A text label: the host sets `text` in the named font at fontSize, tinted by color, placed
// in the rectangle by alignment.
//
// PreferredWidth() and PreferredHeight() are the text's size in canvas units, as the current
// TextMeasurer gives it (engine/ui/TextMeasurer.h). PixelsPerUnit() is the screen pixels per
// canvas unit, so PreferredWidth() × PixelsPerUnit() is the width in pixels.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    std::string font; // the host's default font when empty
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    float PreferredWidth() const;
    float PreferredHeight() const;
    float PixelsPerUnit() const;
    Vector2 PreferredSize() const override;
};

} // namespace Engine
