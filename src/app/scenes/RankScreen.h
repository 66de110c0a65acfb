#pragma once
// The menu's leaderboard screen: five board pages (all-time wins, right guesses, captures,
// weekly and daily wins) behind a tab row, each with the own-rank row, a masked list the
// player drags, and for the timed boards the countdown to the reset. Main thread only.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class LeaderboardPanel;
class leadrbord;

inline constexpr const char* kRankRowTemplate = "leaderboard row";
inline constexpr const char* kGlobalRowTemplate = "global leaderboard row";

struct RankScreen {
    engine::GameObject* root = nullptr;  // hidden; the menu hub opens it
    leadrbord* screen = nullptr;
    engine::GameObject* globalButton = nullptr;  // for the panel stack to bind
};

// Under `parent` (a canvas laid out at 800 x 600); registers the row template.
RankScreen BuildRankScreen(engine::Transform* parent);

// The global board panel (everybody, the player's clan, the player's friends, paged) under
// `parent`, hidden; a panel of the panel stack, opened by the stack's buttons.
LeaderboardPanel* BuildGlobalBoardPanel(engine::Transform* parent);

}  // namespace forest
