#include "scene/Textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chain/NodeManager.h"
#include "core/Constant.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "frame/AssetsFolder.h"
#include "frame/SoundManager.h"
#include "scene/PlayScene.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"

namespace {

using TexturePtr = std::shared_ptr<Engine::Texture>;

class TexturesTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = PlayScene::Build(world);
        Step();
    }

    // Every texture the built scene holds or can hand out: registered pictures, the textures of
    // every registered material, of every renderer and UI image in the scene and in the
    // templates, and the canvas's picture arrays; by name.
    std::map<std::string, TexturePtr> ReachableTextures() {
        std::map<std::string, TexturePtr> found;
        auto add = [&found](const TexturePtr& texture) {
            if (texture) found.emplace(texture->name, texture);
        };
        auto addMaterial = [&add](const std::shared_ptr<Engine::Material>& material) {
            if (!material) return;
            for (const auto& [property, slot] : material->Textures())
                add(slot.texture);
        };
        for (const TexturePtr& texture : world.resources.LoadAll<Engine::Texture>())
            add(texture);
        for (const auto& material : world.resources.LoadAll<Engine::Material>())
            addMaterial(material);

        std::vector<Engine::Renderer*> renderers = world.FindObjectsOfType<Engine::Renderer>(true);
        std::vector<Engine::Image*> images = world.FindObjectsOfType<Engine::Image>(true);
        for (Engine::GameObject* root : world.resources.LoadAllTemplates()) {
            for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>(true))
                renderers.push_back(renderer);
            for (Engine::Image* image : root->GetComponentsInChildren<Engine::Image>(true))
                images.push_back(image);
        }
        for (Engine::Renderer* renderer : renderers) {
            for (const auto& material : renderer->SharedMaterials())
                addMaterial(material);
            if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(renderer)) add(sprite->sprite);
        }
        for (Engine::Image* image : images)
            add(image->sprite);
        for (const TexturePtr& texture : scene.canvas->sprites)
            add(texture);
        for (const TexturePtr& texture : scene.canvas->sliderSprites)
            add(texture);
        return found;
    }

    PlayScene::Objects scene;
};

struct Decoded {
    int width = 0;
    int height = 0;
    double visibleShare = 0; // of the pixels not fully transparent
    size_t colours = 0;      // distinct colours among the visible pixels
    std::string error;
};

// Reads a picture file the way the desktop game does, at its own size.
Decoded Decode(const std::string& path) {
    Decoded decoded;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        decoded.error = IMG_GetError();
        return decoded;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        decoded.error = SDL_GetError();
        return decoded;
    }
    decoded.width = pixels->w;
    decoded.height = pixels->h;
    std::set<uint32_t> colours;
    long visible = 0;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            const uint8_t* p = row + 4 * x;
            if (p[3] == 0) continue;
            ++visible;
            colours.insert(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        }
    }
    SDL_FreeSurface(pixels);
    decoded.visibleShare =
        decoded.width * decoded.height > 0 ? double(visible) / (double(decoded.width) * decoded.height) : 0;
    decoded.colours = colours.size();
    return decoded;
}

// Every texture the game can ask for names its own file, which exists and decodes to a picture
// of the texture's size that shows something.
TEST_F(TexturesTest, EveryTextureTheGameHoldsIsAPictureFileThatLoads) {
    const std::map<std::string, TexturePtr> textures = ReachableTextures();
    // The digits, the praise words, the switch, the props and the shadow are among them.
    for (const char* name : {"Digits/0", "Digits/9", "Digits/K", "UI/Promote/Wow", "UI/Switch/Off",
                             "UI/Setting", "UI/Close", "Props/Bomb", "BG/Door", "Floors/Meadow"})
        EXPECT_TRUE(textures.contains(name)) << name;
    const std::string shadow = std::string(Constant::path.Path_Shadow) + "Ball";
    EXPECT_NE(world.resources.Load<Engine::Texture>(shadow), nullptr);
    EXPECT_EQ(textures.size(), Textures::All().size());

    for (const auto& [name, texture] : textures) {
        SCOPED_TRACE(name);
        EXPECT_EQ(world.resources.Load<Engine::Texture>(name), texture);
        const std::filesystem::path file = texture->path;
        EXPECT_TRUE(file.is_absolute());
        EXPECT_TRUE(std::filesystem::equivalent(file.parent_path(), Textures::FileOf(name).parent_path()));
        ASSERT_TRUE(std::filesystem::is_regular_file(file));

        const Decoded decoded = Decode(texture->path);
        ASSERT_TRUE(decoded.error.empty()) << decoded.error;
        EXPECT_EQ(decoded.width, texture->width);
        EXPECT_EQ(decoded.height, texture->height);
        EXPECT_GT(decoded.visibleShare, 0.005);
        EXPECT_GT(decoded.colours, 2u);
    }
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error), 0);
}

// A picture file nobody can ask for is a picture forgotten in the list.
TEST_F(TexturesTest, EveryPictureFileIsListed) {
    std::set<std::string> listed;
    for (const Textures::Picture& picture : Textures::All())
        listed.emplace(picture.name);
    const std::filesystem::path folder = Frame::AssetsFolder() / "Textures";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::path name = entry.path().lexically_relative(folder);
        EXPECT_EQ(name.extension(), ".svg") << name;
        EXPECT_TRUE(listed.contains(name.replace_extension().generic_string())) << entry.path();
    }
}

TEST_F(TexturesTest, AnUnknownNameIsLoggedAndGivesNothing) {
    EXPECT_EQ(Textures::Get(world, "Digits/X"), nullptr);
    EXPECT_EQ(Engine::Log::CountCaptured(Engine::LogLevel::Error, "Digits/X"), 1);
    EXPECT_NE(Textures::Get(world, "Digits/7"), nullptr);
}

// At the end of a combo the picture shows the word the voice says. Past 6 the voice says
// "Amazing" while the last picture stays: there are five pictures for six voices.
TEST_F(TexturesTest, ThePraisePictureSaysTheWordTheVoiceSays) {
    // The clips' names, some misspelt, and the words they speak.
    const std::map<std::string, std::string> spoken = {{"Wow", "Wow"},
                                                       {"Good", "Good"},
                                                       {"Great", "Great"},
                                                       {"Exellent", "Excellent"},
                                                       {"Unbeliveable", "Unbelievable"},
                                                       {"Amazing", "Amazing"}};
    Frame::SoundManager* sounds = Frame::SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    for (int combo = 2; combo <= 7; ++combo) {
        SCOPED_TRACE(combo);
        sounds->playOnceRequests.clear();
        Nodes::NodeManager::comboNum = combo;
        Nodes::NodeManager::PlaySoundAndFX();
        ASSERT_FALSE(sounds->playOnceRequests.empty());
        const std::string voice = spoken.at(sounds->playOnceRequests.back().name);
        ASSERT_NE(scene.canvas->promoteImage->sprite, nullptr);
        EXPECT_EQ(scene.canvas->promoteImage->sprite->name,
                  "UI/Promote/" + (combo <= 6 ? voice : std::string("Unbelievable")));
    }
}

} // namespace

// Flat pictures draw in the engine's order, so each must come after what it lies on: the
// ground, then the gutter and its door, then the balls' shadows, then the balls.
TEST_F(TexturesTest, EachLayerDrawsOverWhatItLiesOn) {
    Step(120);
    const std::vector<Engine::Renderer*> order = Engine::RenderersInDrawOrder(world, *scene.mainCamera);
    auto first = [&order](auto matches) {
        auto it = std::find_if(order.begin(), order.end(), matches);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    auto last = [&order](auto matches) {
        auto it = std::find_if(order.rbegin(), order.rend(), matches);
        return it == order.rend() ? -1 : static_cast<int>(order.rend() - it - 1);
    };
    auto named = [](std::string_view name) {
        return [name](const Engine::Renderer* renderer) { return renderer->gameObject->name == name; };
    };
    const int ground = last(named("Plane"));
    const int gutter = last(named("Track"));
    const int door = last(named("Door"));
    const int firstShadow = first(named("Shadow"));
    const int lastShadow = last(named("Shadow"));
    const int firstBall = first(named("Body"));
    ASSERT_GE(ground, 0);
    ASSERT_GE(firstShadow, 0);
    ASSERT_GE(firstBall, 0);
    EXPECT_LT(ground, first(named("Track")));
    EXPECT_LT(gutter, door);
    EXPECT_LT(door, firstShadow);
    EXPECT_LT(lastShadow, firstBall);
}
