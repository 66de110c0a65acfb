// The random avatar screen on the virtual clock, with a scripted random source: the draw
// sequence (its length, the first step, shared presses), the body and colour buttons, and the
// submit through the statistics panel.
#include "liveops/RandomCharacter.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Hands out the scripted draws, (colour, accessory) pairs, then zeros; counts the calls.
struct ScriptedRandom : engine::RandomSource {
    std::deque<int> next;
    std::vector<std::pair<int, int>> calls;  // (min, maxExclusive)
    int NextInt(int min, int maxExclusive) override {
        calls.emplace_back(min, maxExclusive);
        if (next.empty()) return min;
        const int v = next.front();
        next.pop_front();
        return v;
    }
    float NextFloat(float min, float) override { return min; }
};

struct Links : PlayerStatLinks {
    std::vector<std::string> loaded;
    int shows = 0;
    void LoadAvatar(engine::Image&, const std::string& url) override { loaded.push_back(url); }
    void ShowLoading() override { ++shows; }
};

// The screen with three overlays, both body buttons, an unusable submit and the hint arrow, and
// a statistics panel whose submit is recorded through a stand-in of Randomize's settings.
struct Screen {
    testkit::Harness h;
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<Links> links = std::make_shared<Links>();
    RandomCharacter* screen = nullptr;
    GetPlayerStat* stat = nullptr;

    Screen() {
        engine::Random::SetSource(random);
        stat = engine::GameObject::Create("stat")->AddComponent<GetPlayerStat>();
        stat->links = links;
        auto* go = engine::GameObject::Create("random avatar");
        screen = go->AddComponent<RandomCharacter>();
        screen->stat = stat;
        screen->body = engine::GameObject::Create("body")->AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            auto* overlay = engine::GameObject::Create("overlay");
            overlay->SetActive(i == 1);
            screen->skin.emplace_back(overlay);
        }
        screen->skinName = {"Skin1", "Skin4", "Skin7", ""};
        screen->boyButton = engine::GameObject::Create("boy")->AddComponent<engine::Button>();
        screen->girlButton = engine::GameObject::Create("girl")->AddComponent<engine::Button>();
        screen->submit = engine::GameObject::Create("submit")->AddComponent<engine::Button>();
        screen->submit->SetInteractable(false);
        screen->arrow = engine::GameObject::Create("arrow");
        h.RunFrames(1);
    }
    ~Screen() { engine::Random::SetSource(nullptr); }

    std::vector<bool> Overlays() const {
        std::vector<bool> shown;
        for (const auto& o : screen->skin) shown.push_back(o->activeSelf());
        return shown;
    }
    // The look a submit sends: "randomize" settings of the panel's flow.
    std::pair<std::string, std::string> Look() const {
        return {screen->x + screen->y, screen->skinNumber};
    }
};

TEST(RandomCharacter, FreshScreenSubmitsARedBoyWithoutAFaceSkin) {
    Screen s;
    EXPECT_EQ(s.Look(), (std::pair<std::string, std::string>{"Boy-Red", ""}));
    s.screen->SetAvatar();
    EXPECT_EQ(engine::Prefs::GetString("avatarUrl"), "Boy-Red");
    EXPECT_GE(s.links->shows, 1);
}

TEST(RandomCharacter, SequenceMakesFiftyDrawsAndTheFirstStepUnlocksTheSubmit) {
    Screen s;
    s.random->next = {2, 0};  // the first draw: yellow with accessory 0
    s.screen->Randomize();
    EXPECT_FALSE(s.screen->arrow->activeSelf()) << "the first step runs at once";
    EXPECT_TRUE(s.screen->submit->interactable());
    EXPECT_EQ(s.screen->counter, 1);
    EXPECT_EQ(s.Look(), (std::pair<std::string, std::string>{"Boy-Yellow", "Skin1"}));
    EXPECT_EQ(s.Overlays(), (std::vector<bool>{true, false, false}));
    ASSERT_EQ(s.random->calls.size(), 2u);
    EXPECT_EQ(s.random->calls[0], (std::pair<int, int>{0, 6})) << "colour first";
    EXPECT_EQ(s.random->calls[1], (std::pair<int, int>{0, 4}));

    s.h.RunFor(2.0);
    EXPECT_EQ(s.screen->counter, RandomCharacter::kDraws);
    EXPECT_EQ(s.random->calls.size(), 2u * RandomCharacter::kDraws);
    EXPECT_EQ(s.links->loaded.size(), static_cast<std::size_t>(RandomCharacter::kDraws));
}

TEST(RandomCharacter, AccessoryThreeShowsNoOverlayAndNamesNoSkin) {
    Screen s;
    s.random->next = {5, 3};
    s.screen->Randomize();
    EXPECT_EQ(s.Overlays(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(s.Look(), (std::pair<std::string, std::string>{"Boy-Black", ""}));
    EXPECT_EQ(s.links->loaded.back(), "Boy-Black");
}

TEST(RandomCharacter, PressesShareTheCounter) {
    Screen s;
    s.screen->Randomize();
    s.h.RunFrames(10);
    s.screen->Randomize();  // a second routine; both count on the same counter
    s.h.RunFor(2.0);
    EXPECT_EQ(s.screen->counter, RandomCharacter::kDraws);
    const std::size_t draws = s.random->calls.size() / 2;
    EXPECT_GE(draws, static_cast<std::size_t>(RandomCharacter::kDraws) + 10);
    EXPECT_LT(draws, 2u * RandomCharacter::kDraws) << "stops at 50 counted from the last press";
}

TEST(RandomCharacter, BodyAndColourButtonsKeepTheRestOfTheLook) {
    Screen s;
    s.random->next.assign(2 * (RandomCharacter::kDraws - 1), 0);
    s.random->next.insert(s.random->next.end(), {1, 2});  // the 50th: a blue boy, accessory 2
    s.screen->Randomize();
    s.h.RunFor(2.0);
    ASSERT_EQ(s.Look(), (std::pair<std::string, std::string>{"Boy-Blue", "Skin7"}));
    s.screen->ChangeGirl();
    EXPECT_EQ(s.Look(), (std::pair<std::string, std::string>{"Girl-Blue", "Skin7"}));
    EXPECT_EQ(s.links->loaded.back(), "Girl-Blue");
    EXPECT_TRUE(s.screen->boyButton->interactable());
    EXPECT_FALSE(s.screen->girlButton->interactable());

    s.screen->ChangeColor("Green");
    EXPECT_EQ(s.Look(), (std::pair<std::string, std::string>{"Girl-Green", "Skin7"}));
    EXPECT_EQ(s.Overlays(), (std::vector<bool>{false, false, true})) << "the accessory stays";
    s.screen->ChangeBoy();
    EXPECT_EQ(s.links->loaded.back(), "Boy-Green");
    EXPECT_FALSE(s.screen->boyButton->interactable());
    EXPECT_TRUE(s.screen->girlButton->interactable());
}

}  // namespace
}  // namespace forest
