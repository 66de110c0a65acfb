#include "app/scenes/PawnLook.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace forest {
namespace {

// Gives `r` the layer's sprite (only when it changed: loading a sprite is not free), tint and
// facing.
void Paint(engine::SpriteRenderer& r, const SpriteLayer& layer, bool mirrored, std::string& last) {
    if (layer.sprite != last) {
        last = layer.sprite;
        r.SetSpriteAddress(last);
    }
    r.color = layer.tint;
    r.flipX = mirrored;
}

}  // namespace

void PawnLookArt::Update() {
    PlayerFace* f = face.TryGet();
    if (!f) return;
    const bool mirrored = f->allSpriteScale.x < 0;
    // The body keeps its object active (it carries the pawn) and its last picture while the
    // look has none; so does the pet.
    if (engine::SpriteRenderer* b = body.TryGet(); b && !f->renderer.sprite.empty())
        Paint(*b, f->renderer, mirrored, shown_[0]);
    if (engine::SpriteRenderer* p = pet.TryGet(); p && !f->rendererPet.sprite.empty())
        Paint(*p, f->rendererPet, f->rendererPet.mirrored, shown_[1]);
    // An empty or hidden accessory draws nothing.
    const SpriteLayer* layers[] = {&f->hat, &f->glasses, &f->mask, &f->mustache};
    for (std::size_t i = 0; i < accessories.size(); ++i) {
        engine::SpriteRenderer* r = accessories[i].TryGet();
        if (!r) continue;
        const SpriteLayer& layer = *layers[i];
        const bool frontOnly = i != 0;
        const bool drawn = (!frontOnly || f->allSkinShown) && layer.shown && !layer.sprite.empty();
        if (r->gameObject()->activeSelf() != drawn) r->gameObject()->SetActive(drawn);
        if (drawn) Paint(*r, layer, mirrored, shown_[i + 2]);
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
