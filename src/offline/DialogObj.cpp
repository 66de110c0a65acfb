/*
 * Turns a dialog file into a list of lines, or into nothing at all when a check fails. LoadDialog
 * reads the text and ParseDialog tests its shape, then the given rules, so callers never receive a
 * partly valid list. IsHook serves both this check and the running dialog, which keeps the two in
 * agreement on what is spoken.
 */
#include "offline/DialogObj.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace forest {

bool IsHook(const DialogObj& line) {
    // A match anywhere in the name is enough, so a speaker whose name contains "step" can never be
    // typed.
    return line.Speaker.find("step") != std::string::npos;
}

int SpeakerIndex(const std::string& speaker) {
    // The order must match the cases of DialogLines::Portrait and the label array, which are
    // indexed by this result.
    static const char* const kNames[] = {"king", "princes", "red", "blue"};
    for (int i = 0; i < 4; ++i) {
        if (speaker == kNames[i]) return i;
    }
    return -1;
}

const DialogRules& TutorialDialogRules() {
    // The minimum of 29 makes 28 the last index sure to exist, which is the line where the profile
    // appears.
    static const DialogRules rules{29, {4, 6, 8, 10, 14}, {"step1", "step44"}};
    return rules;
}

const DialogRules& LobbyDialogRules() {
    static const DialogRules rules{1, {0}, {}};
    return rules;
}

std::optional<std::vector<DialogObj>> ParseDialog(const std::string& jsonText,
                                                  const DialogRules& rules,
                                                  const std::string& name) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<DialogObj>> {
        engine::log().error("{}: dialog not used: {}", name, why);
        return std::nullopt;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    const auto lines = root.find("lines");
    if (lines == root.end() || !lines->is_array()) return fail("no \"lines\" list");
    std::vector<DialogObj> out;
    for (const auto& line : *lines) {
        // The object test must come first, since the later ones look up keys. Speaker is required;
        // a missing Dialog or DialogEn passes as empty text, but one that is null or a number
        // fails.
        const bool ok = line.is_object() && line.contains("Speaker") &&
                        line["Speaker"].is_string() &&
                        line.value("Dialog", nlohmann::json("")).is_string() &&
                        line.value("DialogEn", nlohmann::json("")).is_string();
        if (!ok) return fail("line " + std::to_string(out.size()) + " is not a dialog line");
        out.push_back({line.value("Dialog", ""), line.value("DialogEn", ""),
                       line["Speaker"].get<std::string>()});
    }
    if (out.size() < rules.minLines) {
        return fail("needs " + std::to_string(rules.minLines) + " lines, has " +
                    std::to_string(out.size()));
    }
    for (int i : rules.spokenLines) {
        // The range is tested before the element is read, because a rule may name a line beyond
        // minLines.
        if (i < 0 || static_cast<std::size_t>(i) >= out.size() ||
            IsHook(out[static_cast<std::size_t>(i)])) {
            return fail("line " + std::to_string(i) + " must be a spoken line");
        }
    }
    for (const auto& hook : rules.hooks) {
        bool found = false;
        // The whole name must match, unlike in IsHook: "step44" does not satisfy a rule for
        // "step4".
        for (const auto& line : out) found = found || line.Speaker == hook;
        if (!found) return fail("no \"" + hook + "\" hook");
    }
    return out;
}

std::optional<std::vector<DialogObj>> LoadDialog(const std::string& name,
                                                 const DialogRules& rules) {
    const std::string path = std::string(FOREST_ASSETS_DIR) + "/dialogs/" + name + ".json";
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log().error("{}: dialog file not found", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDialog(text.str(), rules, path);
}

}  // namespace forest
