/*
 * Checks the shipped sprite catalogue from three sides: the addresses named in the sources and
 * boards, the entries in the catalogue files, and the art files on disk. Helper functions gather
 * plain sets and maps by scanning text and JSON, without asking AssetCatalogue, and the tests then
 * hold these against what the loaded catalogue returns. The fixture resets and initialises that
 * shared catalogue for each test. Each scan is also checked for a minimum size, since a scan that
 * finds nothing would otherwise pass.
 */
#include "engine/AssetCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The catalogue the client ships: every sprite address the code or a board names resolves, every
// catalogue entry loads, and every drawn sprite file is listed by some entry.
namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = FOREST_ASSETS_DIR;
// The sources are taken to be in src next to the tests folder. FOREST_TESTS_DIR must not end in a
// slash, because parent_path() would then remove only the slash.
const fs::path kSources = fs::path(FOREST_TESTS_DIR).parent_path() / "src";

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value. That
// value is not an object and contains no keys, so callers see it as having no entries.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Sprite addresses written as literals in the sources: the argument of a look-up, or any string
// in one of the catalogue's folders (addresses handed on to a helper that looks them up).
std::set<std::string> AddressesInCode() {
    // Captures a literal that directly follows the opening bracket: LoadSprite("board/ground-1")
    // gives board/ground-1. The scan goes line by line, so an argument on the next line is found
    // only by the folder pattern.
    static const std::regex lookUp(
        R"re((?:SetSpriteAddress|LoadSprite|LoadSpriteAsync|LoadTexture|LoadTextureAsync)\(\s*"([^"]+)")re");
    // The whole literal must be a folder, one slash and a plain name. "ui/a" matches, while
    // "ui/a.png" and "ui/a/b" do not.
    static const std::regex inFolder(R"re("((?:ui|board|boot|dice)/[A-Za-z0-9_-]+)")re");
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // The cheap search for a quote spares most lines the regular expressions.
            if (line.find('"') == std::string::npos || line.rfind("#include", 0) == 0) continue;
            // A clip's name could have the form of a sprite address, and the folder pattern would
            // then report it as a missing sprite.
            if (line.find("AudioMixer::LoadClip") != std::string::npos) continue;  // sound clips
            // Both patterns can find the same literal; the set keeps it once.
            for (const auto* re : {&lookUp, &inFolder})
                for (std::sregex_iterator m(line.begin(), line.end(), *re), end; m != end; ++m)
                    out.insert((*m)[1].str());
        }
    }
    return out;
}

std::set<std::string> AddressesInBoards() {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(kAssets / "boards")) {
        const auto board = ReadJson(entry.path());
        if (!board.is_object() || !board.contains("sprites")) continue;
        // The role is not used. Values that are not strings are passed over.
        for (const auto& [role, address] : board["sprites"].items())
            if (address.is_string()) out.insert(address.get<std::string>());
    }
    return out;
}

// Every entry of the shipped index and the parts it includes: address -> file ("" for a shape).
struct Listed {
    // Kept apart because the two kinds are loaded by different calls, and so that one address may
    // appear in both.
    std::map<std::string, std::string> sprites, textures;
};

Listed ListedEntries() {
    Listed out;
    const auto index = ReadJson(kAssets / "catalogue" / "index.json");
    // The index counts as a part itself and comes first. Includes are followed one level deep: an
    // include inside a part is not read.
    std::vector<nlohmann::json> parts{index};
    if (index.contains("include"))
        for (const auto& name : index["include"])
            parts.push_back(ReadJson(kAssets / "catalogue" / name.get<std::string>()));
    for (const auto& part : parts) {
        const std::pair<const char*, std::map<std::string, std::string>*> sections[] = {
            {"sprites", &out.sprites}, {"textures", &out.textures}};
        for (const auto& [key, into] : sections) {
            if (!part.contains(key)) continue;
            for (const auto& [address, e] : part[key].items()) {
                // An entry is either a bare file name or an object with an optional "file";
                // without one the string stays empty, which marks a shape. The emplace below keeps
                // the first entry when an address repeats.
                std::string file =
                    e.is_string() ? e.get<std::string>() : e.value("file", std::string());
                into->emplace(address, file);
            }
        }
    }
    return out;
}

class ShippedArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The catalogue is static state, so anything an earlier test in the same process left
        // behind is cleared before loading.
        AssetCatalogue::Reset();
        AssetCatalogue::Initialize();
    }
    void TearDown() override { AssetCatalogue::Reset(); }
};

TEST_F(ShippedArtTest, EveryAddressTheCodeAndTheBoardsNameResolves) {
    std::set<std::string> named = AddressesInCode();
    ASSERT_GT(named.size(), 10u) << "the source scan found too little to be looking right";
    const auto boards = AddressesInBoards();
    ASSERT_GE(boards.size(), 7u);
    named.insert(boards.begin(), boards.end());
    for (const auto& address : named) {
        SCOPED_TRACE(address);
        // The scan does not record which kind of look-up an address is meant for, so either kind
        // will do.
        EXPECT_TRUE(AssetCatalogue::LoadSprite(address) || AssetCatalogue::LoadTexture(address));
    }
    // The board files' sprites are drawn art, not labelled shapes.
    for (const auto& address : boards) {
        const auto sprite = AssetCatalogue::LoadSprite(address);
        EXPECT_TRUE(sprite && !sprite->IsShape()) << address;
    }
}

TEST_F(ShippedArtTest, EveryEntryLoadsAndEveryArtFileIsListed) {
    const Listed listed = ListedEntries();
    ASSERT_GT(listed.sprites.size(), 100u);
    std::set<std::string> files;
    for (const auto* section : {&listed.sprites, &listed.textures}) {
        for (const auto& [address, file] : *section) {
            SCOPED_TRACE(address);
            const bool sprite = section == &listed.sprites;
            const auto loaded =
                sprite ? AssetCatalogue::LoadSprite(address) : AssetCatalogue::LoadTexture(address);
            // Stops the test at the first missing entry, because the next line dereferences the
            // pointer.
            ASSERT_NE(loaded, nullptr) << "entries that fail to load are dropped";
            EXPECT_EQ(loaded->IsShape(), file.empty());
            // Normalised so that spellings such as "art/a/../b.png" and "art/b.png" compare equal
            // to the relative paths taken from the disk below.
            if (!file.empty()) files.insert(fs::path(file).lexically_normal().string());
        }
    }
    int drawn = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "art")) {
        if (!entry.is_regular_file()) continue;
        ++drawn;
        // Relative to the assets folder and not to art, so the path starts with "art/" as the
        // listed files do.
        const auto relative = fs::relative(entry.path(), kAssets).string();
        EXPECT_TRUE(files.count(relative)) << relative << " is listed by no catalogue entry";
    }
    EXPECT_GT(drawn, 100);
}

}  // namespace
}  // namespace engine
