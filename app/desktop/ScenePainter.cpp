/*
 * Provides a painter that fills its target with one colour, reports the target's size and ignores
 * all other drawing. The renderer is borrowed: it must outlive the painter, which does not destroy
 * it.
 */
#include "desktop/ScenePainter.h"

#include <SDL.h>

namespace Desktop {

namespace {

// Stands in until the SDL painter is in: clears to the colour asked for and draws nothing else.
class ClearingPainter : public Engine::Painter {
public:
    explicit ClearingPainter(SDL_Renderer* renderer) : renderer(renderer) {}
    Engine::Vector2 TargetSize() const override {
        // The size is that of the current viewport, not of the window.
        SDL_Rect view{};
        SDL_RenderGetViewport(renderer, &view);
        return {static_cast<float>(view.w), static_cast<float>(view.h)};
    }
    void Clear(Engine::Color color) override {
        // Channels are cut to whole numbers, so 0.5 becomes 127. Alpha is fixed at 255, so the
        // fill covers what was there even with blending on.
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                               static_cast<Uint8>(color.b * 255), 255);
        // A null rectangle fills the viewport, whereas SDL_RenderClear would paint outside it too.
        SDL_RenderFillRect(renderer, nullptr);
    }
    Engine::ImageId LoadImage(const std::string&, int, int) override { return 0; }
    void DrawTriangles(Engine::ImageId, std::span<const Engine::PaintVertex>, std::span<const int>) override {
    }
    void DrawImage(Engine::ImageId, Engine::PixelRect, Engine::Color, float) override {}
    void DrawText(std::string_view, Engine::PixelRect, const Engine::TextStyle&) override {}
    Engine::Vector2 MeasureText(std::string_view, const Engine::TextStyle&) override { return {}; }
    void PushClip(Engine::PixelRect) override {}
    void PopClip() override {}

private:
    SDL_Renderer* renderer;
};

} // namespace

std::unique_ptr<Engine::Painter> MakeScenePainter(SDL_Renderer* renderer) {
    return std::make_unique<ClearingPainter>(renderer);
}

} // namespace Desktop
