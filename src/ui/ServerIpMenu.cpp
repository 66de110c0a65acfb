/*
 * Runs the address panel from opening to hand-over. Show fills the field from the stored address,
 * IpChanged keeps the back button in step with the typing, and Hide passes the text on through
 * HandOver if there is still no connection. The connection state is asked anew at both ends, so a
 * session that connects while the panel is open leaves the address alone.
 */
#include "ui/ServerIpMenu.h"

#include <exception>

#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "ui/LoadingMenu.h"
#include "ui/MenuManagerNakma.h"
#include "ui/UiPorts.h"

namespace forest {

namespace {

// Null accepts the value; otherwise the returned text is the complaint.
const char* ZeroOrOne(const int& v) {
    return v == 0 || v == 1 ? nullptr : "must be 0 or 1";
}

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(kSpace);
    // Blank text must leave here, because npos would make substr throw.
    if (first == std::string_view::npos) return {};
    // For " abc\n" first is 1 and the last kept index is 3, so the length is 3 - 1 + 1 = 3.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

bool Connected() {
    auto* session = NakamaSessionManager::Instance();
    return session && session->IsConnected();
}

}  // namespace

const engine::SettingKey<int> ServerIpMenu::kDeveloperPanelsSetting{"developerPanels", 0,
                                                                    ZeroOrOne};

bool ServerIpMenu::IsHostText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        // Plain ranges keep the test independent of the locale and reject the bytes of non-ASCII
        // letters.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '-' && c != ':') return false;
    }
    return true;
}

void ServerIpMenu::Show() {
    Menu::Show();
    auto* stack = MenuManagerNakma::Instance();
    if (Connected()) {
        if (stack) stack->HideTopMenu();
        return;
    }
    const std::string stored = engine::Prefs::GetString(kServerIpKey, "");
    if (auto* field = ip.TryGet()) field->SetTextWithoutNotify(stored);
    // Bound once: a second binding would make one back click close two panels.
    if (!bound_) {
        bound_ = true;
        SetBackButtonHandler([] {
            if (auto* s = MenuManagerNakma::Instance()) s->HideTopMenu();
        });
        if (auto* field = ip.TryGet())
            field->onValueChanged.AddListener(this, [this](const std::string& t) { IpChanged(t); });
    }
    // The field was filled without notifying, so the back button's state has to be set by hand.
    IpChanged(stored);
}

void ServerIpMenu::IpChanged(const std::string& text) {
    if (auto* button = backButton.TryGet()) button->SetInteractable(!Trim(text).empty());
}

void ServerIpMenu::Hide() {
    try {
        Menu::Hide();
        // Runs after the base has closed this panel, so the connecting panel opens on top of what
        // remains.
        if (!Connected()) HandOver();
    } catch (const std::exception& e) {
        engine::log().error("{}: closing the address panel failed: {}", name(), e.what());
    } catch (...) {
        engine::log().error("{}: closing the address panel failed", name());
    }
}

void ServerIpMenu::HandOver() {
    // Must be an owning string: Trim returns a view into a temporary that dies at the end of this
    // statement.
    const std::string text(Trim(ip ? ip->text() : std::string()));
    if (!IsHostText(text)) {
        engine::log().warn("\"{}\" is not a host name or address; the server address stays",
                           ip ? ip->text() : std::string());
    } else {
        if (auto& setIp = UiPorts::Current().setIp) {
            setIp(text);
        } else {
            engine::log().error("{}: no session to take the server address", name());
        }
        // Stored even when no session took it, so the next Show offers it again.
        engine::Prefs::SetString(kServerIpKey, text);
    }
    // Reached for a rejected text too: the connecting panel opens either way.
    auto* stack = MenuManagerNakma::Instance();
    auto* loading = LoadingMenu::Instance();
    if (stack && loading) {
        stack->ShowMenu(loading, false);
    } else {
        engine::log().error("{}: no panel stack or connecting panel to open", name());
    }
}

void ServerIpMenu::ClearPlayerPrefs() {
    engine::Prefs::SetString("nakama.authToken", "");
    engine::Prefs::SetString("nakama.deviceId", "");
}

}  // namespace forest
