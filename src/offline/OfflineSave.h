#pragma once
// The offline saved game: the stored-settings keys a hot-seat game is resumed from, the seat
// rows' own keys, the deal of a new game and the check a stored game passes before it is offered.
// Main thread only.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace forest {

inline constexpr int kOfflineSeats = 6;
inline constexpr int kOfflineMinSeats = 2;
inline constexpr int kOfflineCardsToWin = 3;
inline constexpr int kOfflinePictures = 13;

// "player" + seat + suffix: "player0Pos", "player3True", "player5imageSee".
std::string SeatKey(int seat, std::string_view suffix);

// The fixed look of a seat: its colour, the colour word of its avatar sprites and the default
// name that is also the stem of the seat row's keys.
struct SeatLook {
    engine::Color color;
    const char* colorWord;
    const char* defaultName;
    const char* englishName;
};
// Seats 0..5; nullptr outside.
const SeatLook* SeatLookOf(int seat);

// One stored game, as the keys hold it.
struct SavedGame {
    std::vector<int> boxList;    // picture under tree k
    std::vector<int> imageList;  // picture sought as card k
    int turn = 0;
    int currentImageNumber = 0;
    int allPlayers = 0;
    std::array<int, kOfflineSeats> pos{-1, -1, -1, -1, -1, -1};
    std::array<int, kOfflineSeats> cards{};
    std::array<int, kOfflineSeats> imageSee{-1, -1, -1, -1, -1, -1};
    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The keys as they stand, with their read defaults.
SavedGame ReadSavedGame();
// A new game for `seats` seats: two independent draws of 0..12, a random first seat, every
// seat's keys reset (all six, whatever the count).
SavedGame DealNewGame(int seats);
// Writes a new game's keys in one transaction, "gameActive" = 1 among them.
void WriteNewGame(const SavedGame& game);
// The first fault of a stored game, or nullopt: each array 13 distinct pictures 0..12, seat count
// 2..6, turn below it, deck index 0..13, positions home (1 or less) or a tile id of a board of
// `boardTiles` tiles, card counts 0..3 (the playing seats only: the others are never read).
std::optional<std::string> CheckSavedGame(const SavedGame& game, int boardTiles);
// Thirteen draws without replacement from 0..12 (engine::Random).
std::vector<int> DrawPictures();

}  // namespace forest
