#include "engine/draw/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/draw/Backdrop.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/EffectDrawer.h"
#include "engine/draw/Painter.h"
#include "engine/draw/UIDrawer.h"
#include "engine/draw/ViewProjection.h"
#include "engine/draw/WorldDrawer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// The triangles of every shape on their way to the painter; the storage is reused from frame
// to frame, so a frame allocates nothing once it has grown.
PaintBuffer& SharedBuffer() {
    static PaintBuffer buffer;
    buffer.Clear();
    return buffer;
}

// The first camera's still ground, kept from frame to frame.
Backdrop& SharedBackdrop() {
    static Backdrop backdrop;
    return backdrop;
}

std::string_view MeshName(const Renderer& renderer) {
    switch (renderer.Kind()) {
    case RendererKind::Mesh:
        return static_cast<const MeshRenderer&>(renderer).mesh;
    case RendererKind::SkinnedMesh:
        return static_cast<const SkinnedMeshRenderer&>(renderer).mesh;
    default:
        return {};
    }
}

// World units between two dots of an aim line, and their size.
constexpr float kAimDotSpacing = 0.3f;
constexpr float kAimDotRadius = 0.045f;
constexpr float kAimRimScale = 1.5f;
constexpr float kAimRimAlpha = 0.45f;

// Where a renderer's surface lies along the camera's view: the top of a solid shape, the
// middle of a line's points, a particle's size over its system, else the object's place
// (`position`, the renderer's).
float SurfaceDepth(const Renderer& renderer, Vector3 position, Vector3 eye, Vector3 forward) {
    if (renderer.Kind() == RendererKind::Line) {
        const auto& line = static_cast<const LineRenderer&>(renderer);
        if (line.PositionCount() > 0) {
            Vector3 sum;
            for (const Vector3 point : line.WorldPositions())
                sum += point;
            return Vector3::Dot(sum / static_cast<float>(line.PositionCount()) - eye, forward);
        }
    }
    Vector3 surface = position;
    if (renderer.Kind() == RendererKind::Particles) // they float over it
        surface.y += static_cast<const ParticleSystem&>(renderer).startSize;
    const std::string_view mesh = MeshName(renderer);
    if (mesh == "Sphere" || mesh == "Cube" || mesh == "Cylinder")
        surface.y += std::abs(renderer.transform->LossyScale().y) * 0.5f;
    return Vector3::Dot(surface - eye, forward);
}

// The engine's draw order with one change for flat drawing, which has no depth buffer to sort
// out what covers what: among renderers of the same sorting layer, order and queue, the one
// whose surface lies deeper along the view draws first (the engine orders those by distance
// from the camera, which puts the middle of a wide floor nearer than a ball beside it).
//
// That is the engine's order (RenderersInDrawOrder: layer, order, queue, nearness, attach order)
// sorted again, stably, by layer, order, queue and depth: the same as one sort by layer, order,
// queue, depth, nearness and attach order, which is done here. A NaN among the keys orders
// nothing for sure, and then the two sorts are done as they are described.
const std::vector<const Renderer*>& PaintersOrder(const World& world, const Camera& camera) {
    struct Entry {
        const Renderer* renderer;
        int layer, order, queue;
        float depth;
        float nearness; // larger is nearer, so that far ones sort first
        uint32_t attached;
    };
    static std::vector<Entry> entries;
    static std::vector<const Renderer*> ordered;
    entries.clear();
    ordered.clear();
    const Vector3 eye = camera.transform->Position();
    const Vector3 forward = camera.transform->Forward();
    bool unordered = false;
    // Most renderers share a few sorting layers: the name's value is looked up when it changes.
    const std::string* layerName = nullptr;
    int layerValue = 0;
    for (const Renderer* renderer : Renderer::ActiveIn(world)) {
        const bool inCullingMask = (camera.cullingMask >> (renderer->gameObject->layer & 31) & 1u) != 0;
        if (!renderer->IsVisible() || !inCullingMask) continue;
        const Vector3 position = renderer->transform->Position();
        const Vector3 offset = position - eye;
        const float distance = camera.orthographic ? Vector3::Dot(offset, forward) : offset.Magnitude();
        if (layerName == nullptr || *layerName != renderer->sortingLayerName) {
            layerName = &renderer->sortingLayerName;
            layerValue = SortingLayers::ValueOf(*layerName);
        }
        const float depth = -SurfaceDepth(*renderer, position, eye, forward);
        unordered = unordered || std::isnan(depth) || std::isnan(distance);
        entries.push_back({renderer, layerValue, renderer->sortingOrder, renderer->RenderQueue(), depth, -distance,
                           static_cast<uint32_t>(entries.size())});
    }
    if (unordered) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.layer, a.order, a.queue, a.nearness) < std::tie(b.layer, b.order, b.queue, b.nearness);
        });
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.layer, a.order, a.queue, a.depth) < std::tie(b.layer, b.order, b.queue, b.depth);
        });
    } else {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.layer, a.order, a.queue, a.depth, a.nearness, a.attached) <
                   std::tie(b.layer, b.order, b.queue, b.depth, b.nearness, b.attached);
        });
    }
    for (const Entry& entry : entries)
        ordered.push_back(entry.renderer);
    return ordered;
}

} // namespace

void DrawScene(const World& world, Painter& painter) {
    DrawContext context{painter, SharedBuffer()};
    const Vector2 target = painter.TargetSize();
    const std::vector<Camera*> cameras = CamerasInDrawOrder(world);
    if (cameras.empty() || cameras.front()->clearFlags != CameraClearFlags::SolidColor)
        painter.Clear(Color::Black());
    for (const Camera* camera : cameras) {
        const ViewProjection view(*camera, target, true);
        const auto draw = [&view](const Renderer& renderer, DrawContext& into) {
            if (!DrawWorldRenderer(renderer, view, into)) DrawEffectRenderer(renderer, view, into);
        };
        const std::vector<const Renderer*>& renderers = PaintersOrder(world, *camera);
        // The first camera's clear and still ground come from the painter's kept picture.
        if (camera == cameras.front() && camera->clearFlags == CameraClearFlags::SolidColor) {
            SharedBackdrop().Draw(painter, camera->backgroundColor, renderers, context, draw);
            continue;
        }
        // Every camera covers the whole target: a solid clear hides what came before it.
        if (camera->clearFlags == CameraClearFlags::SolidColor) painter.Clear(camera->backgroundColor);
        for (const Renderer* renderer : renderers)
            draw(*renderer, context);
    }
}

size_t SceneBackdropRenderers() {
    return SharedBackdrop().Kept();
}

void DrawInterface(const World& world, Painter& painter) {
    DrawContext context{painter, SharedBuffer()};
    DrawUI(world, context);
}

void DrawWorld(const World& world, Painter& painter) {
    DrawScene(world, painter);
    DrawInterface(world, painter);
    painter.Flush();
}

void DrawAimLine(Painter& painter, const Camera& camera, Vector3 from, Vector3 to, Color color) {
    const ViewProjection view(camera, painter.TargetSize(), true);
    PaintBuffer& buffer = SharedBuffer();
    const float length = Vector3::Distance(from, to);
    const int dots = static_cast<int>(length / kAimDotSpacing);
    for (int i = 1; i <= dots; ++i) {
        const float t = static_cast<float>(i) * kAimDotSpacing / std::max(length, 1e-4f);
        const Vector3 pixel = view.ToPixel(Vector3::Lerp(from, to, t));
        if (!view.Visible(pixel.z)) continue;
        const float radius = kAimDotRadius * view.PixelsPerUnit(pixel.z);
        const Color dot = WithAlpha(color, color.a * (1 - 0.7f * t));
        // A soft dark rim under each dot, so that the line reads on light floors as well.
        const float rim = radius * kAimRimScale;
        buffer.Disc({pixel.x, pixel.y}, {rim, 0}, {0, rim}, {0, 0, 0, kAimRimAlpha * dot.a}, {0, 0, 0, 0});
        buffer.Disc({pixel.x, pixel.y}, {radius, 0}, {0, radius}, dot, WithAlpha(dot, dot.a * 0.6f));
    }
    buffer.Submit(painter);
}

} // namespace Engine
