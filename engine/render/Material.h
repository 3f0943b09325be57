#pragma once
// A material: how a renderer's surface looks. Materials are assets, shared by every renderer
// that uses them; Copy() gives one renderer a material of its own to change.
//
// Properties are kept by name: colours ("_Color" is the main colour), floats (such as
// "_Opacity", which the host multiplies into the alpha when present) and textures
// ("_MainTex" is the main texture), each texture with a scale and an offset of its
// coordinates.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace Engine {

class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";
    // Render queues of the usual kinds of surface; transparent ones draw after opaque ones.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    explicit Material(std::string name = {});
    Material(std::string name, Color color);

    std::string name;
    int renderQueue = kGeometryQueue;

    // A copy with the same properties, named "<name> (Instance)".
    std::shared_ptr<Material> Copy() const;

    // True when a property of any kind has been given this name.
    bool HasProperty(std::string_view property) const;

    // Unset properties read as 0, white, no texture, scale (1, 1) and offset (0, 0).
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    Color GetColor(std::string_view property = kColor) const;
    void SetColor(std::string_view property, Color value);
    void SetColor(Color value) { SetColor(kColor, value); }

    std::shared_ptr<Texture> GetTexture(std::string_view property = kMainTexture) const;
    // The same, not shared (null when unset): for hosts that only look at it while they draw.
    const Texture* PeekTexture(std::string_view property = kMainTexture) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    Vector2 GetTextureScale(std::string_view property = kMainTexture) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view property = kMainTexture) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);

    // The main texture and its placement.
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
    Vector2 MainTextureScale() const { return GetTextureScale(kMainTexture); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

    // Every property, for hosts.
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 scale = Vector2::One();
        Vector2 offset;
    };
    const std::map<std::string, float, std::less<>>& Floats() const { return floats; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return colors; }
    const std::map<std::string, TextureSlot, std::less<>>& Textures() const { return textures; }

private:
    TextureSlot& Slot(std::string_view property);

    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, TextureSlot, std::less<>> textures;
};

} // namespace Engine
