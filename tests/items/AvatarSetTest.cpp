// The avatar picture: the own player's address with its "BoyJean" default, named pictures whose
// `json` follows the last request, unknown addresses, and the overlays it always hides.
#include "items/AvatarSet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/ApiTypes.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "items/SkinFixture.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;
using skintest::Overlays;
using skintest::ScriptedSprites;

// An avatar whose sprite loads are scripted by the test. The harness is declared first, so it
// exists before the game objects are created and is destroyed last.
struct Picture {
    testkit::Harness h{0.02};
    ScriptedSprites sprites;
    AvatarSet* avatar = nullptr;
    // Optional because the overlays need the avatar's game object, which exists only once the
    // constructor body runs.
    std::optional<Overlays> overlays;

    Picture() {
        auto* go = GameObject::Create("avatar");
        avatar = go->AddComponent<AvatarSet>();
        avatar->body = GameObject::Create("body", go->transform())->AddComponent<engine::Image>();
        overlays.emplace(go);
        // The overlays start out shown, so finding them hidden later proves that the avatar
        // switched them off.
        for (auto* o : {overlays->glasses, overlays->mask, overlays->hat, overlays->mustache})
            o->gameObject()->SetActive(true);
        avatar->glasses = overlays->glasses;
        avatar->mask = overlays->mask;
        avatar->hat = overlays->hat;
        avatar->mustache = overlays->mustache;
        h.RunFrame();
    }
    std::string Body() const { return ScriptedSprites::Shows(avatar->body.TryGet()); }
    void Settle() { h.RunFrames(2); }
};

TEST(AvatarSetOwn, TheAccountsAddressWithTheDefaultForShortOnes) {
    // An empty and a one-letter address both give the default picture, while a full name is used
    // as it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"", "BoyJean"}, {"G", "BoyJean"}, {"GirlShirt", "GirlShirt"}};
    for (const auto& [address, drawn] : cases) {
        Picture p;
        auto* session = GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        backend::Account account;
        account.user.avatarUrl = address;
        session->Account = account;
        // A marker value: drawing the own player's picture must leave json untouched, unlike the
        // named requests below.
        p.avatar->json = "before";
        p.avatar->SetString();
        p.Settle();
        EXPECT_EQ(p.Body(), drawn) << address;
        EXPECT_EQ(p.avatar->json, "before") << address;
        EXPECT_EQ(p.overlays->Shown(), (std::vector<bool>{false, false, false, false}));
    }
}

TEST(AvatarSetNamed, PictureAndJsonFollowTheLastRequestWhicheverLoadEndsLast) {
    Picture p;
    // Loads of these names stay pending until Release, so the test decides the order in which they
    // end.
    p.sprites.held = {"BoyKing", "GirlShirt"};
    p.avatar->SetString("BoyKing");
    p.avatar->SetString("GirlShirt");
    p.sprites.Release("GirlShirt");
    p.Settle();
    EXPECT_EQ(p.Body(), "GirlShirt");
    EXPECT_EQ(p.avatar->json, "GirlShirt");
    p.sprites.Release("BoyKing");  // the slow first load ends last
    p.Settle();
    // The late result belongs to a replaced request, so it must change neither the picture nor
    // json.
    EXPECT_EQ(p.Body(), "GirlShirt");
    EXPECT_EQ(p.avatar->json, "GirlShirt");
    EXPECT_EQ(p.overlays->Shown(), (std::vector<bool>{false, false, false, false}));
}

TEST(AvatarSetNamed, AnUnknownAddressKeepsThePictureAndJson) {
    Picture p;
    p.avatar->SetString("BoyKing");
    p.Settle();
    // Marked unknown only after "BoyKing" is drawn, so there is an earlier picture and json to
    // keep.
    p.sprites.unknown.insert("http://elsewhere/face.png");
    p.avatar->SetString("http://elsewhere/face.png");
    p.Settle();
    EXPECT_EQ(p.Body(), "BoyKing");
    EXPECT_EQ(p.avatar->json, "BoyKing");
}

TEST(AvatarSetLoad, CompletesOnceTheSpriteIsSet) {
    Picture p;
    p.sprites.held.insert("BoyOral");
    auto load = AvatarSet::Load(p.avatar->body, "BoyOral");
    p.Settle();
    // Checked while the sprite is still held; without this, a task that completes before its
    // picture is set would pass too.
    EXPECT_FALSE(load.IsCompleted());
    p.sprites.Release("BoyOral");
    p.Settle();
    EXPECT_TRUE(load.IsCompleted());
    EXPECT_EQ(p.Body(), "BoyOral");
}

}  // namespace
}  // namespace forest
