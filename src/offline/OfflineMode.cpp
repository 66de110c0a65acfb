/*
 * Takes the players from the seat count through the seat rows to the board and charges the entry
 * fee on the way. ShowOffline opens the page, GotoPlayer shows one row per seat, and StartGame
 * launches the DecCoin exchange. StartGameDecCoin then deals, stores and starts a game, but only
 * after the server answers "ok" or, with no usable reply, the local balance check passes.
 * ResumeGame skips the fee and goes to the board with the keys already stored. Page, rows and
 * saved game meet in the stored settings, so a game's keys must be written before the table
 * starts.
 */
#include "offline/OfflineMode.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "board/CameraController.h"
#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "core/configGame.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace forest {

namespace {

constexpr int kFee = CurancyManager::kOfflineFee;

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void ShowOfflineEntry(bool shown) {
    if (auto* boot = configGame::Instance()) SetShown(boot->offlineButton, shown);
}

std::string StatusOf(const std::string& payload) {
    // An unparsable reply throws: it is settled like no reply at all.
    const auto parsed = nlohmann::json::parse(payload);
    // Valid JSON that is no object, lacks "status" or holds a non-string there gives an empty
    // status. DecCoin treats that as a refusal, not as a missing reply, so no local game starts
    // from it.
    const auto it = parsed.is_object() ? parsed.find("status") : parsed.end();
    return it != parsed.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

engine::Task<std::string> SessionFeeServer::DecCoin() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) throw std::runtime_error("no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    // Tested after the renewed authentication, because that may still leave no session. The throw
    // reaches the catch in OfflineMode::DecCoin and leads to the local ledger.
    if (!session->Session) throw std::runtime_error("no session");
    auto reply = co_await session->Client().RpcAsync(*session->Session, "DecCoin", "");
    co_return reply.payload;
}

// --- seat rows --------------------------------------------------------------------------------

void OfflinePlayer::OnEnable() {
    // GotoPlayer hides and shows the rows again and again, so the settings are read on the first
    // enable only.
    if (loaded_) return;
    loaded_ = true;
    // The default name doubles as the key: an unset key gives the default name back.
    playerNameUsed = engine::Prefs::GetString(playerName, playerName);
    if (textName) textName->SetText(engine::RtlText::EscapeTags(playerNameUsed));
    ShowAvatar(engine::Prefs::GetString(playerName + "sex", "boy") == "boy");
    // Set without notification, so restoring the stored switch does not count as a change made by
    // the player.
    if (bot) bot->SetIsOnWithoutNotify(engine::Prefs::GetInt(playerName + "bot", 0) == 1);
}

void OfflinePlayer::ShowAvatar(bool boy) {
    // The button on show is the one for the other choice: a boy avatar leaves only gButton
    // visible. With color "Red" the address becomes "Boy-Red" or "Girl-Red".
    SetShown(bButton, !boy);
    SetShown(gButton, boy);
    avatarAddress_ = (boy ? "Boy-" : "Girl-") + color;
    if (avatar) avatar->SetSpriteAddress(avatarAddress_);
}

void OfflinePlayer::ChangeAvatarBoy() {
    engine::Prefs::SetString(playerName + "sex", "boy");
    ShowAvatar(true);
}

void OfflinePlayer::ChangeAvatarGirl() {
    engine::Prefs::SetString(playerName + "sex", "girl");
    ShowAvatar(false);
}

void OfflinePlayer::BotActive() {
    engine::Prefs::SetInt(playerName + "bot", bot && bot->isOn() ? 1 : 0);
}

void OfflinePlayer::GoToChangeName() {
    if (!changeName) return;
    changeName->player = this;
    changeName->gameObject()->SetActive(true);
}

// Stores the new name under playerName and leaves playerName itself unchanged. It is the stem of
// the "sex" and "bot" keys, so altering it here would cut the row off from its stored choices. The
// raw text is kept, and tags are escaped only for display.
void OfflinePlayer::ChangeName(const std::string& name) {
    engine::Prefs::SetString(playerName, name);
    playerNameUsed = name;
    if (textName) textName->SetText(engine::RtlText::EscapeTags(name));
    if (changeName) changeName->gameObject()->SetActive(false);
}

void OfflineChangeName::ChangeName() {
    if (player) player->ChangeName(input ? input->text() : std::string());
}

void EndGameOffline::SetWinner(int seat) {
    const SeatLook* look = SeatLookOf(seat);
    if (!look || !winer) return;
    std::string name;
    // SeatLookOf has already refused seats outside 0..5, so the index fits the array. Without a
    // page or a row the banner is still written, with an empty name.
    if (auto* page = OfflineMode::Instance();
        page && page->player[static_cast<std::size_t>(seat)]) {
        name = page->player[static_cast<std::size_t>(seat)]->playerNameUsed;
    }
    winer->SetText("برنده : " + engine::RtlText::EscapeTags(name));
    winer->SetColor(look->color);
}

// --- the page ---------------------------------------------------------------------------------

void OfflineMode::OfflineGameActive() {
    offline = true;
    SetShown(onlineButton, true);
}

bool OfflineMode::SavedGameUsable() const {
    if (engine::Prefs::GetInt("gameActive", 0) != 1) return false;
    // Without a table the board counts 0 tiles, so a stored position of 1 or more is refused while
    // the home value -1 still passes.
    const int tiles = table_ ? table_->BoardTiles() : 0;
    if (const auto fault = CheckSavedGame(ReadSavedGame(), tiles)) {
        engine::log().warn("offline saved game not offered: {}", *fault);
        return false;
    }
    return true;
}

void OfflineMode::ShowOffline() {
    // Hidden too when the saved game is over or unusable: the button only ever resumes a good one.
    SetShown(resume, SavedGameUsable());
    SetShown(offlinePage, true);
    SetShown(sumChange, true);
    SetShown(players, false);
    allPlayer = engine::Prefs::GetInt("allPlayers", allPlayer);
    // A stored count outside 2..6 falls back to the minimum, not to the nearest limit: 9 becomes
    // 2.
    if (allPlayer < kOfflineMinSeats || allPlayer > kOfflineSeats) allPlayer = kOfflineMinSeats;
    ShowSum();
}

void OfflineMode::ShowSum() {
    if (sum) sum->SetText(std::to_string(allPlayer));
}

void OfflineMode::ChangeSumPlus() {
    if (allPlayer <= kOfflineSeats - 1) ++allPlayer;
    ShowSum();
}

void OfflineMode::ChangeSumDec() {
    if (allPlayer > kOfflineMinSeats) --allPlayer;
    ShowSum();
}

void OfflineMode::GotoPlayer() {
    SetShown(sumChange, false);
    SetShown(players, true);
    // All rows are hidden first, so going back and lowering the count from 5 to 3 leaves rows 0..2
    // and not the old five.
    for (auto& row : player) {
        if (row) SetShown(row->playerObj ? row->playerObj : engine::Ref(row->gameObject()), false);
    }
    for (int i = 0; i < allPlayer; ++i) {
        auto& row = player[static_cast<std::size_t>(i)];
        if (row) SetShown(row->playerObj ? row->playerObj : engine::Ref(row->gameObject()), true);
    }
}

void OfflineMode::BackToSum() {
    SetShown(sumChange, true);
    SetShown(players, false);
}

void OfflineMode::StartGame() {
    // A second press during an exchange must not charge again. The test is here and not in
    // DecCoin, so code that awaits DecCoin directly has to look at Exchanging() itself.
    if (exchanging_) return;
    if (auto* m = GamePorts::Menu()) m->ShowLoading();
    engine::Forget(DecCoin());
}

void OfflineMode::HideLoading() {
    if (auto* m = GamePorts::Menu()) m->HideLoading();
}

void OfflineMode::ShowNoCoin() {
    if (auto* wallet = CurancyManager::Instance()) SetShown(wallet->noCurrency, true);
    HideLoading();
}

void OfflineMode::ShowErrorPanel() {
    HideLoading();
    if (auto* m = GamePorts::Menu()) {
        m->ShowError();
    } else {
        SetShown(error, true);
    }
}

// Settles the fee in one of four ways: no usable reply goes to the local ledger, "ok" starts the
// game and lowers the wallet, "noCoin" shows the coin panel, and any other status shows the error
// panel.
engine::Task<void> OfflineMode::DecCoin() {
    exchanging_ = true;
    std::string reply, status;
    bool answered = false;
    try {
        if (!feeServer_) throw std::runtime_error("no fee server");
        reply = co_await feeServer_->DecCoin();
        status = StatusOf(reply);
        // Set last, after StatusOf, so a reply that fails to parse still counts as unanswered. An
        // empty status alone could not tell that case from a refusal.
        answered = true;
    } catch (const std::exception& e) {
        engine::log().warn("DecCoin failed ({}); the fee goes to the local ledger", e.what());
    }
    if (!answered) {
        if (CanPayLocally()) {
            try {
                StartGameDecCoin();
                // Counted once the game stands: a game that was never set up is not owed.
                engine::Prefs::SetInt("OfflineM", engine::Prefs::GetInt("OfflineM", 0) + 1);
            } catch (const std::exception& setup) {
                engine::log().error("offline game not set up: {}", setup.what());
                ShowErrorPanel();
            }
        }
    } else if (status == "ok") {
        // The server has charged: whatever happens now, nothing goes to the local ledger.
        try {
            StartGameDecCoin();
        } catch (const std::exception& e) {
            engine::log().error("offline game not set up after the fee was charged: {}", e.what());
            ShowErrorPanel();
        }
        // Outside the try block, so the wallet shows the charge even when the board could not be
        // set up.
        if (auto* wallet = CurancyManager::Instance()) {
            wallet->SubCurancy(kFee, "OfflineGame", "OfflineGame");
        }
    } else if (status == "noCoin") {
        ShowNoCoin();
    } else {
        engine::log().warn("DecCoin refused: {}", reply);
        ShowErrorPanel();
    }
    exchanging_ = false;
}

bool OfflineMode::CanPayLocally() {
    SetShown(error, false);
    SetShown(errorNakama, false);
    const int balance = engine::Prefs::GetInt("MyG", 1000);
    const int owed = engine::Prefs::GetInt("OfflineM", 0);
    // Passes only when the balance exceeds the fee times the owed games plus one, so at least one
    // coin is left over. With 1000 coins and 2 games owed, three fees must come to less than 1000.
    if (balance - kFee * owed < kFee + 1) {
        ShowNoCoin();
        return false;
    }
    return true;
}

void OfflineMode::StartGameDecCoin() {
    HideLoading();
    ShowOfflineEntry(false);
    // Thrown before WriteNewGame, so without a board the keys of an earlier game stay untouched.
    if (!table_) throw std::runtime_error("no offline board");
    WriteNewGame(DealNewGame(allPlayer));
    // The board takes the page's place until the players leave it.
    SetShown(offlinePage, false);
    SetShown(menu, false);
    SetShown(game, true);
    if (auto* camera = CameraController::Instance()) camera->ZoomOut();
    table_->StartGame();
}

void OfflineMode::ResumeGame() {
    // Checked again at the press, since the stored keys may have changed after the button was
    // shown.
    if (!SavedGameUsable()) {
        SetShown(resume, false);
        return;
    }
    ShowOfflineEntry(false);
    // The check above has just found this key within 2..6, so the default 0 does not come into
    // play.
    allPlayer = engine::Prefs::GetInt("allPlayers", 0);
    SetShown(players, true);
    SetShown(offlinePage, false);
    SetShown(menu, false);
    SetShown(game, true);
    if (auto* camera = CameraController::Instance()) camera->ZoomOut();
    if (table_) table_->ResumeGame();
}

void OfflineMode::ShowExitGame() {
    SetShown(exit, true);
}

void OfflineMode::ExitGame() {
    if (offline) ShowOfflineEntry(true);
    // Leaving gives the game up: with this key at 0, SavedGameUsable returns false until
    // WriteNewGame sets it to 1 again.
    engine::Prefs::SetInt("gameActive", 0);
    if (table_) table_->ResetScenes();
    SetShown(exit, false);
    SetShown(offlinePage, true);
    SetShown(sumChange, true);
    SetShown(players, false);
    SetShown(menu, true);
    SetShown(game, false);
}

}  // namespace forest
