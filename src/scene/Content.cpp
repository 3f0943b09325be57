#include "scene/Content.h"

#include "scene/BallMaterials.h"
#include "scene/BallTemplate.h"
#include "scene/FxTemplates.h"
#include "scene/LevelTemplates.h"
#include "scene/LightningTemplate.h"
#include "scene/PromptTemplate.h"

void RegisterContent(Engine::World& world) {
    BuildBallTemplate(world);
    RegisterLevelTemplates(world);
    RegisterFxTemplates(world);
    BuildLightningTemplate(world);
    BuildPromptTemplate(world);
    RegisterBallMaterials(world);
}
