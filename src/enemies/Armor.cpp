/*
 * Takes an enemy's helmet or shield from its first appearance to its last fragment, mostly by
 * tweening material properties. Start takes mainMat and dissolves the piece in; TakeHit counts
 * strength down and either flashes the shown renderer or calls Break. Break swaps the model for
 * the fragments and schedules HideFragment with mainMat, so that material has to be taken before
 * the piece breaks. The tweens hold their materials by shared pointer and so can outlive the
 * renderer that showed them.
 */
#include "enemies/Armor.h"

#include <string>
#include <utility>

#include "combat/IKHand.h"
#include "enemies/Enemy.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(Armor, .fields = FieldTable::Of<Armor>()
                                           .Add("strength", &Armor::strength)
                                           .Add("breakParts", &Armor::breakParts)
                                           .Required("model", &Armor::model)
                                           .Required("breakObject", &Armor::breakObject)
                                           .Add("twinkMat", &Armor::twinkMat)
                                           .Add("withGlass", &Armor::withGlass)
                                           .Add("ArmorType", &Armor::ArmorType))

namespace {

// A float of a material that the tween keeps alive itself: the renderer that held the material
// may be gone before the tween ends.
Tween MaterialFloat(std::shared_ptr<Material> material, std::string property, float end,
                    float duration) {
    return Tweens::To([material, property] { return material->GetFloat(property); },
                      [material, property](float v) { material->SetFloat(property, v); }, end,
                      duration);
}

Renderer* RendererOf(const GameObject* object) {
    return object ? object->GetComponentInChildren<Renderer>(true) : nullptr;
}

// The renderer's own copy of its material `index`, made here so that tweening it changes no
// other renderer that shares the asset.
std::shared_ptr<Material> OwnMaterial(Renderer& renderer, size_t index) {
    // material() is called for what it does to the list; the result is then read from the front
    // because the tweens need a shared pointer to hold.
    if (index == 0) {
        renderer.material();
        return renderer.materials.front();
    }
    // A missing or empty slot gives null, which ShowGlass takes as a shield without glass.
    if (renderer.materials.size() <= index || !renderer.materials[index]) return nullptr;
    auto copy = std::make_shared<Material>(*renderer.materials[index]);
    renderer.materials[index] = copy;
    return copy;
}

void DissolveIn(Renderer& renderer, const GameObject& owner) {
    std::shared_ptr<Material> m = OwnMaterial(renderer, 0);
    // _Amount runs from 2, dissolved, to 0, whole. It is set before the tween is made because the
    // tween starts from the value its getter reads.
    m->SetFloat("_Amount", 2);
    MaterialFloat(m, "_Amount", 0, Armor::kShowSeconds).SetTarget(&owner);
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

void Armor::Awake() {
    enemy_ = GetComponentInParent<Enemy>(true);
    // Debris never blocks a shot: the fragments go on a layer the beam's mask leaves out.
    const int debris = Layers::NameToLayer("Debris");
    if (debris < 0) {
        Log::Line("{}: Armor: no layer is named \"Debris\"; fragments keep their layers",
                  gameObject()->name);
        return;
    }
    for (const Ref<Rigidbody>& part : breakParts)
        if (part) part->gameObject()->SetLayer(debris);
}

void Armor::Start() {
    if (!twinkMat)
        Log::Line("{}: Armor has no twinkMat; its hits will not flash", gameObject()->name);
    // Without a renderer under the model mainMat stays null, and Break's fragments then fly off
    // but neither dissolve nor get removed.
    if (Renderer* r = RendererOf(model.get())) mainMat = OwnMaterial(*r, 0);
    ShowArmor();
}

void Armor::ShowArmor() {
    Renderer* shown = ShownRenderer();
    if (shown) DissolveIn(*shown, *gameObject());
    if (ArmorType == armorType::Helmet) {
        for (const Ref<Rigidbody>& part : breakParts)
            if (Renderer* r = part ? RendererOf(part->gameObject()) : nullptr)
                DissolveIn(*r, *part->gameObject());
        return;
    }
    if (withGlass && shown) ShowGlass(*shown);
}

void Armor::ShowGlass(Renderer& renderer) {
    glass = OwnMaterial(renderer, 1);
    if (!glass) {
        Log::Line("{}: Armor withGlass but its renderer has no second material",
                  gameObject()->name);
        return;
    }
    color = glass->color.WithAlpha(0);
    showGlass = true;
    // The tween moves only the alpha kept in color, from 0 to 0.8; Update carries it to the glass
    // material.
    Tweens::To([this] { return color.a; }, [this](float a) { color.a = a; }, kGlassAlpha,
               kShowSeconds)
        .SetLink(this);
}

void Armor::Update() {
    // showGlass stays set when the tween ends, so the copying goes on and a colour written
    // straight to glass is overwritten in the next frame.
    if (showGlass && glass && color.a <= kGlassAlpha) glass->color = color;
}

Renderer* Armor::ShownRenderer() const {
    if (ArmorType == armorType::Shield)
        if (Renderer* own = gameObject()->GetComponent<Renderer>()) return own;
    return RendererOf(model.get());
}

// ---- hits ----------------------------------------------------------------------------------

void Armor::TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                    float damage) {
    (void)targetHit, (void)laser, (void)pointHit, (void)collider, (void)damage;
    // The beam may still rest where the piece was for the step it breaks in; the fragments are
    // no longer the piece's to touch.
    if (broken_) return;
    // The damage value plays no part and each hit costs one point: with strength 3, two hits flash
    // and the third breaks the piece. At strength 0 the first hit breaks it.
    strength -= 1;
    if (strength <= 0)
        Break();
    else
        StartRoutine(TwinkArmor());
}

Routine Armor::TwinkArmor() {
    Renderer* r = ShownRenderer();
    if (!r || !twinkMat) co_return;
    if (!flash_) flash_ = std::make_shared<Material>(*twinkMat);
    // The flash material stays in the first slot afterwards, resting at _Blend 0. The model's own
    // material lives on in mainMat, which the fragments need.
    if (r->materials.empty())
        r->materials.push_back(flash_);
    else
        r->materials.front() = flash_;
    MaterialFloat(flash_, "_Blend", 0.45f, 0.05f).SetLink(this);
    // The rise takes 0.05 s of this wait, so the peak holds for about 0.05 s; the whole flash
    // lasts 0.15 s.
    co_await Wait::Seconds(0.1f);
    MaterialFloat(flash_, "_Blend", 0, 0.05f).SetLink(this);
}

// ---- breaking ------------------------------------------------------------------------------

void Armor::Break() {
    broken_ = true;
    const bool shield = ArmorType == armorType::Shield;
    if (shield)
        if (IKHand* hand = GetComponentInParent<IKHand>(true)) hand->Relax();
    const glm::vec3 at = model ? model->transform()->position() : transform()->position();
    if (model) model->SetActive(false);
    if (breakObject) {
        breakObject->transform()->SetPosition(at);
        breakObject->SetActive(true);
    }
    // The conditional yields the flag itself, not a copy, so the assignment clears it on the
    // enemy.
    if (enemy_) (shield ? enemy_->withShield : enemy_->withHelmet) = false;

    const glm::vec3 from = transform()->position();
    const float force = shield ? 70.f : 75.f, radius = shield ? 4.f : 10.f,
                upwards = shield ? 0.1f : 0.7f;
    for (const Ref<Rigidbody>& part : breakParts) {
        if (!part) continue;
        part->transform()->SetParent(nullptr, true);
        part->AddExplosionForce(force, from, radius, upwards, ForceMode::Impulse);
        // The wait before the dissolve is the fragment's own, so it still comes when the enemy
        // has gone.
        Ref<Rigidbody> fragment = part;
        // The callback captures these two and not this component; look keeps the material alive
        // through the delay.
        std::shared_ptr<Material> look = mainMat;
        Tweens::DelayedCall(
            kHideDelay,
            [fragment, look] {
                if (fragment && look) HideFragment(*fragment, *look);
            },
            false)
            .SetTarget(part->gameObject());
    }
}

// Dissolves the fragments at once, without the two-second delay that Break gives them.
void Armor::HideArmor() {
    if (!mainMat) return;
    for (const Ref<Rigidbody>& part : breakParts)
        if (part) HideFragment(*part, *mainMat);
}

void Armor::HideFragment(Rigidbody& fragment, const Material& material) {
    GameObject* object = fragment.gameObject();
    if (Renderer* r = RendererOf(object)) {
        auto own = std::make_shared<Material>(material);
        if (r->materials.empty())
            r->materials.push_back(own);
        else
            r->materials.front() = own;
        MaterialFloat(own, "_Amount", 2, kHideSeconds).SetTarget(object);
    }
    // Removal waits as long as the dissolve, so the object goes as _Amount reaches 2; after Break
    // that is 2 + 2 = 4 s. A fragment without a renderer is removed at the same time.
    Destroy(object, kHideSeconds);
}

}  // namespace br
