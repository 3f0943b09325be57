#pragma once
// A texture asset: what to draw it from and how big it is. Its pixels are the host's
// business; the host loads them by name (or path).
#include <string>

namespace Engine {

struct Texture {
    std::string name;
    std::string path; // where the host finds the image; empty when it goes by name
    int width = 0;
    int height = 0;
};

} // namespace Engine
