/*
 * Keeps a material's named values in three maps, one per kind of property. Reads go through a
 * fallback and never add an entry, while writes replace the entry or create it. The texture, scale
 * and offset of one name share a slot that Slot() makes on the first write, so they can be set in
 * any order.
 */
#include "engine/render/Material.h"

namespace Engine {
namespace {
// Returns by value, so a texture look-up copies the whole slot, shared pointer included;
// PeekTexture() searches the map itself to avoid that.
template <class Map, class Value> Value Lookup(const Map& map, std::string_view key, Value fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
} // namespace

Material::Material(std::string name) : name(std::move(name)) {}

Material::Material(std::string name, Color color) : name(std::move(name)) {
    SetColor(color);
}

std::shared_ptr<Material> Material::Copy() const {
    // The maps are copied but the textures in them are still shared. Copying a copy adds the
    // suffix again: "Ball (Instance) (Instance)".
    auto copy = std::make_shared<Material>(*this);
    copy->name += " (Instance)";
    return copy;
}

bool Material::HasProperty(std::string_view property) const {
    // A name given only a texture scale or offset counts too, although GetTexture() gives null for
    // it.
    return floats.contains(property) || colors.contains(property) || textures.contains(property);
}

float Material::GetFloat(std::string_view property) const {
    return Lookup(floats, property, 0.0f);
}

void Material::SetFloat(std::string_view property, float value) {
    floats.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    return Lookup(colors, property, Color::White());
}

void Material::SetColor(std::string_view property, Color value) {
    colors.insert_or_assign(std::string(property), value);
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures.find(property);
    // The returned reference stays good when other slots are added, because map entries do not
    // move.
    if (it == textures.end()) it = textures.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return Lookup(textures, property, TextureSlot{}).texture;
}

const Texture* Material::PeekTexture(std::string_view property) const {
    const auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second.texture.get();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Slot(property).texture = std::move(texture);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    return Lookup(textures, property, TextureSlot{}).scale;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(property).scale = scale;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return Lookup(textures, property, TextureSlot{}).offset;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(property).offset = offset;
}

} // namespace Engine
