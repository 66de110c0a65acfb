#include "app/scenes/PawnLook.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace forest {
namespace {

// Gives `r` the layer's sprite (only when it changed: loading a sprite is not free), tint and
// facing; an empty or hidden layer draws nothing.
void Draw(engine::SpriteRenderer* r, const SpriteLayer& layer, bool shown, bool mirrored,
          std::string& last) {
    if (!r) return;
    const bool drawn = shown && layer.shown && !layer.sprite.empty();
    if (r->gameObject()->activeSelf() != drawn) r->gameObject()->SetActive(drawn);
    if (!drawn) return;
    if (layer.sprite != last) {
        last = layer.sprite;
        r->SetSpriteAddress(last);
    }
    r->color = layer.tint;
    r->flipX = mirrored;
}

}  // namespace

void PawnLookArt::Update() {
    PlayerFace* f = face.TryGet();
    if (!f) return;
    const bool mirrored = f->allSpriteScale.x < 0;
    // The body keeps its object active (it carries the pawn); it only changes picture.
    if (engine::SpriteRenderer* b = body.TryGet(); b && !f->renderer.sprite.empty()) {
        if (f->renderer.sprite != shown_[0]) {
            shown_[0] = f->renderer.sprite;
            b->SetSpriteAddress(shown_[0]);
        }
        b->color = f->renderer.tint;
        b->flipX = mirrored;
    }
    if (engine::SpriteRenderer* p = pet.TryGet(); p && !f->rendererPet.sprite.empty()) {
        if (f->rendererPet.sprite != shown_[1]) {
            shown_[1] = f->rendererPet.sprite;
            p->SetSpriteAddress(shown_[1]);
        }
        p->color = f->rendererPet.tint;
        p->flipX = f->rendererPet.mirrored;
    }
    const SpriteLayer* layers[] = {&f->hat, &f->glasses, &f->mask, &f->mustache};
    for (std::size_t i = 0; i < accessories.size(); ++i) {
        const bool frontOnly = i != 0;
        Draw(accessories[i].TryGet(), *layers[i], !frontOnly || f->allSkinShown, mirrored,
             shown_[i + 2]);
    }
}

PawnLookArt* DressPawnLook(engine::SpriteRenderer& body, engine::SpriteRenderer* pet,
                           PlayerFace& face) {
    engine::GameObject* pawn = body.gameObject();
    auto* art = pawn->AddComponent<PawnLookArt>();
    art->face = engine::Ref<PlayerFace>(&face);
    art->body = engine::Ref<engine::SpriteRenderer>(&body);
    if (pet) art->pet = engine::Ref<engine::SpriteRenderer>(pet);
    const char* names[] = {"Hat", "Glasses", "Mask", "Mustache"};
    for (std::size_t i = 0; i < art->accessories.size(); ++i) {
        engine::GameObject* o = engine::GameObject::Create(names[i], pawn->transform());
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->size = body.size;
        r->sortingOrder = body.sortingOrder + 1;
        o->SetActive(false);
        art->accessories[i] = engine::Ref<engine::SpriteRenderer>(r);
    }
    return art;
}

}  // namespace forest
