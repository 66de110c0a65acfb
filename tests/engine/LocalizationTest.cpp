/*
 * Checks that listeners hear every SetLanguage call, even one repeating the current name, and that
 * the name comparison is case-sensitive.
 */
#include "engine/Localization.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Localization;

class LocalizationTest : public ::testing::Test {
  protected:
    // The language and the listeners are static and outlive a test. Listeners are cleared first,
    // since resetting the language would otherwise call one that captured a local of the finished
    // test.
    void TearDown() override {
        Localization::LanguageApplied().Clear();
        Localization::SetLanguage(Localization::kPersian);
    }
};

TEST_F(LocalizationTest, StartsPersianAndTellsListenersOfEveryChange) {
    EXPECT_EQ(Localization::CurrentLanguage(), "Persian");
    EXPECT_TRUE(Localization::IsPersian());

    std::vector<std::string> seen;
    Localization::LanguageApplied().Add([&] { seen.push_back(Localization::CurrentLanguage()); });
    Localization::SetLanguage("English");
    Localization::SetLanguage("English");
    Localization::SetLanguage("persian");  // only the exact name counts as Persian
    EXPECT_FALSE(Localization::IsPersian());
    Localization::SetLanguage("Persian");
    EXPECT_TRUE(Localization::IsPersian());
    EXPECT_EQ(seen, (std::vector<std::string>{"English", "English", "persian", "Persian"}));
}

}  // namespace
