/*
 * Draws a frame's renderers in order while saving the work of repainting the leading ones that
 * have come to rest. Their calls are taken down in a recording and compared with the last frame's;
 * those unchanged for long enough are painted once into the painter's backdrop, which is then
 * shown in their place. Recorded calls outside the backdrop are replayed, and renderers past the
 * recording draw straight to the painter. The two recordings swap roles at the end of a frame, so
 * the comparison is always with the previous Draw().
 */
#include "engine/draw/Backdrop.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/draw/DrawContext.h"

namespace Engine {
namespace {

using Recording = Backdrop::Recording;
using Kind = Recording::Kind;

// Takes down a renderer's painter calls instead of drawing them; pictures are still loaded
// from the real painter, so that the recorded image ids are its own.
class Recorder final : public Painter {
public:
    Recorder(Painter& painter, Recording& recording) : painter(painter), recording(recording) {}

    // Questions about sizes go to the real painter, so a renderer lays itself out just as it would
    // when drawing directly.
    Vector2 TargetSize() const override { return painter.TargetSize(); }
    void Clear(Color color) override {
        Recording::Command command = Make(Kind::Clear);
        command.color = color;
        Add(command);
    }
    ImageId LoadImage(const std::string& path, int widthPx, int heightPx) override {
        return painter.LoadImage(path, widthPx, heightPx);
    }
    ImageId MakeImage(std::string_view name, int width, int height, std::span<const uint8_t> rgba) override {
        return painter.MakeImage(name, width, height, rgba);
    }
    void DrawTriangles(ImageId image, std::span<const PaintVertex> vertices, std::span<const int> indices,
                       Blend blend) override {
        Recording::Command command = Make(Kind::Triangles);
        command.blend = blend;
        command.image = image;
        // Positions are kept as offsets, not pointers, because the vectors may move as they grow.
        // With 6 vertices already stored, a call with 4 more has from 6 and count 4. The indices
        // are stored as given, since Replay() hands them over with the same vertices.
        command.from = static_cast<uint32_t>(recording.vertices.size());
        command.count = static_cast<uint32_t>(vertices.size());
        command.indexFrom = static_cast<uint32_t>(recording.indices.size());
        command.indexCount = static_cast<uint32_t>(indices.size());
        recording.vertices.insert(recording.vertices.end(), vertices.begin(), vertices.end());
        recording.indices.insert(recording.indices.end(), indices.begin(), indices.end());
        Add(command);
    }
    void DrawImage(ImageId image, PixelRect box, Color tint, float degrees) override {
        Recording::Command command = Make(Kind::Image);
        command.image = image;
        command.box = box;
        command.color = tint;
        command.degrees = degrees;
        Add(command);
    }
    void DrawText(std::string_view text, PixelRect box, const TextStyle& style) override {
        Recording::Command command = Make(Kind::Text);
        command.box = box;
        command.style = style;
        // The text and its font name lie one after the other in texts. "Hi" in "Sans" at offset 10
        // gives from 10, count 2, indexFrom 12 and indexCount 4.
        command.from = static_cast<uint32_t>(recording.texts.size());
        command.count = static_cast<uint32_t>(text.size());
        recording.texts.append(text);
        command.indexFrom = static_cast<uint32_t>(recording.texts.size());
        command.indexCount = static_cast<uint32_t>(style.font.size());
        recording.texts.append(style.font);
        // The name is now in texts, so the stored style need not depend on the caller's string.
        // Replay() fills it in again.
        command.style.font = {};
        Add(command);
    }
    Vector2 MeasureText(std::string_view text, const TextStyle& style) override {
        return painter.MeasureText(text, style);
    }
    void PushClip(PixelRect box) override {
        Recording::Command command = Make(Kind::PushClip);
        command.box = box;
        Add(command);
    }
    void PopClip() override { Add(Make(Kind::PopClip)); }

private:
    static Recording::Command Make(Kind kind) {
        Recording::Command command;
        command.kind = kind;
        return command;
    }
    void Add(const Recording::Command& command) {
        recording.commands.push_back(command);
        // Counts the command for the newest entry, so Draw() must push an entry before it lets a
        // renderer draw into the recorder.
        ++recording.entries.back().commandCount;
    }

    Painter& painter;
    Recording& recording;
};

bool SameRect(PixelRect a, PixelRect b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

template <class T>
bool SameSpan(const std::vector<T>& a, uint32_t aFrom, const std::vector<T>& b, uint32_t bFrom,
              uint32_t count) {
    // The zero test comes first because an empty vector may have a null data pointer, which memcmp
    // must not be given. The bytes are compared, not the values.
    return count == 0 || std::memcmp(a.data() + aFrom, b.data() + bFrom, count * sizeof(T)) == 0;
}

} // namespace

// The vectors keep their capacity when cleared, so later frames can record without allocating
// afresh.
void Recording::Reset() {
    entries.clear();
    commands.clear();
    vertices.clear();
    indices.clear();
    texts.clear();
}

// Bit for bit: the same renderer made the same calls with the same numbers.
bool Recording::SameAs(const Recording& other, size_t entry) const {
    // An entry that either recording lacks counts as changed. After a reset of previous, that
    // holds for the first renderer too.
    if (entry >= entries.size() || entry >= other.entries.size()) return false;
    const Entry& mine = entries[entry];
    const Entry& theirs = other.entries[entry];
    if (mine.renderer != theirs.renderer || mine.commandCount != theirs.commandCount) return false;
    for (uint32_t i = 0; i < mine.commandCount; ++i) {
        const Command& a = commands[mine.commandFrom + i];
        const Command& b = other.commands[theirs.commandFrom + i];
        // The offsets from and indexFrom are left out, as they are only places within each
        // recording's own storage. What they point to is compared below.
        if (a.kind != b.kind || a.blend != b.blend || a.image != b.image || a.count != b.count ||
            a.indexCount != b.indexCount || !SameRect(a.box, b.box) || !(a.color == b.color) ||
            a.degrees != b.degrees)
            return false;
        switch (a.kind) {
        case Kind::Triangles:
            if (!SameSpan(vertices, a.from, other.vertices, b.from, a.count) ||
                !SameSpan(indices, a.indexFrom, other.indices, b.indexFrom, a.indexCount))
                return false;
            break;
        case Kind::Text:
            // Text and font are compared as one piece. Their lengths were found equal above, so
            // "ab" with "c" can't pass for "a" with "bc".
            if (a.style.sizePx != b.style.sizePx || !(a.style.color == b.style.color) ||
                a.style.align != b.style.align || a.style.verticalAlign != b.style.verticalAlign ||
                std::string_view(texts).substr(a.from, a.count + a.indexCount) !=
                    std::string_view(other.texts).substr(b.from, b.count + b.indexCount))
                return false;
            break;
        // The other kinds hold all their data in the fields already compared.
        default:
            break;
        }
    }
    return true;
}

// Plays the entries from firstEntry up to but not including endEntry, so equal bounds draw
// nothing. The spans and views passed on point into this recording, which must not be changed
// meanwhile.
void Recording::Replay(Painter& painter, size_t firstEntry, size_t endEntry) const {
    for (size_t e = firstEntry; e < endEntry && e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        for (uint32_t i = 0; i < entry.commandCount; ++i) {
            const Command& command = commands[entry.commandFrom + i];
            switch (command.kind) {
            case Kind::Triangles:
                painter.DrawTriangles(
                    command.image,
                    std::span<const PaintVertex>(vertices).subspan(command.from, command.count),
                    std::span<const int>(indices).subspan(command.indexFrom, command.indexCount),
                    command.blend);
                break;
            case Kind::Image:
                painter.DrawImage(command.image, command.box, command.color, command.degrees);
                break;
            case Kind::Text: {
                // A copy, because the recording is const and the font has to be pointed at texts.
                TextStyle style = command.style;
                style.font = std::string_view(texts).substr(command.indexFrom, command.indexCount);
                painter.DrawText(std::string_view(texts).substr(command.from, command.count), command.box,
                                 style);
                break;
            }
            case Kind::PushClip:
                painter.PushClip(command.box);
                break;
            case Kind::PopClip:
                painter.PopClip();
                break;
            case Kind::Clear:
                painter.Clear(command.color);
                break;
            }
        }
    }
}

// With five renderers of which the first two have long been still and the third changes, three are
// recorded. The backdrop shows the first two, the third is replayed and the last two draw
// directly. A renderer is run once per frame in either case.
void Backdrop::Draw(Painter& painter, Color clear, std::span<const Renderer* const> renderers,
                    DrawContext& context, const DrawRenderer& draw) {
    const Vector2 target = painter.TargetSize();
    if (owner != &painter || !(clearColor == clear) || !(targetSize == target)) {
        // Another painter, clear or size: nothing recorded before says anything about now.
        previous.Reset();
        kept = 0;
        owner = &painter;
        clearColor = clear;
        targetSize = target;
        growingFrames = 0;
    }
    current.Reset();
    Recorder recorder(painter, current);
    // Shares the caller's buffer; only the painter is exchanged for the recorder.
    DrawContext recording{recorder, context.buffer};
    // The leading renderers into the recording, up to and with the first whose drawing changed.
    size_t recorded = 0;
    while (recorded < renderers.size() && recorded < kMostRecorded) {
        // The entry starts where the commands end now, with a count of 0 that the recorder raises
        // as the renderer draws.
        current.entries.push_back(
            {renderers[recorded], static_cast<uint32_t>(current.commands.size()), 0, 0});
        draw(*renderers[recorded], recording);
        const bool same = current.SameAs(previous, recorded);
        // Counts frames in a row without a change: three unchanged frames after a change give 3,
        // and the next change gives 0.
        current.entries.back().stillFrames = same ? previous.entries[recorded].stillFrames + 1 : 0;
        ++recorded;
        // The backdrop can only hold an unbroken run from the first renderer, since later ones
        // draw on top. Nothing after a change could join it, so recording more would be wasted
        // work.
        if (!same) break;
    }
    size_t still = 0;
    while (still < recorded && current.entries[still].stillFrames >= kStillFrames)
        ++still;

    // A kept picture whose renderers are all still unchanged stays while more come to rest
    // behind them, and takes them in only after kStillFrames more frames: renderers settle one
    // a frame after any change before them (each needs the ones before it to be the same), so
    // growing at once would paint the picture again on every frame of that.
    size_t keep = still;
    // The order of the tests matters: growingFrames goes up only while a kept picture could grow,
    // and otherwise starts again from 0. If still has dropped below kept, keep follows it at once,
    // because the picture then holds something out of date.
    if (kept > 0 && still > kept && ++growingFrames < kStillFrames)
        keep = kept;
    else
        growingFrames = 0;
    bool shown = false;
    if (keep > 0 && keep == kept) shown = painter.DrawBackdrop();
    // Reached when the number to keep has changed or the painter did not show its picture. If it
    // can't begin one, the frame is drawn without a backdrop.
    if (!shown && keep > 0 && painter.BeginBackdrop()) {
        // The clear colour goes into the picture, so showing it also does the work of clearing the
        // target.
        painter.Clear(clear);
        current.Replay(painter, 0, keep);
        painter.EndBackdrop();
        shown = painter.DrawBackdrop();
    }
    // Without a picture this is 0, so the replay below starts from the first entry and nothing is
    // left out.
    kept = shown ? keep : 0;
    if (!shown) painter.Clear(clear);
    // These renderers have already run into the recording, so their calls are replayed instead of
    // running them again.
    current.Replay(painter, kept, recorded);
    for (size_t i = recorded; i < renderers.size(); ++i)
        draw(*renderers[i], context);
    // This frame becomes the one to compare with. The older recording is reset at the start of the
    // next Draw() and its storage used again.
    std::swap(previous, current);
}

} // namespace Engine
