/*
 * Grants and request counts sit in two maps inside one function-local static, shared by the whole
 * process. Request only counts, so a grant changes through Answer or Reset.
 */
#include "platform/VoicePermissions.h"

namespace platform {

namespace {

struct State {
    std::map<std::string, bool> granted;
    std::map<std::string, int> requests;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

bool RuntimePermissions::IsGranted(const std::string& permission) {
    // Looked up with find, so asking adds no entry; an unanswered permission reads as not granted.
    const auto it = Current().granted.find(permission);
    return it != Current().granted.end() && it->second;
}

void RuntimePermissions::Request(const std::string& permission) {
    ++Current().requests[permission];
}

int RuntimePermissions::Requests(const std::string& permission) {
    const auto it = Current().requests.find(permission);
    return it == Current().requests.end() ? 0 : it->second;
}

void RuntimePermissions::Answer(const std::string& permission, bool granted) {
    Current().granted[permission] = granted;
}

void RuntimePermissions::Reset() {
    Current() = State{};
}

}  // namespace platform
