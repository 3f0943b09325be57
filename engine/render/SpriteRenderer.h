#pragma once
// A flat picture in the world, facing along the object's -z (towards a camera that looks
// along +z), one unit tall per `pixelsPerUnit` pixels of the texture.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace Engine {

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() : Behaviour(RendererKind::Sprite) {}
    std::shared_ptr<Texture> sprite;
    Color color = Color::White(); // tint, multiplied with the material's colour
    float pixelsPerUnit = 100.0f;
    bool flipX = false;
    bool flipY = false;
};

} // namespace Engine
