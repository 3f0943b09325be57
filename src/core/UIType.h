#pragma once
// Descriptor of a full-screen panel: the resource path of its template and its name, the part
// of the path after the last "/". The name keys the panel in the panel cache and on the stack.
#include <concepts>
#include <string>
#include <string_view>

class UIType {
public:
    // The path is viewed, not copied: pass a text that outlives the descriptor (a literal).
    constexpr explicit UIType(std::string_view path) : path(path), name(NameOf(path)) {}
    // A temporary text would leave the descriptor dangling.
    template <class Text>
    requires std::same_as<Text, std::string> UIType(Text&&)
    = delete;

    constexpr std::string_view Path() const { return path; }
    constexpr std::string_view Name() const { return name; }

    friend constexpr bool operator==(const UIType&, const UIType&) = default;

private:
    static constexpr std::string_view NameOf(std::string_view path) {
        const auto slash = path.rfind('/');
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }

    std::string_view path;
    std::string_view name;
};
