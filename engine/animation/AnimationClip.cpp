#include "engine/animation/AnimationClip.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

using P = AnimatedProperty;

constexpr std::array<std::pair<AnimatedProperty, std::string_view>, 19> kNames{{
    {P::LocalPositionX, "localPosition.x"},
    {P::LocalPositionY, "localPosition.y"},
    {P::LocalPositionZ, "localPosition.z"},
    {P::LocalRotationX, "localRotation.x"},
    {P::LocalRotationY, "localRotation.y"},
    {P::LocalRotationZ, "localRotation.z"},
    {P::LocalScaleX, "localScale.x"},
    {P::LocalScaleY, "localScale.y"},
    {P::LocalScaleZ, "localScale.z"},
    {P::GroupAlpha, "alpha"},
    {P::ColorR, "color.r"},
    {P::ColorG, "color.g"},
    {P::ColorB, "color.b"},
    {P::ColorA, "color.a"},
    {P::MaterialR, "material.r"},
    {P::MaterialG, "material.g"},
    {P::MaterialB, "material.b"},
    {P::MaterialA, "material.a"},
    {P::Active, "active"},
}};

// Offsets within a run of three or four properties of one kind.
int Offset(AnimatedProperty property, AnimatedProperty first) {
    return static_cast<int>(property) - static_cast<int>(first);
}

bool Within(AnimatedProperty property, AnimatedProperty first, AnimatedProperty last) {
    return property >= first && property <= last;
}

float& Channel(Vector3& vector, int index) {
    return index == 0 ? vector.x : index == 1 ? vector.y : vector.z;
}

// Bit for bit, so that writing a value back that is already there can be left out (a write
// would only forget the world poses worked out from the same local values).
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Names are short: compared here, without a call into the library.
bool SameName(const std::string& name, std::string_view wanted) {
    if (name.size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (name[i] != wanted[i]) return false;
    return true;
}

float& Channel(Color& color, int index) {
    return index == 0 ? color.r : index == 1 ? color.g : index == 2 ? color.b : color.a;
}

// One object's animated values: read once, changed by each curve, written once.
class Writer {
public:
    explicit Writer(GameObject& object, KeptRotation* keptRotation = nullptr)
        : object(object), keptRotation(keptRotation) {}

    void Set(AnimatedProperty property, float value, size_t materialSlot) {
        if (Within(property, P::LocalPositionX, P::LocalPositionZ)) {
            Take(position, [&] { return object.transform->LocalPosition(); });
            Channel(*position, Offset(property, P::LocalPositionX)) = value;
        } else if (Within(property, P::LocalRotationX, P::LocalRotationZ)) {
            Take(rotation, [&] { return object.transform->LocalEulerAngles(); });
            Channel(*rotation, Offset(property, P::LocalRotationX)) = value;
        } else if (Within(property, P::LocalScaleX, P::LocalScaleZ)) {
            Take(scale, [&] { return object.transform->LocalScale(); });
            Channel(*scale, Offset(property, P::LocalScaleX)) = value;
        } else if (property == P::GroupAlpha) {
            if (auto* group = object.GetComponent<CanvasGroup>()) group->alpha = value;
        } else if (Within(property, P::ColorR, P::ColorA)) {
            if (auto* graphic = object.GetComponent<Graphic>())
                Channel(graphic->color, Offset(property, P::ColorR)) = value;
        } else if (Within(property, P::MaterialR, P::MaterialA)) {
            if (Material* material = OwnMaterial(materialSlot)) {
                Color color = material->GetColor();
                Channel(color, Offset(property, P::MaterialR)) = value;
                material->SetColor(color);
            }
        } else if (property == P::Active) {
            active = value >= 0.5f;
        }
    }

    // Writes what changed; the active flag last, as it may switch the animator itself off.
    void Finish() {
        Transform& place = *object.transform;
        if (position && !SameBits(*position, place.LocalPosition())) place.SetLocalPosition(*position);
        if (rotation) WriteRotation(place);
        if (scale && !SameBits(*scale, place.LocalScale())) place.SetLocalScale(*scale);
        if (active && object.ActiveSelf() != *active) object.SetActive(*active);
    }

private:
    // Euler angles equal to the last ones written, onto the rotation they gave then, would
    // give that rotation again: nothing to write (whichever object it is).
    void WriteRotation(Transform& place) {
        KeptRotation* kept = keptRotation;
        if (kept && kept->known && SameBits(kept->degrees, *rotation) && SameBits(kept->written, place.LocalRotation()))
            return;
        place.SetLocalEulerAngles(*rotation);
        if (kept) *kept = {true, *rotation, place.LocalRotation()};
    }

    template <class Read> static void Take(std::optional<Vector3>& slot, Read read) {
        if (!slot) slot = read();
    }

    // The renderer's own copy of the slot's material (made the first time), or null.
    Material* OwnMaterial(size_t slot) {
        auto* renderer = object.GetComponent<Renderer>();
        if (renderer == nullptr || slot >= renderer->SharedMaterials().size()) return nullptr;
        return (slot == 0 ? renderer->GetMaterial() : renderer->GetMaterials()[slot]).get();
    }

    GameObject& object;
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;
    std::optional<Vector3> scale;
    std::optional<bool> active;
    KeptRotation* keptRotation;
};

} // namespace

std::string_view PropertyName(AnimatedProperty property) {
    for (const auto& [known, name] : kNames)
        if (known == property) return name;
    return {};
}

std::optional<AnimatedProperty> PropertyNamed(std::string_view name) {
    for (const auto& [property, known] : kNames)
        if (known == name) return property;
    return std::nullopt;
}

std::optional<NamedProperty> ParseProperty(std::string_view name) {
    constexpr std::string_view kSlotted = "material[";
    if (name.substr(0, kSlotted.size()) != kSlotted) {
        const std::optional<AnimatedProperty> property = PropertyNamed(name);
        if (!property) return std::nullopt;
        return NamedProperty{*property, 0};
    }
    // "material[<digits>].<channel>"
    const size_t close = name.find(']', kSlotted.size());
    if (close == std::string_view::npos || close == kSlotted.size() || close - kSlotted.size() > 3)
        return std::nullopt;
    size_t slot = 0;
    for (char digit : name.substr(kSlotted.size(), close - kSlotted.size())) {
        if (digit < '0' || digit > '9') return std::nullopt;
        slot = slot * 10 + static_cast<size_t>(digit - '0');
    }
    const std::optional<AnimatedProperty> property =
        PropertyNamed(std::string("material") + std::string(name.substr(close + 1)));
    if (!property || !Within(*property, P::MaterialR, P::MaterialA)) return std::nullopt;
    return NamedProperty{*property, slot};
}

AnimationClip::AnimationClip(std::string name, float length, std::vector<AnimationBinding> bindings)
    : name(std::move(name)), length(length), bindings(std::move(bindings)) {
    for (size_t i = 0; i < this->bindings.size(); ++i) {
        const std::string& path = this->bindings[i].path;
        Target* target = nullptr;
        for (Target& known : targets)
            if (known.path == path) target = &known;
        if (target == nullptr) {
            target = &targets.emplace_back();
            target->path = path;
        }
        target->bindings.push_back(i);
    }
    for (Target& target : targets) {
        target.transformOnly = true;
        bool axes[9] = {};
        for (size_t index : target.bindings) {
            const AnimatedProperty property = this->bindings[index].property;
            if (!Within(property, P::LocalPositionX, P::LocalScaleZ)) {
                target.transformOnly = false;
                break;
            }
            const int slot = Offset(property, P::LocalPositionX);
            target.slots.push_back(static_cast<uint8_t>(slot));
            axes[slot] = true;
        }
        for (int v = 0; v < 3; ++v) {
            target.moves[v] = axes[3 * v] || axes[3 * v + 1] || axes[3 * v + 2];
            target.whole[v] = axes[3 * v] && axes[3 * v + 1] && axes[3 * v + 2];
        }
        for (size_t k = 0; k < target.bindings.size(); ++k)
            target.sameTimes.push_back(
                k > 0 && this->bindings[target.bindings[k]].curve.SameTimes(this->bindings[target.bindings[k - 1]].curve));
        if (target.path.empty()) continue; // the object itself
        uint32_t start = 0;
        for (;;) {
            const size_t slash = target.path.find('/', start);
            const size_t end = slash == std::string::npos ? target.path.size() : slash;
            target.names.emplace_back(start, static_cast<uint32_t>(end - start));
            if (slash == std::string::npos) break;
            start = static_cast<uint32_t>(slash + 1);
        }
    }
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const Target& target : targets) {
        GameObject* object = &root;
        if (!target.path.empty()) {
            Transform* found = root.transform->Find(target.path);
            if (found == nullptr) continue;
            object = found->gameObject;
        }
        Writer writer(*object);
        for (size_t index : target.bindings)
            writer.Set(bindings[index].property, bindings[index].curve.Evaluate(time),
                       bindings[index].materialSlot);
        writer.Finish();
    }
}

void AnimationClip::Sample(GameObject& root, float time, ClipPlayback& kept) const {
    if (kept.clip != this || kept.root != &root) {
        kept = ClipPlayback{};
        kept.clip = this;
        kept.root = &root;
        kept.targets.Assign(targets.size());
        kept.segments.Assign(bindings.size(), 0);
    }
    for (size_t t = 0; t < targets.size(); ++t) {
        const Target& target = targets[t];
        // Checked before every target: writing one may switch objects on or off below.
        if (kept.treeStamp != root.TreeStamp()) {
            for (size_t i = 0; i < kept.targets.Size(); ++i)
                kept.targets[i].object = nullptr;
            kept.treeStamp = root.TreeStamp();
        }
        ClipPlayback::Found& found = kept.targets[t];
        GameObject* object = target.path.empty() ? &root : Resolve(root, target, found);
        if (object == nullptr) continue;
        if (target.transformOnly) {
            SampleTransform(target, *object, time, kept, found.rotation);
            continue;
        }
        Writer writer(*object, &found.rotation);
        // Curves keyed at the same times (as the axes of one property often are) find where
        // the time falls once.
        AnimationCurve::Position at;
        for (size_t k = 0; k < target.bindings.size(); ++k) {
            const AnimationBinding& binding = bindings[target.bindings[k]];
            if (binding.curve.Keys().empty()) {
                writer.Set(binding.property, 0, binding.materialSlot);
                continue;
            }
            if (!target.sameTimes[k]) at = binding.curve.Locate(time, kept.segments[target.bindings[k]]);
            writer.Set(binding.property, binding.curve.At(at), binding.materialSlot);
        }
        writer.Finish();
    }
}

void AnimationClip::SampleTransform(const Target& target, GameObject& object, float time, ClipPlayback& kept,
                                    KeptRotation& keptRotation) const {
    // What Writer does, value for value: each vector a curve names is read (unless curves name
    // all its axes), changed by the curves in file order, and written back when it changed.
    // The nine values stay in locals (a switch, not an index) and are compared float by float,
    // so that nothing is stored in parts and read back whole.
    Transform& place = *object.transform;
    Vector3 position;
    Vector3 degrees;
    Vector3 scale;
    if (target.moves[0] && !target.whole[0]) position = place.LocalPosition();
    if (target.moves[1] && !target.whole[1]) degrees = place.LocalEulerAngles();
    if (target.moves[2] && !target.whole[2]) scale = place.LocalScale();
    AnimationCurve::Position at;
    // Smooth keys at one position ease by the same factor: worked out once for it.
    float ease = 0;
    bool eased = false;
    for (size_t k = 0; k < target.bindings.size(); ++k) {
        const size_t index = target.bindings[k];
        const AnimationCurve& curve = bindings[index].curve;
        float value = 0;
        if (!curve.Keys().empty()) {
            if (!target.sameTimes[k]) {
                at = curve.Locate(time, kept.segments[index]);
                eased = false;
            }
            const Keyframe* keys = curve.Keys().data();
            if (at.side == 0 && keys[at.next - 1].shape == KeyShape::Smooth) {
                if (!eased) {
                    ease = AnimationCurve::SmoothStep(at.u);
                    eased = true;
                }
                const Keyframe& a = keys[at.next - 1];
                value = a.value + (keys[at.next].value - a.value) * ease;
            } else {
                value = curve.At(at);
            }
        }
        switch (target.slots[k]) {
        case 0: position.x = value; break;
        case 1: position.y = value; break;
        case 2: position.z = value; break;
        case 3: degrees.x = value; break;
        case 4: degrees.y = value; break;
        case 5: degrees.z = value; break;
        case 6: scale.x = value; break;
        case 7: scale.y = value; break;
        default: scale.z = value; break;
        }
    }
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    const auto same = [&](Vector3 a, Vector3 b) {
        return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
    };
    if (target.moves[0] && !same(position, place.LocalPosition())) place.SetLocalPosition(position);
    if (target.moves[1]) {
        const Quaternion now = place.LocalRotation();
        const Quaternion& written = keptRotation.written;
        const bool unchanged = keptRotation.known && same(degrees, keptRotation.degrees) &&
                               bits(written.x) == bits(now.x) && bits(written.y) == bits(now.y) &&
                               bits(written.z) == bits(now.z) && bits(written.w) == bits(now.w);
        if (!unchanged) {
            place.SetLocalEulerAngles(degrees);
            keptRotation = {true, degrees, place.LocalRotation()};
        }
    }
    if (target.moves[2] && !same(scale, place.LocalScale())) place.SetLocalScale(scale);
}

GameObject* AnimationClip::Resolve(GameObject& root, const Target& target, ClipPlayback::Found& found) const {
    // The usual case first: a child named by the whole path, the first of its siblings.
    if (found.object != nullptr && found.firstChild && SameName(found.object->name, target.path))
        return found.object;
    if (found.object != nullptr) {
        // The tree is as it was: the same children at the same places. Only names can have
        // changed, so the steps still lead to the object Find would give when every name on
        // the way still fits and no earlier sibling has taken it. A first child has no earlier
        // sibling: its name alone is read.
        bool holds = true;
        for (size_t i = 0; holds && i < target.names.size(); ++i) {
            const std::string_view name = target.Name(i);
            holds = SameName(found.chain[i]->name, name);
            if (const size_t step = found.steps[i]; holds && step > 0) {
                const Transform* parent = i == 0 ? root.transform : found.chain[i - 1]->transform;
                const std::vector<Transform*>& children = parent->Children();
                for (size_t j = 0; holds && j < step && j < children.size(); ++j)
                    holds = !SameName(children[j]->gameObject->name, name);
            }
        }
        if (holds) return found.object;
    }
    found.object = nullptr;
    found.steps.assign(target.names.size(), 0);
    found.chain.assign(target.names.size(), nullptr);
    Search(*root.transform, target, 0, found);
    found.firstChild = found.object != nullptr && target.names.size() == 1 && found.steps[0] == 0;
    return found.object;
}

// Transform::Find's search (first match in child order, depth first), keeping the steps.
bool AnimationClip::Search(const Transform& at, const Target& target, size_t name,
                           ClipPlayback::Found& found) const {
    const std::string_view wanted = target.Name(name);
    const std::vector<Transform*>& children = at.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->gameObject->name != wanted) continue;
        found.steps[name] = static_cast<uint32_t>(i);
        found.chain[name] = children[i]->gameObject;
        if (name + 1 == target.names.size()) {
            found.object = children[i]->gameObject;
            return true;
        }
        if (Search(*children[i], target, name + 1, found)) return true;
    }
    return false;
}

} // namespace Engine
