#include "desktop/sdl/SdlImageStore.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <iostream>

namespace Desktop {
namespace {

constexpr int kPageSize = 1024;
// Pictures larger than this on either side get their own texture.
constexpr int kLargestPacked = 256;
// Each packed picture is surrounded by copies of its edge pixels, so that smooth scaling
// never picks up a neighbour.
constexpr int kPadding = 2;
// Frames a large picture is kept without being asked for, and how often that is looked at.
constexpr uint64_t kKeepFrames = 120;
constexpr uint64_t kSweepFrames = 30;

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && std::equal(end.rbegin(), end.rend(), text.rbegin(),
                                                   [](char a, char b) { return std::tolower(a) == b; });
}

} // namespace

SdlImageStore::SdlImageStore(SDL_Renderer* renderer) : renderer(renderer) {
    slots.push_back({}); // image 0: no texture at all, the cheapest to fill
    NewPage();
}

SdlImageStore::~SdlImageStore() {
    for (const Page& page : pages)
        SDL_DestroyTexture(page.texture);
    for (SDL_Texture* texture : ownTextures)
        SDL_DestroyTexture(texture);
}

bool SdlImageStore::NewPage() {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (texture == nullptr) {
        std::cerr << "plinkaroo: cannot make an image page: " << SDL_GetError() << '\n';
        return false;
    }
    // Cleared a band of rows at a time: a whole page of zeros at once would be a passing 4 MB.
    constexpr int kBand = 64;
    const std::vector<uint32_t> clear(static_cast<size_t>(kPageSize) * kBand, 0);
    for (int y = 0; y < kPageSize; y += kBand) {
        const SDL_Rect band{0, y, kPageSize, kBand};
        SDL_UpdateTexture(texture, &band, clear.data(), kPageSize * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    pages.push_back({texture});
    return true;
}

// Shelf packing: pictures fill rows left to right; a row is as tall as its tallest picture.
bool SdlImageStore::Reserve(int width, int height, int& x, int& y) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Page& page = pages.back();
        if (page.shelfX + width > kPageSize) {
            page.shelfY += page.shelfHeight;
            page.shelfX = 0;
            page.shelfHeight = 0;
        }
        if (page.shelfY + height <= kPageSize) {
            x = page.shelfX;
            y = page.shelfY;
            page.shelfX += width;
            page.shelfHeight = std::max(page.shelfHeight, height);
            return true;
        }
        if (!NewPage()) return false;
    }
    return false;
}

SDL_Surface* SdlImageStore::Read(const std::string& path, int width, int height) const {
    SDL_Surface* loaded = nullptr;
    if (EndsWith(path, ".svg")) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            loaded = IMG_LoadSizedSVG_RW(file, width, height);
            SDL_RWclose(file);
        }
    } else {
        loaded = IMG_Load(path.c_str());
    }
    if (loaded == nullptr) return nullptr;
    // A picture already in RGBA (SVGs come so) is not copied: a copy of the ground at the
    // window's size is a few passing megabytes.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

static bool Opaque(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    bool opaque = true;
    for (int row = 0; row < rgba->h && opaque; ++row) {
        const auto* pixel =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
        for (int column = 0; column < rgba->w && opaque; ++column)
            opaque = pixel[column * 4 + 3] == 255;
    }
    SDL_UnlockSurface(rgba);
    return opaque;
}

ImageSlot SdlImageStore::Place(SDL_Surface* rgba) {
    ImageSlot slot = PlaceTexture(rgba);
    slot.opaque = slot.texture != nullptr && Opaque(rgba);
    // A large opaque picture is a ground, drawn at about its own size: sampled without
    // smoothing, which costs a software rasteriser a third less over the whole screen.
    if (slot.opaque && (rgba->w > kLargestPacked || rgba->h > kLargestPacked))
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeNearest);
    return slot;
}

ImageSlot SdlImageStore::PlaceTexture(SDL_Surface* rgba) {
    const int w = rgba->w, h = rgba->h;
    if (w > kLargestPacked || h > kLargestPacked || pages.empty()) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rgba);
        if (texture == nullptr) return {};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ownTextures.push_back(texture);
        return {texture, {0, 0, 1, 1}, w, h, false, true, frame};
    }
    const int paddedW = w + 2 * kPadding, paddedH = h + 2 * kPadding;
    int x = 0, y = 0;
    if (!Reserve(paddedW, paddedH, x, y)) return {};
    padded.resize(static_cast<size_t>(paddedW) * paddedH);
    SDL_LockSurface(rgba);
    for (int row = 0; row < paddedH; ++row) {
        const int from = std::clamp(row - kPadding, 0, h - 1);
        const auto* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                               static_cast<ptrdiff_t>(from) * rgba->pitch);
        for (int column = 0; column < paddedW; ++column)
            padded[static_cast<size_t>(row) * paddedW + column] =
                source[std::clamp(column - kPadding, 0, w - 1)];
    }
    SDL_UnlockSurface(rgba);
    const SDL_Rect area{x, y, paddedW, paddedH};
    SDL_UpdateTexture(pages.back().texture, &area, padded.data(), paddedW * 4);
    constexpr float kScale = 1.0f / kPageSize;
    return {pages.back().texture,
            {static_cast<float>(x + kPadding) * kScale, static_cast<float>(y + kPadding) * kScale,
             static_cast<float>(w) * kScale, static_cast<float>(h) * kScale},
            w,
            h};
}

// Places the picture and frees it; 0 when there is none or it cannot be placed.
Engine::ImageId SdlImageStore::Keep(SDL_Surface* rgba) {
    if (rgba == nullptr) return 0;
    const ImageSlot slot = Place(rgba);
    SDL_FreeSurface(rgba);
    if (slot.texture == nullptr) return 0;
    slots.push_back(slot);
    slots.back().lastUsed = frame;
    return static_cast<Engine::ImageId>(slots.size() - 1);
}

void SdlImageStore::NextFrame() {
    if (++frame % kSweepFrames != 0) return;
    bool letGo = false;
    for (ImageSlot& slot : slots)
        if (slot.own && slot.texture != nullptr && frame - slot.lastUsed > kKeepFrames) {
            ownTextures.erase(std::find(ownTextures.begin(), ownTextures.end(), slot.texture));
            SDL_DestroyTexture(slot.texture);
            slot = {};
            letGo = true;
        }
    if (!letGo) return;
    // The names of what was let go read afresh; ids are not given out again.
    recent.fill({});
    recentMade.fill({});
    std::erase_if(byKey, [this](const auto& entry) {
        return entry.second != 0 && slots[entry.second].texture == nullptr;
    });
}

Engine::ImageId SdlImageStore::Make(std::string_view name, int width, int height,
                                    std::span<const uint8_t> rgba) {
    for (const Recent& made : recentMade)
        if (made.known && made.path == name) return made.id;
    key.assign("made:").append(name);
    if (const auto found = byKey.find(key); found != byKey.end()) {
        recentMade[nextMade] = {std::string(name), 0, 0, found->second, true};
        nextMade = (nextMade + 1) % kRecentMade;
        return found->second;
    }
    Engine::ImageId id = 0;
    if (width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * height * 4) {
        SDL_Surface* wrapped = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
        id = Keep(wrapped ? SDL_ConvertSurfaceFormat(wrapped, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
        SDL_FreeSurface(wrapped);
    }
    byKey.emplace(key, id);
    return id;
}

SdlImageStore::Recent& SdlImageStore::RecentFor(const std::string& path, int width, int height) {
    const auto at = reinterpret_cast<uintptr_t>(path.data());
    const size_t index = ((at >> 4) ^ (at >> 10) ^ static_cast<size_t>(width) * 31 ^ static_cast<size_t>(height) * 17) %
                         kRecent;
    return recent[index];
}

Engine::ImageId SdlImageStore::Load(const std::string& path, int width, int height) {
    Recent& known = RecentFor(path, width, height);
    if (known.known && known.width == width && known.height == height && known.path == path) {
        slots[known.id].lastUsed = frame;
        return known.id;
    }
    const Engine::ImageId id = Find(path, width, height);
    known = {path, width, height, id, true};
    return id;
}

Engine::ImageId SdlImageStore::Find(const std::string& path, int width, int height) {
    key.assign(path).append("@").append(std::to_string(width)).append("x").append(std::to_string(height));
    if (const auto found = byKey.find(key); found != byKey.end()) {
        slots[found->second].lastUsed = frame;
        return found->second;
    }
    const Engine::ImageId id = Keep(Read(path, std::max(width, 0), std::max(height, 0)));
    if (id == 0) {
        const bool reportedBefore = std::any_of(byKey.begin(), byKey.end(), [&](const auto& entry) {
            return entry.second == 0 && entry.first.compare(0, path.size() + 1, path + "@") == 0;
        });
        if (!reportedBefore)
            std::cerr << "plinkaroo: cannot read the image " << path << ": " << SDL_GetError() << '\n';
    }
    byKey.emplace(key, id);
    return id;
}

} // namespace Desktop
