#pragma once
// The host's way of showing a web address to the player, such as the default browser.
// Addresses go to it as data, never through a shell.
#include <string>

namespace Engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the host has handed the address on.
    virtual bool Open(const std::string& url) = 0;
};

} // namespace Engine
