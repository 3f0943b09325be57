#pragma once
// The still part of a camera's picture: its clear and the renderers drawn first whose drawing
// has come out the same for a while (the ground, the gutter, the door), kept by the painter as
// one picture (Painter::BeginBackdrop) and copied in each frame; what follows is drawn over it.
//
// Each frame the leading renderers are drawn into a recording first and compared with what they
// drew the frame before, so the kept picture is shown only while it holds exactly what would be
// drawn now: whatever it depends on (the camera, the target's size, a layout, a picture) makes
// it painted again as soon as it changes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/draw/Painter.h"

namespace Engine {

class Renderer;
struct DrawContext;

class Backdrop {
public:
    using DrawRenderer = std::function<void(const Renderer&, DrawContext&)>;

    // Frames a renderer's drawing must stay the same before it joins the kept picture: a thing
    // that stops for a moment does not make the picture painted again twice.
    static constexpr int kStillFrames = 30;
    // Renderers looked at from the start of the draw order, at most.
    static constexpr size_t kMostRecorded = 64;

    // Clears the target in `clear` and draws `renderers` in order, through the painter's kept
    // picture where it can. `context` gives the scratch triangles; its painter is not used.
    void Draw(Painter& painter, Color clear, std::span<const Renderer* const> renderers, DrawContext& context,
              const DrawRenderer& draw);

    // How many renderers the kept picture holds now (0: none), for tests.
    size_t Kept() const { return kept; }

    // A painter's calls as drawn by one frame's leading renderers.
    struct Recording {
        enum class Kind : uint8_t { Triangles, Image, Text, PushClip, PopClip, Clear };
        struct Command {
            Kind kind = Kind::Triangles;
            Blend blend = Blend::Alpha;
            ImageId image = 0;
            uint32_t from = 0, count = 0;           // vertices, or characters of `texts`
            uint32_t indexFrom = 0, indexCount = 0; // indices, or characters of the font name
            PixelRect box;
            Color color;
            float degrees = 0;
            TextStyle style;
        };
        struct Entry {
            const Renderer* renderer = nullptr;
            uint32_t commandFrom = 0, commandCount = 0;
            int stillFrames = 0;
        };

        void Reset();
        bool SameAs(const Recording& other, size_t entry) const;
        void Replay(Painter& painter, size_t firstEntry, size_t endEntry) const;

        std::vector<Entry> entries;
        std::vector<Command> commands;
        std::vector<PaintVertex> vertices;
        std::vector<int> indices;
        std::string texts;
    };

private:
    Recording previous, current;
    const Painter* owner = nullptr;
    Color clearColor;
    Vector2 targetSize;
    size_t kept = 0;
    int growingFrames = 0; // frames in a row with more still renderers than are kept
};

} // namespace Engine
