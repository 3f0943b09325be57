#pragma once
// The notice template that toasts and prompt tiles are cloned from:
//
//   Prompt        RectTransform 640 x 96, CanvasGroup, Prompt (rises 6, fades over 1.5 s)
//     Bg          RectTransform stretched over Prompt, Image (dark, translucent); the part that rises
//       label1    RectTransform, Text (white, 36, centred); the toast's text
//       Icon      RectTransform 64 x 64, Image; hidden
//       label2    RectTransform, Text (white, 36, centred); hidden
namespace Engine {
class GameObject;
class World;
} // namespace Engine

// Builds the template, registers it under "Prefabs/UI/Prompt" and returns it.
Engine::GameObject* BuildPromptTemplate(Engine::World& world);
