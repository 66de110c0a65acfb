#pragma once
// The current interface language. Screens pick Persian texts when the name is exactly
// "Persian" and English ones otherwise; components that follow the language listen to
// LanguageApplied, raised each time a language is set.
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

class Localization {
  public:
    static constexpr const char* kPersian = "Persian";
    static constexpr const char* kEnglish = "English";

    // The language name; "Persian" until set.
    static std::string CurrentLanguage();
    // Stores the name as given (no case folding) and raises LanguageApplied, also when the name
    // is unchanged, so that late-built screens can be refreshed.
    static void SetLanguage(std::string_view name);
    // True when the current language is exactly "Persian".
    static bool IsPersian();
    static Event<>& LanguageApplied();
};

}  // namespace engine
