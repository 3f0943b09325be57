/*
 * Writes small bundle files to a temporary folder and checks what loading them gives. A bundle is
 * a JSON file that maps short names to paths, and a lookup goes from the name through the path to
 * what the world's resources have registered there. The tests cover good lookups, files that
 * cannot be used, and names that are refused before loading. The folder is a static setting, so
 * whoever changes it must put it back.
 */
#include "engine/resources/AssetBundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// A minimal asset type, which gives typed lookups something to match or to miss.
struct Sound {
    float length = 0;
};

// A streaming-assets folder of its own, with the registry holding a template and an asset.
struct AssetBundleTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bundles-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer, and
        // the path is read from it only afterwards. A fatal failure here also keeps the test body
        // from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The streaming folder sits one level below the root, which leaves room beside it for a
        // file that must not be reachable.
        std::filesystem::create_directory(root / "StreamingAssets");
        StreamingAssets::SetFolder(root / "StreamingAssets");
        prompt = world.CreateTemplate("Prompt");
        world.resources.RegisterTemplate("Prefabs/UI/Prompt", prompt);
        world.resources.RegisterAsset("Sounds/Click", std::make_shared<Sound>(Sound{0.2f}));
        // Done last, so that tests count only the messages they cause themselves.
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The setting outlives the fixture and would otherwise point later tests at a deleted
        // folder.
        StreamingAssets::SetFolder({});
        std::filesystem::remove_all(root);
    }
    void WriteFile(const std::filesystem::path& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteBundle(const std::string& name, const std::string& text) {
        WriteFile(root / "StreamingAssets" / name, text);
    }

    World world;
    std::filesystem::path root;
    GameObject* prompt = nullptr;
};

TEST_F(AssetBundleTest, ABundleNamesRegisteredTemplatesAndAssets) {
    WriteBundle(
        "Prefabs.assetbundle",
        R"({"assets": {"UI": "Prefabs/UI/Prompt", "Click": "Sounds/Click", "Gone": "Prefabs/Nowhere"}})");
    auto bundle = StreamingAssets::LoadBundle("Prefabs.assetbundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "Prefabs.assetbundle");
    // The names come back sorted, not in file order, and "Gone" is listed although nothing is
    // registered at its path.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Click", "Gone", "UI"}));
    EXPECT_EQ(bundle->LoadTemplate("UI"), prompt);
    ASSERT_TRUE(bundle->LoadAsset<Sound>("Click"));
    EXPECT_FLOAT_EQ(bundle->LoadAsset<Sound>("Click")->length, 0.2f);
    EXPECT_EQ(bundle->LoadAsset<Sound>("UI"), nullptr); // a template, not a sound
    EXPECT_EQ(bundle->LoadTemplate("Gone"), nullptr);
    EXPECT_EQ(bundle->LoadTemplate("Missing"), nullptr);
    // A wrong type, an unregistered path and an unknown name all give null without logging an
    // error; only a bundle that fails to load logs one.
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error), 0);

    bundle->Unload();
    EXPECT_FALSE(bundle->IsLoaded());
    // The same lookup worked before the unload.
    EXPECT_EQ(bundle->LoadTemplate("UI"), nullptr);
}

TEST_F(AssetBundleTest, AMissingOrMalformedBundleLogsOneErrorAndGivesNothing) {
    WriteBundle("NotJson.assetbundle", "{ assets: ");
    WriteBundle("NoAssets.assetbundle", R"({"files": {}})");
    WriteBundle("Array.assetbundle", R"([1, 2])");
    WriteBundle("BadEntry.assetbundle", R"({"assets": {"UI": 7}})");
    WriteBundle("Empty.assetbundle", "");
    // A folder with a bundle's name: the path exists, but there is no file to read.
    std::filesystem::create_directory(root / "StreamingAssets" / "Folder.assetbundle");
    for (const char* name :
         {"Missing.assetbundle", "NotJson.assetbundle", "NoAssets.assetbundle", "Array.assetbundle",
          "BadEntry.assetbundle", "Empty.assetbundle", "Folder.assetbundle"}) {
        Log::ClearCaptured();
        EXPECT_EQ(StreamingAssets::LoadBundle(name), nullptr) << name;
        EXPECT_EQ(Log::CountCaptured(LogLevel::Error), 1) << name;
        // Together with the count above, this means that the single error is the one naming the
        // bundle.
        EXPECT_EQ(Log::CountCaptured(LogLevel::Error, name), 1) << name;
    }
}

TEST_F(AssetBundleTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // A bundle just outside the folder, which an unchecked name would reach.
    WriteFile(root / "Outside.assetbundle", R"({"assets": {}})");
    const std::string absolute = (root / "Outside.assetbundle").string();
    // Names are judged by their spelling, not by where they lead: "./Outside.assetbundle" and
    // "a//b" stay inside the folder but are refused like the others.
    for (const std::string& name : {std::string("../Outside.assetbundle"), absolute, std::string("sub/../x"),
                                    std::string("./Outside.assetbundle"), std::string("a//b"),
                                    std::string("..\\Outside.assetbundle"), std::string("")}) {
        Log::ClearCaptured();
        EXPECT_FALSE(StreamingAssets::IsSafeName(name)) << name;
        EXPECT_EQ(StreamingAssets::LoadBundle(name), nullptr) << name;
        // Looking for "refused" tells this error from the one for a missing file, which some of
        // these names would also cause.
        EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "refused"), 1) << name;
    }
    // A plain subfolder in the name is still allowed.
    std::filesystem::create_directory(root / "StreamingAssets" / "ui");
    WriteBundle("ui/Panels.assetbundle", R"({"assets": {}})");
    EXPECT_TRUE(StreamingAssets::LoadBundle("ui/Panels.assetbundle"));
}

// Runs without the fixture, so the first check relies on every earlier test having reset the
// folder.
TEST(StreamingAssetsTest, TheFolderDefaultsUntilAHostSetsIt) {
    EXPECT_EQ(StreamingAssets::Folder(), "assets/StreamingAssets");
    StreamingAssets::SetFolder("/opt/game/StreamingAssets");
    EXPECT_EQ(StreamingAssets::Folder(), "/opt/game/StreamingAssets");
    StreamingAssets::SetFolder({});
    EXPECT_EQ(StreamingAssets::Folder(), "assets/StreamingAssets");
}

} // namespace
} // namespace Engine
