/*
 * Turns the "tutorial" member of a board file into the jump and walk targets and the scripted
 * walks. Loading reads the file's text and hands it to the parser, which checks the members in
 * turn and stops at the first bad one. The caller so gets a complete record or nullopt, with the
 * reason logged.
 */
#include "board/TutorialTiles.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/BoardFile.h"
#include "engine/Log.h"

namespace forest {
namespace {

// Takes integers from 1 to kMaxBoardTiles and leaves id as it was otherwise; a number written as
// 4.0 is a float to the parser and is refused.
bool ReadId(const nlohmann::json& value, int& id) {
    if (!value.is_number_integer()) return false;
    const auto v = value.get<long long>();
    if (v < 1 || v > kMaxBoardTiles) return false;
    id = static_cast<int>(v);
    return true;
}

// An empty list of walks passes, an empty walk inside it does not. On false, walks may be half
// filled.
bool ReadWalks(const nlohmann::json& tutorial, const char* key,
               std::vector<std::vector<int>>& walks) {
    const auto found = tutorial.find(key);
    if (found == tutorial.end() || !found->is_array()) return false;
    for (const auto& walk : *found) {
        if (!walk.is_array() || walk.empty()) return false;
        std::vector<int>& ids = walks.emplace_back();
        for (const auto& value : walk) {
            if (!ReadId(value, ids.emplace_back())) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<TutorialTiles> ParseTutorialTiles(const std::string& jsonText,
                                                const std::string& name) {
    // With exceptions off, broken text parses to a discarded value, which is no object and fails
    // the next test.
    const auto root = nlohmann::json::parse(jsonText, nullptr, false);
    const auto fail = [&](const char* why) {
        engine::log().error("{}: tutorial tiles {}", name, why);
        return std::nullopt;
    };
    if (!root.is_object()) return fail("unreadable: the board is no JSON object");
    const auto tutorial = root.find("tutorial");
    if (tutorial == root.end() || !tutorial->is_object()) return fail("missing");
    TutorialTiles t;
    // The null default turns a missing member into a value ReadId refuses.
    if (!ReadId(tutorial->value("pathDouble", nlohmann::json()), t.pathDouble) ||
        !ReadId(tutorial->value("path1", nlohmann::json()), t.path1) ||
        !ReadId(tutorial->value("path2", nlohmann::json()), t.path2)) {
        return fail("need pathDouble, path1 and path2 as tile ids");
    }
    if (!ReadWalks(*tutorial, "playerWalks", t.playerWalks) ||
        !ReadWalks(*tutorial, "opponentWalks", t.opponentWalks)) {
        return fail("need playerWalks and opponentWalks as lists of tile-id lists");
    }
    return t;
}

std::optional<TutorialTiles> LoadTutorialTiles(const std::string& name) {
    const std::string path = BoardFilePath(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log().error("{}: board file not found", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseTutorialTiles(text.str(), name);
}

}  // namespace forest
