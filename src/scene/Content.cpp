/*
 * Runs every content builder once against the same world, textures first and fonts last. Nothing
 * here records that it has run, so calling it only once is up to the caller.
 */
#include "scene/Content.h"

#include "engine/core/World.h"
#include "frame/Font.h"
#include "scene/BallMaterials.h"
#include "scene/BallTemplate.h"
#include "scene/FxTemplates.h"
#include "scene/LevelTemplates.h"
#include "scene/LightningTemplate.h"
#include "scene/PromptTemplate.h"
#include "scene/Textures.h"

void RegisterContent(Engine::World& world) {
    Textures::Register(world);
    BuildBallTemplate(world);
    RegisterLevelTemplates(world);
    RegisterFxTemplates(world);
    BuildLightningTemplate(world);
    BuildPromptTemplate(world);
    RegisterBallMaterials(world);
    Frame::RegisterFonts(world.resources);
}
