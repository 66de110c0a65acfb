#pragma once
// The clan screen's scene: the paged panel (page 0 the search bar, page 1 the own clan's header,
// page 4 the creation form), the search and details tabs, the row templates with their "Open"
// and "Close" triggers and rank sprites, the management buttons and the clan chat window.
// Main thread only.
#include "chat/ClanPanel.h"

namespace engine {
class Transform;
}

namespace forest::clanscene {

constexpr const char* kSearchRow = "clan search result row";
constexpr const char* kMemberRow = "clan member row";

struct ClanScreen {
    ClanPanel* panel = nullptr;
    ClanCreationPanel* creation = nullptr;
    MenuManagerUI* pages = nullptr;
};

void RegisterTemplates();

// The screen under `parent`, active; its panel starts on the next frame.
ClanScreen BuildClanScreen(engine::Transform* parent);

}  // namespace forest::clanscene
