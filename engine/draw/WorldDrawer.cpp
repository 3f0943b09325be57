#include "engine/draw/WorldDrawer.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/draw/DrawContext.h"
#include "engine/draw/MadeImages.h"
#include "engine/draw/ViewProjection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// A mesh without a material is drawn in a neutral grey rather than glaring white.
constexpr Color kNoMaterialColor{0.72f, 0.72f, 0.74f};

enum class Shape { Ball, Disc, Box, Quad, Plane };

Shape ShapeOf(std::string_view mesh) {
    if (mesh == "Sphere") return Shape::Ball;
    if (mesh == "Cylinder") return Shape::Disc;
    if (mesh == "Cube") return Shape::Box;
    if (mesh == "Quad") return Shape::Quad;
    // "Plane" and meshes we have no model for: the footprint of the object.
    return Shape::Plane;
}

struct Look {
    Color color;
    const Texture* texture;
};

Look LookOf(const Renderer& renderer) {
    const Material* material = renderer.PeekMaterial();
    if (!material) return {kNoMaterialColor, nullptr};
    return {MaterialColor(material), material->PeekTexture()};
}

// A direction in the floor plane, for footprints that turn only with the object's heading.
Vector3 Flat(Vector3 direction, Vector3 fallback) {
    direction.y = 0;
    const Vector3 flat = direction.Normalized();
    return flat == Vector3::Zero() ? fallback : flat;
}

Vector2 BoundsSize(const std::array<Vector2, 4>& corners) {
    const PixelRect bounds = BoundsOf(corners);
    return {bounds.width, bounds.height};
}

// A picture lying flat on the floor, read from above (a ball's digits), stays upright on the
// screen however the things it sits on turn: its corners are turned back about its parent's
// place (the middle of the number) until the picture's top points up the screen again. A turn
// of less than this is left as it is.
constexpr float kUprightTolerance = 0.01f; // radians

void TurnUpright(const Transform& transform, const ViewProjection& view, std::array<Vector2, 4>& corners) {
    const Vector3 normal = transform.Rotation() * Vector3::Back();            // the side a quad shows
    if (std::abs(normal.y) < 0.9f) return;                                    // standing up: shown as it is
    const Vector2 up = (corners[0] - corners[3]) + (corners[1] - corners[2]); // bottom to top
    if (up.SqrMagnitude() <= 0) return;
    const float turn = std::atan2(up.x, -up.y); // 0 when the top points up the screen (-y)
    if (std::abs(turn) < kUprightTolerance) return;
    const Transform* parent = transform.Parent();
    const Vector3 pivot3 = view.ToPixel(parent ? parent->Position() : transform.Position());
    if (!view.Visible(pivot3.z)) return;
    const Vector2 pivot{pivot3.x, pivot3.y};
    const float c = std::cos(-turn), s = std::sin(-turn);
    for (Vector2& corner : corners) {
        const Vector2 d = corner - pivot;
        corner = pivot + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
}

// A rectangle of the object's local space through its transform and the camera; the corners
// run from the image's top-left clockwise.
void DrawRectangle(const Transform& transform, const std::array<Vector3, 4>& local, const Look& look,
                   const ViewProjection& view, DrawContext& context, bool upright = false) {
    const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    std::array<Vector2, 4> corners{};
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 pixel = view.ToPixel(toWorld.MultiplyPoint3x4(local[i]));
        if (!view.Visible(pixel.z)) return;
        corners[i] = {pixel.x, pixel.y};
    }
    if (upright) TurnUpright(transform, view, corners);
    const ImageId image = ImageFor(context.painter, look.texture, BoundsSize(corners));
    context.buffer.Quad(corners, look.color);
    context.buffer.Submit(context.painter, image);
}

// The footprint of a round object: its centre and the half axes of its x and z extent, turned
// by its heading.
struct Footprint {
    Vector2 centre;
    Vector2 axisX;
    Vector2 axisZ;
    bool visible = false;
};

Footprint RoundFootprint(const Transform& transform, const ViewProjection& view) {
    const Vector3 position = transform.Position();
    const Vector3 scale = transform.LossyScale();
    const Vector3 right = Flat(transform.Right(), Vector3::Right());
    const Vector3 forward = Flat(transform.Forward(), Vector3::Forward());
    const Vector3 centre = view.ToPixel(position);
    if (!view.Visible(centre.z)) return {};
    // The axes are measured at the object's centre, so they keep its size under perspective.
    const float pixels = view.PixelsPerUnit(centre.z);
    const Vector2 toRight = view.ToPixel2(position + right) - Vector2(centre.x, centre.y);
    const Vector2 toForward = view.ToPixel2(position + forward) - Vector2(centre.x, centre.y);
    const float halfX = std::abs(scale.x) * 0.5f, halfZ = std::abs(scale.z) * 0.5f;
    return {{centre.x, centre.y},
            toRight.Normalized() * (halfX * pixels),
            // Up the screen is -y: the image's top lies along the object's forward.
            toForward.Normalized() * (halfZ * pixels),
            true};
}

// A ball from the made pictures: its body tinted with its colour, then its highlight.
// Upright on the screen, so that the light stays where it is however the ball turns.
bool DrawLitBall(const Footprint& foot, Color color, DrawContext& context) {
    const ImageId body = LitBallImage(context.painter);
    const ImageId spot = SoftSpotImage(context.painter);
    if (body == 0 || spot == 0) return false;
    const float radius = (foot.axisX.Magnitude() + foot.axisZ.Magnitude()) * 0.5f;
    const Vector2 light = kLightDirection * radius;
    PaintBuffer& buffer = context.buffer;
    buffer.Sprite(foot.centre, Vector2::One() * radius, color);
    buffer.Submit(context.painter, body);
    buffer.Sprite(foot.centre + light * 0.42f, Vector2(0.36f, 0.3f) * radius, {1, 1, 1, 0.85f * color.a});
    buffer.Submit(context.painter, spot);
    return true;
}

void DrawRound(const Transform& transform, const Look& look, bool lit, const ViewProjection& view,
               DrawContext& context) {
    const Footprint foot = RoundFootprint(transform, view);
    if (!foot.visible) return;
    const Vector2 size{foot.axisX.Magnitude() * 2, foot.axisZ.Magnitude() * 2};
    const ImageId image = ImageFor(context.painter, look.texture, size);
    PaintBuffer& buffer = context.buffer;
    if (image != 0) {
        // The image's top (v = 0) lies along the object's forward.
        buffer.TexturedDisc(foot.centre, foot.axisX, -foot.axisZ, look.color);
        buffer.Submit(context.painter, image);
        return;
    }
    if (lit && DrawLitBall(foot, look.color, context)) return;
    if (lit)
        buffer.LitBall(foot.centre, foot.axisX, foot.axisZ, look.color);
    else
        buffer.Disc(foot.centre, foot.axisX, foot.axisZ, Shade(look.color, 1.05f), Shade(look.color, 0.8f));
    buffer.Submit(context.painter);
}

// A box: the faces that look at the camera, the top one in its colour, the sides shaded; with
// a picture, the picture over its top alone.
void DrawBox(const Transform& transform, const Look& look, const ViewProjection& view, DrawContext& context) {
    const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    std::array<Vector2, 8> pixels{};
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        const Vector3 pixel = view.ToPixel(toWorld.MultiplyPoint3x4(local));
        if (!view.Visible(pixel.z)) return;
        pixels[static_cast<size_t>(i)] = {pixel.x, pixel.y};
    }
    struct Face {
        std::array<int, 4> corners; // seen from outside: clockwise on a y-down screen
        float shade;
    };
    static constexpr std::array<Face, 6> kFaces = {{
        {{6, 7, 3, 2}, 1.0f},  // +y, image top-left at -x +z
        {{0, 1, 5, 4}, 0.45f}, // -y
        {{3, 7, 5, 1}, 0.7f},  // +x
        {{6, 2, 0, 4}, 0.8f},  // -x
        {{7, 6, 4, 5}, 0.6f},  // +z
        {{2, 3, 1, 0}, 0.85f}, // -z
    }};
    const ImageId image =
        ImageFor(context.painter, look.texture, BoundsSize({pixels[6], pixels[7], pixels[3], pixels[2]}));
    if (image != 0) { // a picture shows over the footprint alone
        context.buffer.Quad({pixels[6], pixels[7], pixels[3], pixels[2]}, look.color);
        context.buffer.Submit(context.painter, image);
        return;
    }
    for (const Face& face : kFaces) {
        std::array<Vector2, 4> corners{};
        for (size_t i = 0; i < 4; ++i)
            corners[i] = pixels[static_cast<size_t>(face.corners[i])];
        const Vector2 a = corners[1] - corners[0], b = corners[2] - corners[0];
        if (a.x * b.y - a.y * b.x <= 0) continue; // turned away
        context.buffer.Quad(corners, Shade(look.color, face.shade));
    }
    context.buffer.Submit(context.painter);
}

void DrawMesh(const Renderer& renderer, std::string_view mesh, const ViewProjection& view,
              DrawContext& context) {
    const Look look = LookOf(renderer);
    if (look.color.a <= 0.002f) return;
    const Transform& transform = *renderer.transform;
    switch (ShapeOf(mesh)) {
    case Shape::Ball:
        DrawRound(transform, look, true, view, context);
        break;
    case Shape::Disc:
        DrawRound(transform, look, false, view, context);
        break;
    case Shape::Box:
        DrawBox(transform, look, view, context);
        break;
    case Shape::Quad: // in the local x-y plane, facing -z
        DrawRectangle(transform, {{{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}}},
                      look, view, context, true);
        break;
    case Shape::Plane: // in the local x-z plane, facing +y
        DrawRectangle(transform, {{{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}}},
                      look, view, context);
        break;
    }
}

void DrawSprite(const SpriteRenderer& sprite, const ViewProjection& view, DrawContext& context) {
    if (!sprite.sprite) return;
    const Look look{sprite.color * MaterialColor(sprite.PeekMaterial()), sprite.sprite.get()};
    if (look.color.a <= 0.002f) return;
    const float perUnit = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    const float halfW = static_cast<float>(std::max(sprite.sprite->width, 1)) / perUnit * 0.5f;
    const float halfH = static_cast<float>(std::max(sprite.sprite->height, 1)) / perUnit * 0.5f;
    const float left = sprite.flipX ? halfW : -halfW, top = sprite.flipY ? -halfH : halfH;
    DrawRectangle(*sprite.transform, {{{left, top, 0}, {-left, top, 0}, {-left, -top, 0}, {left, -top, 0}}},
                  look, view, context);
}

} // namespace

bool DrawWorldRenderer(const Renderer& renderer, const ViewProjection& view, DrawContext& context) {
    switch (renderer.Kind()) {
    case RendererKind::Mesh:
        DrawMesh(renderer, static_cast<const MeshRenderer&>(renderer).mesh, view, context);
        return true;
    case RendererKind::SkinnedMesh:
        DrawMesh(renderer, static_cast<const SkinnedMeshRenderer&>(renderer).mesh, view, context);
        return true;
    case RendererKind::Sprite:
        DrawSprite(static_cast<const SpriteRenderer&>(renderer), view, context);
        return true;
    default:
        return false;
    }
}

} // namespace Engine
