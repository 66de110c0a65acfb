/*
 * Dresses a pawn made of bare sprite renderers with the shipped look catalogue and checks what
 * ends up drawn. MakePawn puts body, pet and face together and lets DressPawnLook attach the
 * accessory renderers. The tests then drive only the face, through a JSON user string, a facing or
 * a dimming call, and run one frame before reading the renderers. The face keeps a pointer to the
 * catalogue, so each test holds the catalogue in a local that outlives its use of the pawn.
 */
#include "app/scenes/PawnLook.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

struct Pawn {
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* pet = nullptr;
    PlayerFace* face = nullptr;
    PawnLookArt* art = nullptr;

    engine::SpriteRenderer* Accessory(std::size_t i) const { return art->accessories[i].Get(); }
    // Visibility is read from the accessory's game object, so a renderer that still has a sprite
    // counts as hidden once its object is inactive.
    bool Drawn(std::size_t i) const { return Accessory(i)->gameObject()->activeInHierarchy(); }
};

LookCatalogue ShippedLooks() {
    engine::AssetCatalogue::Initialize();
    return LoadLookCatalogue(LookCataloguePath());
}

Pawn MakePawn(const LookCatalogue& cat) {
    Pawn p;
    engine::GameObject* o = engine::GameObject::Create("Pawn");
    p.body = o->AddComponent<engine::SpriteRenderer>();
    p.body->size = {0.5f, 0.62f};
    // A base order above zero gives the accessory check something to beat: an accessory must sort
    // above 4 to lie over the body.
    p.body->sortingOrder = 4;
    p.pet = engine::GameObject::Create("Pet")->AddComponent<engine::SpriteRenderer>();
    p.face = o->AddComponent<PlayerFace>();
    p.face->catalogue = &cat;
    p.face->SetPic("BoyJean");
    p.art = DressPawnLook(*p.body, p.pet, *p.face);
    return p;
}

// The shipped look catalogue: Skin0 glasses, Skin2 hat (front and back), Pet0.
TEST(PawnLookArt, AccessoriesFollowTheFacing) {
    testkit::Harness h;
    const LookCatalogue cat = ShippedLooks();
    const struct {
        const char* name;
        const char* skin;
        std::size_t layer;  // 0 hat, 1 glasses
        int facing;
        bool drawn, mirrored;
    } cases[] = {
        {"hat facing down", "Skin2", 0, kFaceDown, true, false},
        {"hat facing up keeps its back picture", "Skin2", 0, kFaceUp, true, false},
        {"hat facing right is mirrored", "Skin2", 0, kFaceRight, true, true},
        {"glasses facing down", "Skin0", 1, kFaceDown, true, false},
        {"glasses facing left", "Skin0", 1, kFaceLeft, true, true},
        {"glasses hidden from behind", "Skin0", 1, kFaceUp, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pawn for each case, so an accessory left from the previous skin cannot satisfy
        // or spoil the next one.
        Pawn p = MakePawn(cat);
        p.face->SetString(std::string(R"({"name":"sara","skin":{"Dice":"","Pet":"Pet0","Skin":")") +
                          c.skin + R"("}})");
        p.face->ChangeFace(c.facing);
        h.RunFrames(1);
        EXPECT_EQ(p.Drawn(c.layer), c.drawn);
        // One skin lights exactly one of the four slots: for the hat in slot 0, slots 1, 2 and 3
        // must stay off.
        for (std::size_t other = 0; other < 4; ++other) {
            if (other != c.layer) {
                EXPECT_FALSE(p.Drawn(other)) << other;
            }
        }
        EXPECT_EQ(p.body->flipX, c.mirrored);
        EXPECT_EQ(p.pet->flipX, c.mirrored);
        ASSERT_NE(p.pet->sprite(), nullptr);
        if (c.drawn) {
            EXPECT_EQ(p.Accessory(c.layer)->flipX, c.mirrored);
            EXPECT_NE(p.Accessory(c.layer)->sprite(), nullptr);
            EXPECT_GT(p.Accessory(c.layer)->sortingOrder, p.body->sortingOrder);
            EXPECT_EQ(p.Accessory(c.layer)->size.y, p.body->size.y);
        }
    }
}

TEST(PawnLookArt, DimmingTintsBodyPetAndAccessoryAndANewSkinTakesTheOldOneOff) {
    testkit::Harness h;
    const LookCatalogue cat = ShippedLooks();
    Pawn p = MakePawn(cat);
    p.face->SetString(R"({"name":"sara","skin":{"Dice":"","Pet":"Pet0","Skin":"Skin2"}})");
    p.face->HidePlayer();
    h.RunFrames(1);
    // Equality with the face's colour alone would also hold if nothing had been dimmed, so the red
    // channel must be below 1 as well.
    for (engine::SpriteRenderer* r : {p.body, p.pet, p.Accessory(0)}) {
        EXPECT_EQ(r->color.r, p.face->color.r);
        EXPECT_LT(r->color.r, 1.f);
    }
    p.face->ShowPlayer();
    // Skin3 draws in slot 3 and Skin2 in slot 0, so the change shows both that the old slot is
    // cleared and that the new one starts undimmed.
    p.face->SetString(R"({"name":"sara","skin":{"Dice":"","Pet":"","Skin":"Skin3"}})");
    h.RunFrames(1);
    EXPECT_FALSE(p.Drawn(0));
    EXPECT_TRUE(p.Drawn(3));
    EXPECT_EQ(p.body->color.r, 1.f);
    EXPECT_EQ(p.Accessory(3)->color.r, 1.f);
}

}  // namespace
}  // namespace forest
