/*
 * Deals, stores, reads back and checks the offline game, with the stored settings as the only
 * place it lives between runs. DealNewGame fills a SavedGame, WriteNewGame puts it under the keys,
 * and ReadSavedGame rebuilds it without judging it. CheckSavedGame must therefore pass before the
 * values are used as indexes or seat numbers. SeatKey builds the per-seat keys for both
 * directions, so a suffix changed on one side must change on the other.
 */
#include "offline/OfflineSave.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Random.h"

namespace forest {

namespace {

// Indexed by seat number, so the order of the rows is the seat order.
constexpr SeatLook kLooks[kOfflineSeats] = {
    {{1, 0, 0, 1}, "Red", "بازیکن قرمز", "Red player"},
    {{0, 0, 1, 1}, "Blue", "بازیکن آبی", "Blue player"},
    {{1, 0.92156863f, 0.015686275f, 1}, "Yellow", "بازیکن زرد", "Yellow player"},
    {{0, 1, 0, 1}, "Green", "بازیکن سبز", "Green player"},
    {{1, 0, 1, 1}, "Purple", "بازیکن بنفش", "Purple player"},
    {{0.5f, 0.5f, 0.5f, 1}, "Black", "بازیکن خاکستری", "Gray player"},
};

// True only for a permutation of 0..12: thirteen entries, each in range and none seen before,
// leave no picture out. The range tests come first in the condition because p then indexes the
// seen array.
bool ArePictures(const std::vector<int>& list) {
    if (list.size() != static_cast<std::size_t>(kOfflinePictures)) return false;
    std::array<bool, kOfflinePictures> seen{};
    for (int p : list) {
        if (p < 0 || p >= kOfflinePictures || seen[static_cast<std::size_t>(p)]) return false;
        seen[static_cast<std::size_t>(p)] = true;
    }
    return true;
}

}  // namespace

std::string SeatKey(int seat, std::string_view suffix) {
    std::string key = "player" + std::to_string(seat);
    key += suffix;
    return key;
}

const SeatLook* SeatLookOf(int seat) {
    return seat >= 0 && seat < kOfflineSeats ? &kLooks[seat] : nullptr;
}

SavedGame ReadSavedGame() {
    using engine::Prefs;
    SavedGame g;
    g.boxList = Prefs::GetIntArray("boxList");
    g.imageList = Prefs::GetIntArray("imageList");
    g.turn = Prefs::GetInt("turn", 0);
    g.currentImageNumber = Prefs::GetInt("currentImageNumber", 0);
    g.allPlayers = Prefs::GetInt("allPlayers", 0);
    for (int n = 0; n < kOfflineSeats; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // A missing position reads as -1, the same home value a new game starts with.
        g.pos[i] = Prefs::GetInt(SeatKey(n, "Pos"), -1);
        g.cards[i] = Prefs::GetInt(SeatKey(n, "True"), 0);
        g.imageSee[i] = Prefs::GetInt(SeatKey(n, "imageSee"), -1);
    }
    return g;
}

std::vector<int> DrawPictures() {
    std::vector<int> left(kOfflinePictures);
    for (int i = 0; i < kOfflinePictures; ++i) left[static_cast<std::size_t>(i)] = i;
    std::vector<int> out;
    out.reserve(left.size());
    while (!left.empty()) {
        // The index r must stay below the number of pictures left, so this relies on Range leaving
        // out its upper bound.
        const int r = engine::Random::Range(0, static_cast<int>(left.size()));
        out.push_back(left[static_cast<std::size_t>(r)]);
        // Removing the drawn picture prevents repeats and ends the loop after thirteen rounds.
        left.erase(left.begin() + r);
    }
    return out;
}

// Positions, card counts and seen images keep the defaults of SavedGame. The seat count is not
// checked here: the caller must pass 2..6, or CheckSavedGame will refuse the stored game later.
SavedGame DealNewGame(int seats) {
    SavedGame g;
    g.boxList = DrawPictures();
    g.imageList = DrawPictures();
    g.currentImageNumber = 0;
    g.turn = engine::Random::Range(0, seats);
    g.allPlayers = seats;
    return g;
}

void WriteNewGame(const SavedGame& g) {
    engine::Prefs::Batch batch;
    batch.SetIntArray("boxList", g.boxList).SetIntArray("imageList", g.imageList);
    batch.SetInt("turn", g.turn).SetInt("currentImageNumber", g.currentImageNumber);
    // Covers the unused seats too, so a two-seat game leaves nothing behind from an earlier
    // six-seat one.
    for (int n = 0; n < kOfflineSeats; ++n) {
        const auto i = static_cast<std::size_t>(n);
        batch.SetInt(SeatKey(n, "True"), g.cards[i]);
        batch.SetInt(SeatKey(n, "Pos"), g.pos[i]);
        batch.SetInt(SeatKey(n, "imageSee"), g.imageSee[i]);
    }
    batch.SetInt("allPlayers", g.allPlayers).SetInt("gameActive", 1);
    batch.Commit();
}

std::optional<std::string> CheckSavedGame(const SavedGame& g, int boardTiles) {
    if (!ArePictures(g.boxList)) return "\"boxList\" is not 13 distinct pictures";
    if (!ArePictures(g.imageList)) return "\"imageList\" is not 13 distinct pictures";
    if (g.allPlayers < kOfflineMinSeats || g.allPlayers > kOfflineSeats) {
        return "seat count " + std::to_string(g.allPlayers) + " is not 2..6";
    }
    if (g.turn < 0 || g.turn >= g.allPlayers) {
        return "turn " + std::to_string(g.turn) + " is not a playing seat";
    }
    // 13 is accepted although the last entry of imageList is 12: it is the index one past the end,
    // so a reader must test it before using it.
    if (g.currentImageNumber < 0 || g.currentImageNumber > kOfflinePictures) {
        return "deck index " + std::to_string(g.currentImageNumber) + " is not 0..13";
    }
    for (int n = 0; n < g.allPlayers; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // Only the upper end is tested. On a board of 40 tiles, 40 passes and 41 is refused, while
        // -1, 0 and 1 all pass as home.
        if (g.pos[i] > boardTiles) {
            return SeatKey(n, "Pos") + " " + std::to_string(g.pos[i]) + " is off the board";
        }
        if (g.cards[i] < 0 || g.cards[i] > kOfflineCardsToWin) {
            return SeatKey(n, "True") + " " + std::to_string(g.cards[i]) + " is not 0..3";
        }
    }
    return std::nullopt;
}

}  // namespace forest
