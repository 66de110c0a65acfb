// The search screen's spinners: the die-face loader and the spinning die.
#include "ui/DiceLoading.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"
#include "ui/DiceRotation.h"

namespace forest {
namespace {

// Builds a loader with six distinct sprites and a harness whose clock moves only when a test runs
// it.
class MatchmakingSpinnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* object = engine::GameObject::Create("loader");
        loader = object->AddComponent<DiceLoading>();
        loader->diceImage1 = object->AddComponent<engine::Image>();
        for (int i = 0; i < 6; ++i)
            loader->diceSprite1.push_back(std::make_shared<engine::Sprite>());
        loader->SetEnabled(false);  // stepped by hand unless a test lets the clock run it
    }
    // Finds the shown sprite by pointer, so -1 means that no face has been set since the image was
    // last cleared.
    int Face() const {
        const auto shown = loader->diceImage1->sprite();
        for (std::size_t i = 0; i < loader->diceSprite1.size(); ++i) {
            if (loader->diceSprite1[i] == shown) return static_cast<int>(i);
        }
        return -1;
    }

    testkit::Harness harness;
    DiceLoading* loader = nullptr;
};

TEST_F(MatchmakingSpinnerTest, FaceEveryHalfSecondWithCarryOver) {
    // Steps of 0.3 s: faces at 0.6 s (0.1 left) and 1.2 s (0.2 left), none between.
    const std::vector<bool> shown = {false, true, false, true, true};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each step, so a face counts only if this very step chose it.
        loader->diceImage1->SetSprite(nullptr);
        loader->Step(0.3f);
        EXPECT_EQ(Face() >= 0, shown[i]);
    }
    // The fifth step brings the carried 0.2 s to 0.5 s, which shows a face and leaves about
    // nothing.
    EXPECT_NEAR(loader->_timer, 0.0f, 1e-5);
}

// Each step is one full interval and picks a face. The set must equal 0 to 4, so a missing face
// fails as well as index 5.
TEST_F(MatchmakingSpinnerTest, NeverTheSixthFace) {
    std::set<int> faces;
    for (int i = 0; i < 500; ++i) {
        loader->Step(0.5f);
        faces.insert(Face());
    }
    EXPECT_EQ(faces, (std::set<int>{0, 1, 2, 3, 4}));
}

// 0.45 s is short of the half second and 0.55 s is past it.
TEST_F(MatchmakingSpinnerTest, RunsOnThePhysicsClock) {
    loader->SetEnabled(true);
    harness.RunFor(0.45);
    EXPECT_EQ(Face(), -1);
    harness.RunFor(0.1);
    EXPECT_GE(Face(), 0);
}

// 90 degrees per second over two half-second steps gives 90; the tilt about x and z must survive.
TEST_F(MatchmakingSpinnerTest, DieSpinsAboutTheVerticalAxisOnly) {
    auto* object = engine::GameObject::Create("die");
    object->transform()->SetLocalEulerAngles({10, 0, 20});
    auto* die = object->AddComponent<DiceRotation>();
    die->rotationSpeed = 90;
    die->SetEnabled(false);
    die->Step(0.5f);
    die->Step(0.5f);
    const engine::Vector3 angles = object->transform()->localEulerAngles();
    EXPECT_FLOAT_EQ(die->z, 90);
    EXPECT_NEAR(angles.x, 10, 1e-3);
    EXPECT_NEAR(angles.y, 90, 1e-3);
    EXPECT_NEAR(angles.z, 20, 1e-3);
}

}  // namespace
}  // namespace forest
