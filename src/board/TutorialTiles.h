#pragma once
// The tutorial's tile choices on the online board, kept in the board file's "tutorial" member:
// the targets of the double jump and of the fourth and fifth walks, and the scripted walks of
// the player and of the opponent, each a list of tile ids in the order walked.
#include <optional>
#include <string>
#include <vector>

namespace forest {

struct TutorialTiles {
    int pathDouble = 0;
    int path1 = 0;
    int path2 = 0;
    // The player's walks; the double jump to pathDouble comes after the second.
    std::vector<std::vector<int>> playerWalks;
    std::vector<std::vector<int>> opponentWalks;
    friend bool operator==(const TutorialTiles&, const TutorialTiles&) = default;
};

// Reads the "tutorial" member of a board file's text; nullopt (logged with `name`) when it is
// missing or not of that form. Tile ids are not checked against the board here.
std::optional<TutorialTiles> ParseTutorialTiles(const std::string& jsonText,
                                                const std::string& name);
// The tutorial tiles of the shipped board `name` (assets/boards/<name>.json).
std::optional<TutorialTiles> LoadTutorialTiles(const std::string& name);

}  // namespace forest
