// Screenshots of the game as a player sees it, drawn headless: the start panel, a level in play
// with a prop ball and an effect, the win panel, the lose panel, the settings panel, and a
// chain showing values of every length.
//
//   plinkaroo-shots OUTDIR      writes start.png, play.png, win.png, lose.png, settings.png,
//                               values.png
#include <array>
#include <filesystem>
#include <iostream>
#include <string>

#include "chain/NodeManager.h"
#include "chain/NumberNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/RectTransform.h"
#include "support/PlayHarness.h"
#include "ui/CanvasManager.h"

namespace {

using DrawTesting::HarnessOptions;
using DrawTesting::OffscreenTarget;
using DrawTesting::PlayHarness;

// The target has the harness's default screen size, 540 by 960, so the scene fills the picture
// exactly. The path is printed only once the file is written, and a false result ends up in main's
// exit code.
bool Save(const PlayHarness& game, const std::filesystem::path& file) {
    OffscreenTarget target(540, 960);
    game.Draw(target);
    const bool saved = target.SavePng(file.string());
    if (saved) std::cout << file.string() << '\n';
    return saved;
}

// Balls that are null or no longer alive are passed over, so a prop ball that has already gone
// does not count.
bool PropInChain() {
    for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes())
        if (node != nullptr && node->alive && Nodes::NumberNode::IsPropBall(node->value)) return true;
    return false;
}

// Adds up the particles of every system found in the world, so several small effects together can
// pass a threshold that none reaches alone.
int LiveParticles(PlayHarness& game) {
    int count = 0;
    for (const Engine::ParticleSystem* system : game.World().FindObjectsOfType<Engine::ParticleSystem>())
        count += system->ParticleCount();
    return count;
}

// The handle is tested first, so a panel that is not there reads as closed and is not
// dereferenced.
bool PanelOpen(const Engine::Handle<Engine::GameObject>& panel) {
    return panel && panel->ActiveSelf();
}

} // namespace

// Each picture is made in a block of its own, so one harness is destroyed before the next is built
// and the games' static state does not overlap. A failed save clears ok but the later pictures are
// still made; the exit code is then 1.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "shots";
    std::filesystem::create_directories(out);
    bool ok = true;
    {
        PlayHarness game(HarnessOptions{.level = 1});
        game.TickSeconds(0.5f);
        ok &= Save(game, out / "start.png");
    }
    {
        PlayHarness game(HarnessOptions{.level = 16, .seed = 1});
        game.Start();
        // The wait also stops when the level ends, so a true result does not yet mean that a prop
        // ball and more than 60 particles are there. That is why LevelOver is asked again below.
        const bool found = game.PlayUntil(
            240, [&] { return game.LevelOver() || (PropInChain() && LiveParticles(game) > 60); });
        if (!found || game.LevelOver())
            std::cerr << "no prop with an effect came up; the picture shows the play as it is\n";
        ok &= Save(game, out / "play.png");
    }
    {
        PlayHarness game(HarnessOptions{.level = 1});
        game.Start();
        // Waits for the panel and not for the end of the level: once the level is over the bot
        // stops shooting, but frames go on running until the panel opens.
        game.PlayUntil(400, [&] { return PanelOpen(game.Scene().canvas->winPanel); });
        // Another 36 frames at 60 a second, so that the panel is drawn some way after it has
        // opened.
        game.TickSeconds(0.6f);
        ok &= Save(game, out / "win.png");
    }
    {
        PlayHarness game(HarnessOptions{.level = 20, .bot = "random"});
        game.Start();
        game.PlayUntil(600, [&] { return PanelOpen(game.Scene().canvas->losePanel); });
        game.TickSeconds(0.6f);
        ok &= Save(game, out / "lose.png");
    }
    {
        PlayHarness game(HarnessOptions{.level = 2});
        game.Start();
        game.PlayWithBot(4);
        const auto* button = game.Scene().canvas->settingButton.Get();
        if (button)
            game.TapScreen(button->gameObject->GetComponent<Engine::RectTransform>()->ScreenRect().Center());
        game.TickSeconds(0.5f);
        ok &= Save(game, out / "settings.png");
    }
    {
        PlayHarness game(HarnessOptions{.level = 12, .seed = 2});
        game.Start();
        game.TickSeconds(6); // the opening run of balls rolls in along the screen's edge
        constexpr std::array kValues = {2, 16, 128, 1024, 4096, 16384, 8, 64, 512, 2048, 8192, 65536};
        size_t next = 0;
        // The index moves on only for live balls, so neighbours in the chain get successive
        // values; a thirteenth live ball starts again at 2.
        for (Nodes::NumberNode* node : Nodes::NodeManager::GetNodes())
            if (node != nullptr && node->alive) node->NodeSetValue(kValues[next++ % kValues.size()]);
        game.Tick();
        ok &= Save(game, out / "values.png");
    }
    return ok ? 0 : 1;
}
