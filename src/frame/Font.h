#pragma once
// A font asset of the resources folder ("Fonts/IMPACT"): the name a text label asks the host
// to set its text in (Engine::Text::font).
#include <string>

namespace Frame {

struct Font {
    std::string name;
};

} // namespace Frame
