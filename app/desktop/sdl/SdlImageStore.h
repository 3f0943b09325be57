#pragma once
// The painter's pictures: image files read once per file and size (SVG rasterised at the size
// asked for, PNG at its own) and packed into shared atlas pages, so that triangles of many
// small pictures go to SDL in one call. Large pictures get a texture of their own, and are let
// go once they have not been asked for in a while (a finished level's ground, a closed
// panel): asked for again, they are read again under a new id. Image 0 has no texture: its
// triangles are filled with their vertex colours alone.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw/Painter.h"

namespace Desktop {

struct ImageSlot {
    SDL_Texture* texture = nullptr;
    SDL_FRect uv{0, 0, 1, 1}; // the picture's part of the texture, 0 … 1
    int width = 0;
    int height = 0;
    bool opaque = false; // no pixel lets anything through
    bool own = false;    // a texture of its own, not a part of a page
    uint64_t lastUsed = 0;
};

class SdlImageStore {
public:
    explicit SdlImageStore(SDL_Renderer* renderer);
    ~SdlImageStore();
    SdlImageStore(const SdlImageStore&) = delete;
    SdlImageStore& operator=(const SdlImageStore&) = delete;

    // 0 when the file cannot be read; the first failure of each file is reported on stderr.
    Engine::ImageId Load(const std::string& path, int width, int height);
    // An image from RGBA pixels, kept under its name.
    Engine::ImageId Make(std::string_view name, int width, int height, std::span<const uint8_t> rgba);
    // Called once a frame: lets go of large pictures not asked for lately.
    void NextFrame();
    // Large pictures held now, for tests.
    size_t OwnTextures() const { return ownTextures.size(); }

    // Unknown images read as image 0.
    const ImageSlot& Slot(Engine::ImageId image) const {
        return image < slots.size() ? slots[image] : slots[0];
    }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    Engine::ImageId Find(const std::string& path, int width, int height);
    Engine::ImageId Keep(SDL_Surface* rgba);
    SDL_Surface* Read(const std::string& path, int width, int height) const;
    ImageSlot Place(SDL_Surface* rgba);
    ImageSlot PlaceTexture(SDL_Surface* rgba);
    bool NewPage();
    bool Reserve(int width, int height, int& x, int& y);

    // The answers of Load() lately given, by where the path's text lies and the size: a frame
    // asks for the same few pictures hundreds of times, mostly through the same strings. An
    // answer counts only for the same text and size; all are forgotten when a name is.
    struct Recent {
        std::string path;
        int width = 0, height = 0;
        Engine::ImageId id = 0;
        bool known = false;
    };
    static constexpr size_t kRecent = 64;
    Recent& RecentFor(const std::string& path, int width, int height);
    // The same for Make(), by name: the few made pictures are asked for once per ball.
    static constexpr size_t kRecentMade = 4;
    std::array<Recent, kRecentMade> recentMade;
    size_t nextMade = 0; // the one to be replaced next

    SDL_Renderer* renderer;
    std::array<Recent, kRecent> recent;
    std::vector<Page> pages;
    std::vector<SDL_Texture*> ownTextures;
    std::vector<ImageSlot> slots;
    std::unordered_map<std::string, Engine::ImageId> byKey;
    std::string key; // reused for look-ups
    std::vector<uint32_t> padded;
    uint64_t frame = 0;
};

} // namespace Desktop
