/*
 * Gives the board's objects their sprites, sizes, draw orders and clips, and keeps some sprites in
 * step with numbers held by other components. The build and dress functions create named children,
 * and the reveal clips find those children by name, so a renamed child needs its tracks renamed
 * too. LoadKeyArt fills the lists that RememberArt and RevealArt index on update, and it has to
 * run before they draw. Each updater remembers the last number it handled and sets a sprite only
 * when that number changes.
 */
#include "app/scenes/BoardArt.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/AssetCatalogue.h"
#include "engine/Transform.h"

namespace forest {
namespace {

// The picture numbers run from 0 to 12, and tree kinds wrap at the same count.
constexpr int kPictures = 13;
// The sides of a card lie a little apart along z, so whichever faces the camera draws last.
constexpr float kCardSideGap = 0.05f;

// An empty address leaves the renderer without a sprite, for pictures that are chosen later.
engine::SpriteRenderer* AddRenderer(engine::GameObject* go, const std::string& address,
                                    engine::Vector2 size, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    if (!address.empty()) r->SetSpriteAddress(address);
    r->size = size;
    r->sortingOrder = order;
    return r;
}

// `path` names a child of the animated object; an empty path means the object itself, as the pulse
// clip uses it.
engine::AnimationTrack Track(const char* path, engine::AnimProperty property,
                             std::vector<engine::Keyframe> keys) {
    engine::AnimationTrack t;
    t.path = path;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

// Both scale axes of a child along the same keys.
void AddScale(engine::AnimationClip& clip, const char* path,
              const std::vector<engine::Keyframe>& keys) {
    clip.tracks.push_back(Track(path, engine::AnimProperty::LocalScaleX, keys));
    clip.tracks.push_back(Track(path, engine::AnimProperty::LocalScaleY, keys));
}

// `fill` runs at once, before the clip is returned, so it may add tracks but is not kept. Times in
// its keys should stay within `length`.
engine::AnimationClipPtr Clip(const char* name, float length,
                              const std::function<void(engine::AnimationClip&)>& fill) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    fill(*clip);
    return clip;
}

// Holds the bubble's picture to the tree's remembered one.
class RememberArt : public engine::Behaviour {
  public:
    engine::Ref<box> tree;
    engine::Ref<Key> key;
    engine::Ref<engine::SpriteRenderer> picture;
    void Update() override {
        box* b = tree.TryGet();
        Key* k = key.TryGet();
        engine::SpriteRenderer* r = picture.TryGet();
        if (!b || !k || !r || b->rememberTreeImage == shown_) return;
        // The number is recorded before the range check, so an unknown one clears the picture once
        // and is not tried again. With 13 faces loaded, 12 shows the last face, while 13 or -1
        // shows none.
        shown_ = b->rememberTreeImage;
        const bool known = shown_ >= 0 && static_cast<size_t>(shown_) < k->cards3d.size();
        r->SetSprite(known ? k->cards3d[static_cast<size_t>(shown_)] : engine::SpritePtr{});
    }

  private:
    // Starting at -1 lets picture 0 count as a change; a tree that remembers -1 needs no work,
    // since the renderer starts empty.
    int shown_ = -1;
};

}  // namespace

std::string BoardArtAddress(const std::string& name, int n) {
    return "board/" + name + "-" + std::to_string(n);
}

void LoadKeyArt(Key& key) {
    // Clearing first makes a repeated call refill the lists instead of growing them, so index p
    // stays picture p in all three.
    key.cards.clear();
    key.cards3d.clear();
    key.cardsBack.clear();
    const auto back = engine::AssetCatalogue::LoadSprite("board/card-back");
    for (int p = 0; p < kPictures; ++p) {
        key.cards.push_back(engine::AssetCatalogue::LoadSprite(BoardArtAddress("treasure", p)));
        key.cards3d.push_back(engine::AssetCatalogue::LoadSprite(BoardArtAddress("card-face", p)));
        key.cardsBack.push_back(back);
    }
}

Card* BuildDeckCard(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Card", parent);
    Card* card = go->AddComponent<Card>();
    const engine::Vector2 size{kCardWidth, kCardHeight};
    // The face lies behind the hidden side until the card turns over; turned, it reads the right
    // way round.
    engine::GameObject* face = engine::GameObject::Create("Face", go->transform());
    // All three renderers share one draw order, so depth decides between them. Unturned, the
    // hidden side is at 0.05, the rim at 0 and the face at -0.05; half a turn about the upright
    // axis swaps the signs and brings the face to the front.
    face->transform()->SetLocalPosition({0, 0, -kCardSideGap});
    card->card = engine::Ref<engine::SpriteRenderer>(AddRenderer(face, "", size, kCardOrderDeal));
    // Half a turn mirrors whatever is on the far side, and this flip cancels that.
    card->card->flipX = true;
    engine::GameObject* rim = engine::GameObject::Create("Rim", go->transform());
    // `back` holds the paper rim, while the hidden side goes into `backCard`. At 1.04 by 1.03 the
    // rim is 3.536 by 4.944, so it shows about 0.07 past each edge of the card.
    card->back = engine::Ref<engine::SpriteRenderer>(
        AddRenderer(rim, "board/card", {size.x * 1.04f, size.y * 1.03f}, kCardOrderDeal));
    engine::GameObject* hidden = engine::GameObject::Create("Back", go->transform());
    hidden->transform()->SetLocalPosition({0, 0, kCardSideGap});
    card->backCard =
        engine::Ref<engine::SpriteRenderer>(AddRenderer(hidden, "", size, kCardOrderDeal));
    return card;
}

engine::Animation* DressRevealTree(engine::GameObject* tree, int treeKind) {
    engine::GameObject* crown = engine::GameObject::Create("Crown", tree->transform());
    // Kinds past the last picture wrap: 15 uses tree 2. The kind must not be negative, because the
    // remainder would be negative too.
    AddRenderer(crown, BoardArtAddress("tree", treeKind % kPictures), {0.8f, 0.8f},
                kRevealOrder + 1);
    engine::GameObject* picture = engine::GameObject::Create("Picture", tree->transform());
    picture->transform()->SetLocalPosition({0, 0, -0.01f});
    AddRenderer(picture, "", {0.6f, 0.6f}, kRevealOrder + 2);
    picture->SetActive(false);

    using engine::AnimProperty;
    auto* anim = tree->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    // The tree swells as it lifts off the board.
    anim->AddClip(Clip("scaleTree", 0.45f, [](engine::AnimationClip& c) {
        AddScale(c, "Crown", {{0, 1}, {0.2f, 1.2f}, {0.45f, 1}});
        // The single-key tracks put the crown back to opaque and the picture to hidden, whatever
        // state an earlier clip left them in.
        c.tracks.push_back(Track("Crown", AnimProperty::ColorAlpha, {{0, 1}}));
        c.tracks.push_back(Track("Picture", AnimProperty::Active, {{0, 0}}));
    }));
    // Two turns about the trunk on the way to the middle of the screen.
    for (const char* name : {"RotateTree2", "RotateTree"}) {
        // Both names get the same single turn of 360 degrees in half a second; played one after
        // the other they make the two turns.
        anim->AddClip(Clip(name, 0.5f, [](engine::AnimationClip& c) {
            c.tracks.push_back(Track("Crown", AnimProperty::LocalEulerY, {{0, 0}, {0.5f, 360}}));
        }));
    }
    // The crown fades open round the picture.
    anim->AddClip(Clip("ShowTree", 0.5f, [](engine::AnimationClip& c) {
        // Sets the crown's turn back to zero before it opens.
        c.tracks.push_back(Track("Crown", AnimProperty::LocalEulerY, {{0, 0}}));
        c.tracks.push_back(Track("Crown", AnimProperty::ColorAlpha, {{0, 1}, {0.4f, 0}}));
        AddScale(c, "Crown", {{0, 1}, {0.4f, 1.5f}});
        c.tracks.push_back(Track("Picture", AnimProperty::Active, {{0, 1}}));
        AddScale(c, "Picture", {{0, 0.2f}, {0.35f, 1.1f}, {0.5f, 1}});
    }));
    // And closes again.
    anim->AddClip(Clip("back", 0.5f, [](engine::AnimationClip& c) {
        AddScale(c, "Picture", {{0, 1}, {0.3f, 0}});
        c.tracks.push_back(Track("Picture", AnimProperty::Active, {{0, 1}, {0.3f, 0}}));
        // The crown starts from alpha 0 and scale 1.5, the values ShowTree ends on, so closing
        // after opening does not jump. The picture is gone by 0.3 while the crown goes on to 0.5.
        c.tracks.push_back(Track("Crown", AnimProperty::ColorAlpha, {{0, 0}, {0.5f, 1}}));
        AddScale(c, "Crown", {{0, 1.5f}, {0.5f, 1}});
    }));
    return anim;
}

void RevealArt::Update() {
    Tree3d* r = reveal.TryGet();
    Key* k = key.TryGet();
    if (!r || !k) return;
    // `shown` and `renderer` come in by reference, so the two trees keep separate memories, and a
    // missing renderer on one does not stop the other.
    auto follow = [&k](int image, int& shown, engine::Ref<engine::SpriteRenderer>& renderer) {
        engine::SpriteRenderer* s = renderer.TryGet();
        if (!s || image == shown) return;
        shown = image;
        const bool known = image >= 0 && static_cast<size_t>(image) < k->cards.size();
        s->SetSprite(known ? k->cards[static_cast<size_t>(image)] : engine::SpritePtr{});
    };
    follow(r->image, shown_, picture);
    follow(r->imageGuess, shownGuess_, pictureGuess);
}

void DieFace::Update() {
    Die* d = die.TryGet();
    engine::SpriteRenderer* r = face.TryGet();
    if (!r) return;
    // A die that is gone or inactive counts as 0, which the next line turns into a transparent
    // face.
    const int number = d && d->gameObject()->activeInHierarchy() ? d->Number() : 0;
    r->color.a = number >= 1 && number <= 6 ? 1.0f : 0.0f;
    // Leaving while the face is transparent keeps `shown_` at the last drawn number. A die that
    // shows 4, hides and shows 4 again only gets its alpha back; its sprite is still right.
    if (number == shown_ || r->color.a == 0) return;
    shown_ = number;
    r->SetSprite(engine::AssetCatalogue::LoadSprite(std::string("dice/") + "Dice0-" +
                                                    std::to_string(number)));
}

// Each mark is dressed only if the tree has its object. Dressing adds components and children, so
// it is meant to run once per tree.
void DressTreeMarks(box& tree, Key& key) {
    if (engine::GameObject* area = tree.colliderPosition.TryGet()) {
        // A gold ring round the tree's stone, pulsing while guess mode is open.
        area->transform()->SetLocalPosition({0, -0.2f, 0.01f});
        AddRenderer(area, "board/tile-highlight", {0.98f, 0.98f}, 1);
        auto* anim = area->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->defaultClip = "pulse";
        auto pulse = std::make_shared<engine::AnimationClip>();
        pulse->name = "pulse";
        pulse->length = 1.0f;
        pulse->loop = true;
        // The scale starts and ends at 1, with its peak of 1.12 halfway, so the loop repeats
        // without a jump.
        AddScale(*pulse, "", {{0, 1}, {0.5f, 1.12f}, {1.0f, 1}});
        anim->AddClip(pulse);
    }
    if (engine::GameObject* out = tree.outTree.TryGet()) {
        out->transform()->SetLocalPosition({0.22f, 0.3f, -0.01f});
        AddRenderer(out, "board/tree-out", {0.36f, 0.36f}, 3);
    }
    if (engine::GameObject* bubble = tree.rememberTree.TryGet()) {
        bubble->transform()->SetLocalPosition({-0.24f, 0.42f, -0.01f});
        AddRenderer(bubble, "board/tree-remember", {0.5f, 0.5f}, 3);
        engine::GameObject* picture = engine::GameObject::Create("Picture", bubble->transform());
        // The bubble and its picture share draw order 3, so this small z offset is what separates
        // them in depth.
        picture->transform()->SetLocalPosition({0, 0.03f, -0.01f});
        auto* art = bubble->AddComponent<RememberArt>();
        art->tree = engine::Ref<box>(&tree);
        art->key = engine::Ref<Key>(&key);
        art->picture =
            engine::Ref<engine::SpriteRenderer>(AddRenderer(picture, "", {0.26f, 0.34f}, 3));
    }
}

}  // namespace forest
