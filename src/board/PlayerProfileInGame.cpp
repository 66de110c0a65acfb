/*
 * Fills a profile card from an asynchronous user lookup and sends friend requests and reports for
 * the player on it. ShowProfilePlayer blanks the card, bumps opening_ and asks the directory; the
 * reply reaches Fill only while that number is still current. SendFriendsRequest needs the id that
 * Fill stores, while SendReport works from the name alone.
 */
#include "board/PlayerProfileInGame.h"

#include "board/PlayerFace.h"
#include "engine/JsonNode.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace forest {

void PlayerProfileInGame::ShowProfilePlayer(const std::string& name) {
    // A new opening: nothing of the previous player stays, and a slower earlier reply is dropped.
    const std::uint64_t opening = ++opening_;
    lookedUp_ = false;
    username = name;
    user.reset();
    userId.clear();
    profileImage.clear();
    for (std::string* t : {&playerName, &allGame, &allMoney, &win2, &win4, &win6, &trueAnswer,
                           &falseAnswer, &kickPlayer, &doubleDice}) {
        t->clear();
    }
    playerNameColor = engine::Color::White();
    if (profilePanel) profilePanel->SetActive(true);
    if (button) button->SetActive(true);
    if (!users_) return;
    // The callback may run after the card is gone, so it holds a Ref and checks it instead of
    // capturing a bare this.
    engine::Ref<PlayerProfileInGame> self(this);
    users_->GetUsers(name, [self, opening](std::optional<std::vector<LookedUpUser>> reply) {
        PlayerProfileInGame* card = self.TryGet();
        if (!card || opening != card->opening_) return;
        if (!reply) {
            engine::log().warn("profile card: users lookup of {} failed", card->username);
            return;
        }
        if (reply->empty()) return;
        // If several users come back, the last one is shown; an empty reply leaves the card blank.
        card->Fill(reply->back());
    });
}

void PlayerProfileInGame::Fill(const LookedUpUser& u) {
    user = u;
    userId = u.id;
    lookedUp_ = true;
    playerName =
        u.displayName == "مهمان" && !engine::Localization::IsPersian() ? "guest" : u.displayName;
    // Empty metadata is read as an empty object, so a new account is not logged as malformed.
    const auto json = engine::JsonNode::TryParse(u.metadata.empty() ? "{}" : u.metadata);
    if (json) {
        const engine::JsonNode& m = *json;
        auto text = [&](const char* key, std::string& out) {
            // An absent key leaves the field empty, as the opening cleared it.
            if (m.HasKey(key)) out = m[key].Dump();
        };
        if (m.HasKey("MoneyWins")) allMoney = m["MoneyWins"].Dump() + "<sprite=0>";
        if (m.HasKey("goldName")) {
            playerNameColor =
                m["goldName"].AsDouble() > users_->NowTime() ? gold : engine::Color::White();
        }
        // Totals the three table sizes: 4, 3 and 2 games give "9".
        allGame = std::to_string(m["GamesPlayed2"].AsInt() + m["GamesPlayed4"].AsInt() +
                                 m["GamesPlayed6"].AsInt());
        text("GamesWin2", win2);
        text("GamesWin4", win4);
        text("GamesWin6", win6);
        text("TrueAnswer", trueAnswer);
        text("FalseAnswer", falseAnswer);
        text("KickPlayer", kickPlayer);
        text("DoubleDice", doubleDice);
    } else {
        engine::log().warn("profile card: metadata of {} is no JSON", username);
    }
    if (!u.avatarUrl.empty()) profileImage = ChacraterString(u.avatarUrl);
}

void PlayerProfileInGame::SendFriendsRequest() {
    if (!users_ || !lookedUp_ || userId.empty()) return;
    if (userId == users_->OwnUserId()) return;
    engine::Ref<PlayerProfileInGame> self(this);
    const std::uint64_t opening = opening_;
    users_->AddFriend(userId, [self, opening](bool added) {
        PlayerProfileInGame* card = self.TryGet();
        // Without the opening check, a late success for one player would hide the button on the
        // card of the next.
        if (!card || !added || opening != card->opening_) return;
        if (card->button) card->button->SetActive(false);
    });
}

void PlayerProfileInGame::SendReport() {
    if (!users_ || username.empty() || username == users_->OwnUserName()) return;
    users_->ShowReport(username);
}

}  // namespace forest
