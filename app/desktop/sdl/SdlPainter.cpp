/*
 * Puts the engine's drawing calls on an SDL renderer. Triangles and images collect in one batch of
 * a single texture and blend mode, while texts go out at once as tinted textures. SDL applies the
 * clip, target and blend in force when a call is sent, so the methods that draw directly or change
 * such state flush the batch first, which keeps everything in call order. A backdrop can be drawn
 * once into a texture of its own and then copied in place of a frame's clear.
 */
#include "desktop/sdl/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <utility>

namespace Desktop {
namespace {

// Rounded half away from zero as std::lround does, without its call: every vertex has four.
// A float below 256 plus one half is exact in a double, so that the sum truncated is the
// rounded value; NaN comes out 0, as lround's result does in a byte.
Uint8 Channel(float value) {
    // 0.5 becomes 127.5, then 128 once the half is added and the fraction cut. NaN passes through
    // the clamp because its comparisons are false, and the test below catches it before the cast
    // to int, which would be undefined.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255;
    return scaled >= 0 ? static_cast<Uint8>(static_cast<int>(static_cast<double>(scaled) + 0.5)) : 0;
}

SDL_Color ToSdl(Engine::Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

// Texts carry a faint shadow below and to the right, so they read over any background.
constexpr float kShadowOffset = 0.06f; // of the font size
constexpr float kShadowAlpha = 0.35f;

} // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer(renderer), images(renderer), texts(renderer) {}

SdlPainter::~SdlPainter() {
    // Runs before the image and text members are destroyed, while the renderer still has to exist.
    if (backdrop != nullptr) SDL_DestroyTexture(backdrop);
}

Engine::Vector2 SdlPainter::TargetSize() const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        // SDL answers 0 by 0 when no logical size is set, which leads on to the viewport and at
        // last to the full output.
        SDL_RenderGetLogicalSize(renderer, &w, &h);
        if (w <= 0 || h <= 0) {
            // A host may draw straight into part of its window through a viewport.
            SDL_Rect viewport{};
            SDL_RenderGetViewport(renderer, &viewport);
            w = viewport.w, h = viewport.h;
        }
        if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlPainter::Clear(Engine::Color color) {
    // Must come before the image store's NextFrame(), which may destroy a large picture's texture
    // that queued triangles still name.
    Flush();
    texts.NextFrame();
    images.NextFrame();
    const SDL_Color c = ToSdl(color);
    // The colour's own alpha is ignored: a cleared target is solid.
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    // SDL clears the whole target whatever the viewport: inside a smaller viewport the clear is
    // a fill, so the rest of the window keeps what the host put there.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    const bool whole = SDL_GetRenderTarget(renderer) != nullptr ||
                       (viewport.x == 0 && viewport.y == 0 && viewport.w >= outputW && viewport.h >= outputH);
    if (whole) {
        SDL_RenderClear(renderer);
        return;
    }
    // Flush() may have left the draw blend mode on adding, which would mix the fill with the old
    // pixels instead of replacing them.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, nullptr);
}

// Loading is also what keeps a large picture alive, as drawing by id does not mark it used. An id
// kept without loading it again for more than 120 frames can lose its texture and then draws as
// plain vertex colours.
Engine::ImageId SdlPainter::LoadImage(const std::string& path, int widthPx, int heightPx) {
    return images.Load(path, widthPx, heightPx);
}

// Copies the vertices into the batch, so the caller's arrays need not outlive the call. One or two
// indices left over after the last full triangle are ignored.
void SdlPainter::DrawTriangles(Engine::ImageId image, std::span<const Engine::PaintVertex> vertices,
                               std::span<const int> indices, Engine::Blend blend) {
    if (vertices.empty() || indices.empty()) return;
    const ImageSlot& slot = images.Slot(image);
    // Opaque triangles need no blending, which is most of a software rasteriser's cost for
    // large shapes such as the floor.
    const bool opaque = (slot.texture == nullptr || slot.opaque) && blend == Engine::Blend::Alpha &&
                        std::all_of(vertices.begin(), vertices.end(),
                                    [](const Engine::PaintVertex& v) { return v.color.a >= 0.999f; });
    // The 0.999 limit loses nothing: 0.999 * 255 is 254.7, which rounds to a full 255. Additive
    // shapes are never taken as opaque.
    const SDL_BlendMode mode = opaque                        ? SDL_BLENDMODE_NONE
                               : blend == Engine::Blend::Add ? SDL_BLENDMODE_ADD
                                                             : SDL_BLENDMODE_BLEND;
    // Small pictures on the same atlas page share a texture and so stay in one batch, but a switch
    // between opaque and blended triangles ends it even on the same page.
    if (slot.texture != batchTexture || mode != batchBlend) {
        Flush();
        batchTexture = slot.texture;
        batchBlend = mode;
    }
    // Indices count from the shape's own first vertex. If 4 vertices are already queued, index 2
    // of the new shape is stored as 6.
    const int base = static_cast<int>(batchVertices.size());
    // A shape's corners mostly share one colour: it is converted again only when it changes.
    Engine::Color last = vertices.front().color;
    SDL_Color lastSdl = ToSdl(last);
    for (const Engine::PaintVertex& vertex : vertices) {
        if (!(vertex.color == last)) {
            last = vertex.color;
            lastSdl = ToSdl(last);
        }
        // Maps 0 … 1 across the picture to its part of the page. For a picture 100 wide whose
        // pixels start at 2 on a 1024 page, u = 0.5 gives (2 + 50) / 1024.
        batchVertices.push_back({{vertex.position.x, vertex.position.y},
                                 lastSdl,
                                 {slot.uv.x + vertex.uv.x * slot.uv.w, slot.uv.y + vertex.uv.y * slot.uv.h}});
    }
    const int count = static_cast<int>(vertices.size());
    const auto valid = [count](int index) { return index >= 0 && index < count; };
    // A triangle with an index outside the vertices is left out.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (valid(indices[i]) && valid(indices[i + 1]) && valid(indices[i + 2]))
            for (size_t corner = 0; corner < 3; ++corner)
                batchIndices.push_back(base + indices[i + corner]);
}

void SdlPainter::DrawImage(Engine::ImageId image, Engine::PixelRect box, Engine::Color tint, float degrees) {
    const float cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    const float radians = degrees * static_cast<float>(M_PI) / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    // Turns an offset about the box's centre. As y runs down here, positive degrees turn
    // clockwise: at 90 the offset (1, 0) becomes (0, 1), straight below.
    const auto corner = [&](float dx, float dy) {
        return Engine::Vector2{cx + dx * c - dy * s, cy + dx * s + dy * c};
    };
    const float hw = box.width / 2, hh = box.height / 2;
    const std::array<Engine::PaintVertex, 4> quad = {{
        {corner(-hw, -hh), {0, 0}, tint},
        {corner(hw, -hh), {1, 0}, tint},
        {corner(hw, hh), {1, 1}, tint},
        {corner(-hw, hh), {0, 1}, tint},
    }};
    static constexpr std::array<int, 6> kIndices = {0, 1, 2, 0, 2, 3};
    DrawTriangles(image, quad, kIndices);
}

void SdlPainter::DrawText(std::string_view text, Engine::PixelRect box, const Engine::TextStyle& style) {
    if (style.color.a <= 0.002f || style.sizePx < 1) return;
    const SdlTextCache::Rendered* rendered = texts.Get(text, style.sizePx, style.align);
    if (rendered == nullptr || rendered->texture == nullptr) return;
    // The text is copied straight to the renderer, so shapes queued earlier have to be drawn now
    // to lie beneath it.
    Flush();
    // The texture may have been rendered at another size than asked: one made at 32 for a text of
    // 24 is drawn at 0.75.
    const float scale = style.sizePx / static_cast<float>(rendered->size);
    const float w = static_cast<float>(rendered->width) * scale,
                h = static_cast<float>(rendered->height) * scale;
    const float across = style.align == Engine::TextAlign::Left     ? 0
                         : style.align == Engine::TextAlign::Center ? 0.5f
                                                                    : 1;
    const float down = style.verticalAlign == Engine::TextVAlign::Top      ? 0
                       : style.verticalAlign == Engine::TextVAlign::Middle ? 0.5f
                                                                           : 1;
    // The fractions share out the free space: a text 120 wide centred in a box of 200 starts 40
    // in. If the text is wider than the box the space is negative, and a centred text sticks out
    // equally on both sides.
    const SDL_FRect place{box.x + (box.width - w) * across, box.y + (box.height - h) * down, w, h};
    const SDL_Color color = ToSdl(style.color);
    // At least one pixel, so small texts keep a shadow. At size 40 it is 2.4 down and 1.44 to the
    // right.
    const float shadow = std::max(1.0f, style.sizePx * kShadowOffset);
    const SDL_FRect shadowPlace{place.x + shadow * 0.6f, place.y + shadow, w, h};
    // Colour and alpha mods stay on the cached texture, so both passes set them afresh. Black
    // turns the glyphs into their own shadow, which fades along with the text's alpha.
    SDL_SetTextureColorMod(rendered->texture, 0, 0, 0);
    SDL_SetTextureAlphaMod(rendered->texture, Channel(style.color.a * kShadowAlpha));
    SDL_RenderCopyF(renderer, rendered->texture, nullptr, &shadowPlace);
    SDL_SetTextureColorMod(rendered->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(rendered->texture, color.a);
    SDL_RenderCopyF(renderer, rendered->texture, nullptr, &place);
}

Engine::Vector2 SdlPainter::MeasureText(std::string_view text, const Engine::TextStyle& style) {
    return texts.Measure(text, style.sizePx);
}

void SdlPainter::PushClip(Engine::PixelRect box) {
    Flush();
    SDL_Rect rect{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                  static_cast<int>(std::ceil(box.width)), static_cast<int>(std::ceil(box.height))};
    rect.w = std::max(rect.w, 0);
    rect.h = std::max(rect.h, 0);
    // Each entry is stored already cut to the one below it, so a nested clip can only narrow and
    // the top entry alone is enough for ApplyClip(). Within (0, 0, 100, 100), a push of (80, 80,
    // 50, 50) leaves (80, 80, 20, 20). Without overlap the entry is empty, and so is whatever is
    // pushed on it.
    if (!clips.empty()) {
        SDL_Rect inside{};
        if (!SDL_IntersectRect(&clips.back(), &rect, &inside))
            inside = {clips.back().x, clips.back().y, 0, 0};
        rect = inside;
    }
    clips.push_back(rect);
    ApplyClip();
}

void SdlPainter::PopClip() {
    // A pop without a matching push does nothing.
    if (clips.empty()) return;
    Flush();
    clips.pop_back();
    ApplyClip();
}

void SdlPainter::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // SDL takes an empty rectangle as "no clipping": a clip to nothing is a clip to one pixel
    // outside the target.
    const SDL_Rect nothing{-2, -2, 1, 1};
    const SDL_Rect& rect = clips.back();
    SDL_RenderSetClipRect(renderer, rect.w > 0 && rect.h > 0 ? &rect : &nothing);
}

void SdlPainter::Flush() {
    // Vertices can be queued without indices when all of a shape's triangles were left out;
    // nothing is sent then, but both lists are still emptied below. The blend mode belongs to the
    // texture, or to the renderer when there is none, and is set just before sending because other
    // draws may have changed it.
    if (!batchIndices.empty()) {
        if (batchTexture != nullptr)
            SDL_SetTextureBlendMode(batchTexture, batchBlend);
        else
            SDL_SetRenderDrawBlendMode(renderer, batchBlend);
        SDL_RenderGeometry(renderer, batchTexture, batchVertices.data(),
                           static_cast<int>(batchVertices.size()), batchIndices.data(),
                           static_cast<int>(batchIndices.size()));
    }
    batchVertices.clear();
    batchIndices.clear();
}

// Sends the drawing that follows into the kept texture until EndBackdrop(). On false, drawing goes
// on where it was. The texture is not cleared here, so the caller has to paint all of it.
bool SdlPainter::BeginBackdrop() {
    if (inBackdrop) return false;
    Flush();
    const Engine::Vector2 size = TargetSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return false;
    int keptW = 0, keptH = 0;
    if (backdrop != nullptr) SDL_QueryTexture(backdrop, nullptr, nullptr, &keptW, &keptH);
    if (backdrop == nullptr || keptW != w || keptH != h) {
        if (backdrop != nullptr) SDL_DestroyTexture(backdrop);
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (backdrop == nullptr) return false;
        // Copied pixel for pixel, over everything under it.
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(backdrop, SDL_ScaleModeNearest);
    }
    // Noted before the switch, because changing the target changes the viewport too.
    backdropTarget = SDL_GetRenderTarget(renderer);
    SDL_RenderGetViewport(renderer, &backdropViewport);
    if (SDL_SetRenderTarget(renderer, backdrop) != 0) {
        // Dropped so that DrawBackdrop() cannot show a picture that was never drawn.
        SDL_DestroyTexture(backdrop);
        backdrop = nullptr;
        return false;
    }
    // The outer clips are set aside, since they were meant for the other target; the backdrop
    // starts unclipped.
    backdropClips = std::move(clips);
    clips.clear();
    ApplyClip();
    inBackdrop = true;
    return true;
}

void SdlPainter::EndBackdrop() {
    if (!inBackdrop) return;
    // Has to precede the change of target, or the last triangles would land outside the backdrop.
    Flush();
    inBackdrop = false;
    SDL_SetRenderTarget(renderer, backdropTarget);
    SDL_RenderSetViewport(renderer, &backdropViewport);
    clips = std::move(backdropClips);
    ApplyClip();
}

void SdlPainter::ForgetBackdrop() {
    // Ended first, so that the texture is not destroyed while it is the render target.
    if (inBackdrop) EndBackdrop();
    if (backdrop != nullptr) SDL_DestroyTexture(backdrop);
    backdrop = nullptr;
}

// On false nothing was copied, and the caller has to draw the background itself. This happens
// before the first backdrop, while one is being drawn, after a change of size or when the copy
// fails.
bool SdlPainter::DrawBackdrop() {
    if (backdrop == nullptr || inBackdrop) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(backdrop, nullptr, nullptr, &w, &h);
    const Engine::Vector2 size = TargetSize();
    if (w != static_cast<int>(size.x) || h != static_cast<int>(size.y)) return false;
    Flush();
    // It stands for the frame's clear.
    texts.NextFrame();
    // The store may let go of a large picture seen only in the backdrop, which does no harm here,
    // as the backdrop holds its own pixels.
    images.NextFrame();
    return SDL_RenderCopy(renderer, backdrop, nullptr, nullptr) == 0;
}

bool SdlPainter::SavePng(const std::string& path) {
    // Triangles still queued would otherwise be missing from the picture.
    Flush();
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer, &w, &h);
    // Each step below runs only if the one before succeeded, so a surface that could not be made
    // is never read into; freeing a null surface does nothing.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved =
        shot != nullptr &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, path.c_str()) == 0;
    if (!saved) std::cerr << "plinkaroo: cannot save the picture " << path << ": " << SDL_GetError() << '\n';
    SDL_FreeSurface(shot);
    return saved;
}

} // namespace Desktop
