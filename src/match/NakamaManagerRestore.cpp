// Restore after a rejoin (op 9, the whole match) and resynchronisation (op 999, the running
// state without the deal).
#include <algorithm>

#include "board/CardManager.h"
#include "board/ClientMove.h"
#include "board/Key.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/RankInGameManager.h"
#include "board/move.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "match/MatchCallText.h"
#include "match/MatchMessageBackToGame.h"
#include "match/MatchMessageBackToGamePing.h"
#include "match/NakamaManager.h"

namespace forest {

namespace {

constexpr const char* kKickedLabel = "اخراج از بازی";
constexpr const char* kLeftLabel = "از بازی رفته";

// Every present player of a restore record, in number order.
template <class R>
void PutPlayersBack(NakamaManager& hub, const R& record) {
    // The same k reads every per-seat value of the record, so name, answers, passes, tile and exit
    // mark always belong to one player.
    for (std::size_t k = 0; k < kSeatCount; ++k) {
        const auto& user = record.User(k);
        // A seat without a name is skipped, so a table with fewer players than kSeatCount touches
        // only the seats it uses.
        if (!user) continue;
        hub.SetUserBackToGAame(*user, record.TrueAnswer(k), record.TurnPass(k),
                               record.PlayerPosition(k), record.ExitPlayer(k));
    }
}

}  // namespace

void NakamaManager::OnBackToGame(const std::string& body) {
    const auto record = MatchMessageBackToGame::Parse(body);
    // A missing field becomes an empty string or list here, so the code below never has to test
    // the optional again. The result handlers later pass _table to MatchSettings::TableSize.
    _table = record.Table.value_or("");
    const std::vector<std::string> seats = record.Pos.value_or(std::vector<std::string>{});
    MatchFieldsPatch deal;
    deal.Pos = seats;
    deal.box = record.Box.value_or(std::vector<int>{});
    deal.image = record.Image.value_or(std::vector<int>{});
    deal.currentImageNumber = record.CurrentImageNumber;
    deal.dice1 = record.Dice1;
    deal.dice2 = record.Dice2;
    // The match pointer can be null at this point; the id is then stored as an empty string.
    deal.matchId = match ? match->matchId : std::string();
    ApplyFields(deal);

    // A client that is not yet in the match builds everything: seat tables, event items, skins,
    // accounts, then the board. A client already in it keeps all that and at most has its seats
    // put back.
    if (!imInGame) {
        BuildSeatTables(seats, true);
        if (ports_->ItemEventActive()) {
            const std::vector<int> items = record.Items.value_or(std::vector<int>{});
            MatchFieldsPatch fields;
            fields.items = items;
            fields.itemNumber = 0;
            ApplyFields(fields);
            // At most itemEvent items, and only on tiles the board has.
            const std::size_t count =
                std::min(items.size(), static_cast<std::size_t>(std::max(0, Fields().itemEvent)));
            // The clamp to 0 above comes before the cast because a negative itemEvent would turn
            // into a huge size_t and let the whole list through. A skipped tile is not replaced by
            // a later one: with itemEvent 3 and items 4, 0, 7, 9 only the first three are looked
            // at, and tiles 4 and 7 are placed.
            std::vector<int> placed;
            for (std::size_t k = 0; k < count; ++k) {
                if (items[k] >= 1 && items[k] <= onlineTileCount) {
                    placed.push_back(items[k]);
                } else {
                    engine::log().warn("Event item skipped: tile {} is not on the board", items[k]);
                }
            }
            ports_->PlaceEventItems(placed);
        }
        DressSeats({&record.Skin1, &record.Skin2, &record.Skin3, &record.Skin4, &record.Skin5,
                    &record.Skin6});
        std::vector<std::string> otherNames;
        const std::string own = Own();
        for (const auto& name : seats) {
            if (name != own) otherNames.push_back(name);
        }
        if (core.GetUserAccount) core.GetUserAccount(otherNames);
        // This method raises imInGame only further down, after the seats are back.
        // SetUserBackToGAame reads that flag to decide whether a seat also needs its running dice
        // or interface cleared.
        PutPlayersBack(*this, record);
        StartBoard(true);
        ports_->AcceptInvitationsAgain(engine::Prefs::GetString("lastParty"));
        matchPlayed_ = true;
    } else if (Fields().allTurnNumber < record.allTurnNumber) {
        // The comparison must use the stored turn count before it is overwritten below. With 7
        // stored and 9 in the record, turns were missed and every named seat is put back; with 7
        // in both, the pawns stay where they are and only the turn resumes.
        PutPlayersBack(*this, record);
    }

    MatchFieldsPatch number;
    number.allTurnNumber = record.allTurnNumber;
    ApplyFields(number);
    imInGame = true;
    const std::vector<int> memories = record.MemoriesMe.value_or(std::vector<int>{});
    Heard("move", Move(), [&] { return "SetMemoriesToBack(" + calltext::Ints(memories) + ")"; });
    Move().SetMemoriesToBack(memories);
    ShowOutTree();
    // Resuming comes last because it may start a roll on a seat, which needs the seat tables, pawn
    // positions and memories already in place.
    ResumeTurn(record.Turn, record.Dice1, record.Dice2, record.TurnTime, record.BotUserHandle,
               record.MemoriesBot.value_or(std::vector<int>{}));
}

void NakamaManager::OnResync(const std::string& body) {
    const auto record = MatchMessageBackToGamePing::Parse(body);
    if (auto* sign = wifiStatus.TryGet()) sign->SetActive(false);
    engine::log().info("999 omaaaaaaaaaaaaaaaaaaaaaaaaaad");
    MatchFieldsPatch fields;
    fields.currentImageNumber = record.CurrentImageNumber;
    fields.dice1 = record.Dice1;
    fields.dice2 = record.Dice2;
    ApplyFields(fields);
    // A lead of one turn is tolerated and leaves the pawns alone; two or more puts them back. With
    // 10 stored, a record at 11 changes no seat and a record at 12 restores them all. The stored
    // count is updated only after this test, since the difference would otherwise be 0.
    if (record.allTurnNumber - Fields().allTurnNumber >= 2) PutPlayersBack(*this, record);
    MatchFieldsPatch number;
    number.allTurnNumber = record.allTurnNumber;
    ApplyFields(number);
    imInGame = true;
    ShowOutTree();
    ResumeTurn(record.Turn, record.Dice1, record.Dice2, record.TurnTime, record.BotUserHandle,
               record.MemoriesBot.value_or(std::vector<int>{}));
}

// Hands the running turn to whoever holds it: the local controller for the own turn, otherwise the
// ClientMove of the named seat. Both restore handlers end here, so a change affects the rejoin and
// the resynchronisation alike.
void NakamaManager::ResumeTurn(const std::optional<std::string>& turn, int dice1, int dice2,
                               int turnTime, const std::optional<std::string>& botUserHandle,
                               std::vector<int> memoriesBot) {
    // Without a turn in the record the stored turn stays as it was and nothing is rolled.
    if (!turn) return;
    MatchFieldsPatch fields;
    fields.turn = *turn;
    ApplyFields(fields);
    if (IsOwn(turn)) {
        // One die other than zero is enough: 4 and 0 are passed on, while 0 and 0 leave the
        // controller untouched.
        if (dice1 != 0 || dice2 != 0) {
            Heard("move", Move(), [&] {
                return "CallBackDiceBackToGame(" + std::to_string(dice1) + "," +
                       std::to_string(dice2) + "," + std::to_string(turnTime) + ")";
            });
            Move().CallBackDiceBackToGame(dice1, dice2, turnTime);
        }
        return;
    }
    // True when the record's bot handle is this client's own name, which makes this client the one
    // that plays the bot's seat.
    const bool botPlayer = IsOwn(botUserHandle);
    // Only a bot played here stops on 0 and 0. For any other seat the zeros still go on to
    // StartSeatRoll and SetDice.
    if (botPlayer && dice1 == 0 && dice2 == 0) return;
    auto& client = ClientOf(*turn);
    StartSeatRoll(dice1, dice2, botPlayer, std::move(memoriesBot), *turn);
    Heard("ClientMove", client, [&] {
        return "SetDice(" + std::to_string(dice1) + "," + std::to_string(dice2) + "," +
               std::to_string(turnTime) + ")";
    });
    client.SetDice(dice1, dice2, turnTime);
}

// Puts one player back from the record. Other players are handled through their pawn and
// ClientMove, the own player through the local controller, and both paths sort the player into out
// of the match or still on the board.
void NakamaManager::SetUserBackToGAame(const std::string& user, int trueAnswers, int turnPass,
                                       int tile, int exitMark) {
    if (user != Own()) {
        const int seat = SeatOf(user);
        auto& pawn = PawnOf(user);
        auto& client = ClientOf(user);
        TrueAnswer(seat, trueAnswers);
        Heard("ClientMove", client, [&] { return "TurnPass(" + std::to_string(turnPass) + ")"; });
        client.TurnPass(turnPass);
        auto* panel = client.profile.TryGet();
        auto* face = pawn.GetComponent<PlayerFace>();
        const engine::Ref<engine::GameObject> pawnRef(&pawn);
        // The exit mark is tested before the passes, so it wins: a player with exitMark 1 and
        // turnPass 0 gets the label for leaving and goes through ExitFromRank, not KickFromRank.
        if (exitMark == 1) {
            if (panel) SetTextInfo(*panel, kLeftLabel);
            if (face) SetCharacterText(*face, kLeftLabel);
            ports_->GoToStart(pawnRef);
            ExitFromRank(user);
        } else if (turnPass <= 0) {
            if (face) SetCharacterText(*face, kKickedLabel);
            if (panel) SetTextInfo(*panel, kKickedLabel);
            ports_->GoToStart(pawnRef);
            KickFromRank(user);
        } else {
            ports_->SetPlayerBackToGame(pawnRef, tile);
            // ResetDice9 runs only when the seat was already in play here. During the first
            // restore imInGame has not yet been raised by OnBackToGame.
            if (imInGame) {
                Heard("ClientMove", client, [] { return "ResetDice9()"; });
                client.ResetDice9();
            }
        }
        return;
    }
    auto& controller = Move();
    Heard("move", controller, [&] { return "TrueAnswer(" + std::to_string(trueAnswers) + ")"; });
    controller.TrueAnswer(trueAnswers);
    OwnTurnPass(controller, turnPass);
    // One remaining pass keeps the player in; zero or less ends the match for them. The exit mark
    // is not consulted for the own player.
    if (turnPass <= 0) {
        if (auto* face = controller.playerFace.TryGet()) SetCharacterText(*face, kKickedLabel);
        if (auto* panel = controller.profileManager.TryGet()) SetTextInfo(*panel, kKickedLabel);
        KickFromRank(user);
        if (auto* panel = loser.TryGet()) panel->Rewarded(0, true);
        // With loserMan set, a later OnResult only shows the exit control and does not open a
        // second panel. The panel is opened directly instead of through ShowLoss, so the "fail"
        // progression and the loss event are not sent from here.
        loserMan = true;
        OwnGoToStart(controller);
        // Returning here keeps the tile from the record from pulling the pawn off the start again.
        return;
    }
    Heard("move", controller, [&] { return "SetPlayerBackToGame(" + std::to_string(tile) + ")"; });
    controller.SetPlayerBackToGame(tile);
    if (imInGame) {
        Heard("move", controller, [] { return "OffUi2()"; });
        controller.OffUi2();
    }
}

}  // namespace forest
