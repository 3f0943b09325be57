#pragma once
// The engine's painter on an SDL_Renderer: triangles through SDL_RenderGeometry, pictures from
// SVG and PNG files (SDL2_image) packed into atlas pages, texts with SDL2_ttf in the located
// fonts, clipping with a stack of clip rectangles.
//
// Triangles are queued while they share a texture and a blend, and sent in one call when
// either changes, before a text, a clip change or a clear, and at Flush(). The renderer stays
// the caller's; the painter must go before it.
//
//   SdlPainter painter(renderer);
//   Engine::DrawWorld(world, painter);   // ends with painter.Flush()
//   SDL_RenderPresent(renderer);
#include <SDL.h>

#include <string>
#include <vector>

#include "desktop/sdl/SdlImageStore.h"
#include "desktop/sdl/SdlTextCache.h"
#include "engine/draw/Painter.h"

namespace Desktop {

class SdlPainter final : public Engine::Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // The render target's size, or the renderer's logical size when one is set, or its viewport.
    Engine::Vector2 TargetSize() const override;
    void Clear(Engine::Color color) override;
    Engine::ImageId LoadImage(const std::string& path, int widthPx = 0, int heightPx = 0) override;
    Engine::ImageId MakeImage(std::string_view name, int width, int height,
                              std::span<const uint8_t> rgba) override {
        return images.Make(name, width, height, rgba);
    }
    void DrawTriangles(Engine::ImageId image, std::span<const Engine::PaintVertex> vertices,
                       std::span<const int> indices, Engine::Blend blend = Engine::Blend::Alpha) override;
    void DrawImage(Engine::ImageId image, Engine::PixelRect box, Engine::Color tint = Engine::Color::White(),
                   float degrees = 0) override;
    void DrawText(std::string_view text, Engine::PixelRect box, const Engine::TextStyle& style) override;
    Engine::Vector2 MeasureText(std::string_view text, const Engine::TextStyle& style) override;
    void PushClip(Engine::PixelRect box) override;
    void PopClip() override;
    void Flush() override;
    // The kept picture is a render target of the target's size.
    bool BeginBackdrop() override;
    void EndBackdrop() override;
    bool DrawBackdrop() override;
    // The renderer lost what its render targets held (SDL_RENDER_TARGETS_RESET): the kept
    // picture is let go, and made again at the next frame.
    void ForgetBackdrop();

    // Writes what the target shows now to a PNG file; false (with the reason on stderr) when
    // it cannot.
    bool SavePng(const std::string& path);

    SDL_Renderer* Renderer() const { return renderer; }

private:
    void ApplyClip();

    SDL_Renderer* renderer;
    SdlImageStore images;
    SdlTextCache texts;
    std::vector<SDL_Rect> clips;

    // The kept picture, and what was drawn on before it while it is drawn on.
    SDL_Texture* backdrop = nullptr;
    SDL_Texture* backdropTarget = nullptr;
    SDL_Rect backdropViewport{};
    std::vector<SDL_Rect> backdropClips;
    bool inBackdrop = false;

    // The queued triangles.
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
};

} // namespace Desktop
