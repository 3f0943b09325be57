/*
 * Builds the frog, the cannon's model and the human as object trees from engine meshes and picture
 * materials. Each builder creates its objects through Part, gives the drawn ones a mesh and a
 * material, attaches an Animator with a loaded state machine, and adds the manager component last.
 * BuildFrog and BuildHuman make new root objects, while BuildFrogCanon hangs its model under an
 * object the caller already has.
 */
#include "scene/CharacterTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "fx/FrogAnimatorManger.h"
#include "fx/FrogCannonAnimatorManger.h"
#include "fx/HumanAnimatorManger.h"
#include "scene/AnimationTemplates.h"
#include "scene/Textures.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// A null parent gives an object at the top of the scene; otherwise the new object hangs under the
// parent and follows its transform.
GameObject* Part(Engine::World& world, std::string_view name, GameObject* parent) {
    return world.CreateGameObject(std::string(name), parent ? parent->transform : nullptr);
}

// The frog's body: skin, belly, mouth, pupils and the eyes, which start faded out. Each part is
// a layer of one picture over the same square, drawn in this order.
std::vector<std::shared_ptr<Engine::Material>> FrogMaterials(Engine::World& world) {
    // The eyes get their opacity and queue set here, before the list is built, because they alone
    // have to fade. At opacity 0 the layers beneath show through until the "Die" clip raises it.
    auto eyes = Textures::PictureMaterial(world, "FrogEyes", "Characters/Frog/Eyes");
    eyes->SetFloat(FrogAnimatorManger::kOpacity, 0);
    eyes->renderQueue = Engine::Material::kTransparentQueue;
    return {Textures::PictureMaterial(world, "FrogSkin", "Characters/Frog/Body"),
            Textures::PictureMaterial(world, "FrogBelly", "Characters/Frog/Belly"),
            Textures::PictureMaterial(world, "FrogMouth", "Characters/Frog/Mouth"),
            Textures::PictureMaterial(world, "FrogPupils", "Characters/Frog/Pupils"), std::move(eyes)};
}

} // namespace

GameObject* BuildFrog(Engine::World& world) {
    GameObject* root = Part(world, CharacterTemplates::kFrogName, nullptr);

    // This child carries the Animator and, by the layout in the header, the same name as the root,
    // so a search by name alone can't tell the two apart.
    GameObject* frog = Part(world, FrogAnimatorManger::kFrogName, root);
    frog->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kFrog));
    GameObject* body = Part(world, CharacterTemplates::kBodyName, frog);
    body->transform->SetLocalScale({0.9f, 0.6f, 0.9f});
    body->AddComponent<Engine::SkinnedMeshRenderer>("Sphere")->SetSharedMaterials(FrogMaterials(world));

    // The tongue hangs from the root, not from the frog, so the body's scale and motion don't
    // distort it and it can be shown or hidden on its own.
    GameObject* tongue = Part(world, FrogAnimatorManger::kTongueName, root);
    tongue->transform->SetLocalPosition({0, 0.1f, -0.5f});
    tongue->transform->SetLocalScale({0.1f, 0.03f, 0.4f});
    tongue->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kFrogTongue));
    tongue->AddComponent<Engine::MeshRenderer>("Cube")->SetSharedMaterial(
        Textures::PictureMaterial(world, "FrogTongue", Textures::kFrogTongue));

    // Nothing shows before the end of a level.
    frog->SetActive(false);
    // Only the two children are switched off. The root stays active, so the manager added to it
    // can still wake and show them later.
    tongue->SetActive(false);
    // Added last: it takes its parts when it wakes.
    root->AddComponent<FrogAnimatorManger>();
    return root;
}

// Returns the model, not the cannon. The scale is set on the model alone, so the cannon's own
// transform stays as the game placed it.
GameObject* BuildFrogCanon(Engine::World& world, GameObject& canon) {
    GameObject* model = Part(world, CharacterTemplates::kFrogCanonName, &canon);
    model->transform->SetLocalScale({0.8f, 0.5f, 0.8f});
    model->AddComponent<Engine::MeshRenderer>("Sphere")->SetSharedMaterial(
        Textures::PictureMaterial(world, "FrogCanon", Textures::kFrogCanon));
    model->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kFrogCanon))->cullingMode =
        Engine::AnimatorCullingMode::CullUpdateTransforms; // the model alone sways and recoils
    model->AddComponent<FrogCannonAnimatorManger>();
    return model;
}

GameObject* BuildHuman(Engine::World& world) {
    GameObject* root = Part(world, CharacterTemplates::kHumanName, nullptr);
    root->transform->SetPosition(CharacterTemplates::kHumanPosition);
    GameObject* body = Part(world, CharacterTemplates::kBodyName, root);
    // Scaling the body rather than the root keeps the root at unit scale, so its placement is
    // independent of the figure's proportions.
    body->transform->SetLocalScale({0.5f, 1.0f, 0.5f});
    body->AddComponent<Engine::MeshRenderer>("Cylinder")
        ->SetSharedMaterial(Textures::PictureMaterial(world, "Human", Textures::kHuman));
    root->AddComponent<Engine::Animator>(AnimationTemplates::Load(AnimationTemplates::kHuman))->cullingMode =
        Engine::AnimatorCullingMode::CullUpdateTransforms; // it moves only the body's model
    root->AddComponent<HumanAnimatorManger>();
    return root;
}
