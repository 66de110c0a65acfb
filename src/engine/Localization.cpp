/*
 * Keeps one process-wide language name behind a mutex and hands out copies of it, so a caller's
 * string doesn't change when another thread sets the language.
 */
#include "engine/Localization.h"

#include <mutex>

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::string language = Localization::kPersian;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

std::string Localization::CurrentLanguage() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.language;
}

void Localization::SetLanguage(std::string_view name) {
    {
        // This scope releases the mutex before the event, since a listener calling CurrentLanguage
        // would lock it again.
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.language = std::string(name);
    }
    // Raised outside the lock: listeners read the language back.
    LanguageApplied().Raise();
}

bool Localization::IsPersian() {
    return CurrentLanguage() == kPersian;
}

Event<>& Localization::LanguageApplied() {
    static Event<> event;
    return event;
}

}  // namespace engine
