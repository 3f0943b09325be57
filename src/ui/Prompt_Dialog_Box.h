#pragma once
// Prompt tiles: requests arrive as "ShowPromptDialogBox" messages, wait in a queue and become
// tiles one every 0.2 seconds. A tile shows a text, or a text, an icon and a second text side
// by side; newer tiles push the older ones up. Each tile lives one second of real time: fully
// shown until 0.2 s, then fading while it sinks to its end height, then back to the pool.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/MessageCenter.h"

struct s_prompt_dialog_box_tile {
    // Seconds of real time left.
    float time = 1;
    // The height unit of the stack and the height the tile leaves towards.
    float EndPos = 0;
    Engine::Handle<Engine::GameObject> obj;
    Engine::Handle<Engine::GameObject> label1;
    Engine::Handle<Engine::GameObject> icon;
    Engine::Handle<Engine::GameObject> label2;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    // Fading out.
    bool tdestory = false;
};

class Prompt_Dialog_Box : public Engine::Behaviour<Prompt_Dialog_Box>, public Frame::IMessage {
public:
    // On screen, oldest first.
    std::vector<s_prompt_dialog_box_tile> m_tiles;
    // Waiting requests, oldest first.
    std::vector<Frame::MessagePtr> m_messages;

    void Start() override;
    void OnDestroy() override;
    // Makes a tile at once and then every 0.2 seconds while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Ages the tiles and hands expired ones back.
    void Update() override;
    // Queues "ShowPromptDialogBox" requests.
    void message(const Frame::MessagePtr& message) override;

    // Turns the oldest request into a tile.
    void add_tile();
    // Sends every tile that is not leaving towards its place in the stack.
    void update_ui();

private:
    // Hands the tile's object back the way a toast expects to find it.
    static void HandBack(s_prompt_dialog_box_tile& tile);

    // Its own node, parent of the tiles; set when it starts.
    Engine::Transform* m_Parent = nullptr;
    // The label measured last.
    Engine::Handle<Engine::Text> TG;
    // True while enabled.
    bool Disable = false;
};
