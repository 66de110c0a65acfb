/*
 * Turns a looks file and a seat's skin JSON into the sprite keys, tints, scale and label text that
 * a pawn shows. LoadLookCatalogue builds the item lists once, dropping entries that cannot be
 * drawn; SetString parses a seat's loadout and passes its item names to SetTextureDice, which
 * looks them up in those lists. SetPic and a suit both write front and back, so whichever ran last
 * decides the body. ChangeFace then picks between the stored front and back keys, so it needs both
 * of them set first.
 */
#include "board/PlayerFace.h"

#include <fstream>
#include <sstream>

#include "engine/AssetCatalogue.h"
#include "engine/JsonNode.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace forest {

// Matches on the Persian label, which serves as the key in either language; English is only
// swapped in for display. With Persian off, "نفر اول" comes back as "1st" in c.aval. A row without
// a colour pointer gives white, while a label outside the table keeps the caller's current colour.
ResultLabel LabelFor(const std::string& s, const LabelColours& c, engine::Color current) {
    const bool persian = engine::Localization::IsPersian();
    const struct {
        const char* label;
        const engine::Color* color;
        const char* english;
    } table[] = {{"اخراج از بازی", &c.ban, "kicked"},
                 {"نفر اول", &c.aval, "1st"},
                 {"نفر دوم", &c.dovom, "2st"},
                 {"نفر سوم", &c.sevom, "3st"},
                 {"از بازی رفته", nullptr, "Out"}};
    for (const auto& row : table) {
        if (s == row.label) {
            return {persian ? s : row.english, row.color ? *row.color : engine::Color::White(),
                    true};
        }
    }
    return {s, current, false};
}

std::string LookCataloguePath() {
    return std::string(FOREST_ASSETS_DIR) + "/boards/looks.json";
}

LookCatalogue LoadLookCatalogue(const std::string& path) {
    LookCatalogue cat;
    // Set before the file is read, so even the empty catalogue returned on failure checks keys
    // against the asset catalogue instead of accepting every non-empty one.
    cat.hasSprite = [](const std::string& key) { return engine::AssetCatalogue::Contains(key); };
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = engine::JsonNode::TryParse(text.str());
    // A file that did not open leaves the stream failed, and bad JSON leaves no value; either way
    // the caller gets empty lists, not an error.
    if (!in || !json) {
        engine::log().warn("look catalogue {} does not read", path);
        return cat;
    }
    const engine::JsonNode& j = *json;
    // Logs as it tests, so a dropped entry names its missing sprite. The callers chain it with &&,
    // so when the first sprite is missing the second is neither tested nor logged.
    auto known = [&](const std::string& key, const std::string& item) {
        if (cat.Has(key)) return true;
        engine::log().warn("look catalogue: {} names sprite {} the asset catalogue lacks", item,
                           key);
        return false;
    };
    for (const auto& d : j["dices"].Children()) {
        LookCatalogue::Dice e{d["diceName"].AsString(), d["dice1Texture"].AsString(),
                              d["dice2Texture"].AsString()};
        if (known(e.dice1Texture, e.diceName) && known(e.dice2Texture, e.diceName)) {
            cat.dices.push_back(e);
        }
    }
    for (const auto& p : j["pets"].Children()) {
        // The code is kept as an int because the cast to PetSpecial accepts any number. The range
        // test below looks at the int before the entry can be stored, so 6 is logged and never
        // reaches cat.pets.
        const int aid = p["petSpecial"].AsInt();
        LookCatalogue::Pet e{p["petName"].AsString(), p["petTexture"].AsString(),
                             p["petTexture2"].AsString(), static_cast<PetSpecial>(aid)};
        if (aid < 0 || aid > 5) {
            engine::log().warn("look catalogue: pet {} has no aid {}", e.petName, aid);
        } else if (known(e.petTexture, e.petName) && known(e.petTexture2, e.petName)) {
            cat.pets.push_back(e);
        }
    }
    for (const auto& s : j["skins"].Children()) {
        const int layer = s["typeTag"].AsInt();
        LookCatalogue::Skin e{s["itemName"].AsString(), s["Texture"].AsString(),
                              s["Texture2"].AsString(), static_cast<SkinTypeCategory>(layer)};
        // The accepted range has to match the cases of the switch in SetTextureDice, which selects
        // a sprite layer by this code.
        if (layer < 0 || layer > 3) {
            engine::log().warn("look catalogue: accessory {} has no layer {}", e.itemName, layer);
        } else if (known(e.Texture, e.itemName) &&
                   (e.Texture2.empty() || known(e.Texture2, e.itemName))) {
            cat.skins.push_back(e);
        }
    }
    for (const auto& s : j["suits"].Children()) {
        LookCatalogue::Suit e{s["itemName"].AsString(), s["imageFront"].AsString(),
                              s["imageBack"].AsString()};
        if (known(e.imageFront, e.itemName) && known(e.imageBack, e.itemName)) {
            cat.suits.push_back(e);
        }
    }
    return cat;
}

std::string ChacraterString(const std::string& name) {
    return name.size() < 2 ? "BoyJean" : name;
}

std::vector<SpriteLayer*> PlayerFace::Layers() {
    return {&renderer, &rendererPet, &glasses, &mask, &hat, &mustache};
}

// Records the request in picture even when no sprite is found. "Ali" gives front "Ali" and back
// "Ali-Back"; "A" falls back to "BoyJean" and "BoyJean-Back". A missing front leaves the whole
// body as it was, while a missing back keeps only the earlier back key.
void PlayerFace::SetPic(const std::string& frontName) {
    picture = frontName;
    const std::string key = ChacraterString(frontName);
    const bool haveFront = catalogue ? catalogue->Has(key) : !key.empty();
    if (!haveFront) {
        engine::log().warn("pawn {}: no body sprite {}", username, key);
        return;
    }
    front = key;
    const std::string backKey = key + "-Back";
    if (catalogue ? catalogue->Has(backKey) : true) {
        back = backKey;
    } else {
        engine::log().warn("pawn {}: no body sprite {}", username, backKey);
    }
    renderer.sprite = front;
}

void PlayerFace::HideAccessories() {
    for (SpriteLayer* l : {&mask, &hat, &glasses, &mustache}) l->shown = false;
}

void PlayerFace::SetString(const std::string& messageSkin1) {
    // Cleared before parsing, so malformed JSON or a record without items leaves no dice skin,
    // active pet or visible accessory from an earlier loadout.
    petActive = false;
    diceSkin.reset();
    HideAccessories();
    const auto record = ReadSeatLoadout(messageSkin1);
    if (!record) {
        engine::log().warn("pawn {}: seat skin is no JSON", username);
        return;
    }
    username = record->name;
    // Keeps the roster entry in step with the name just read; the pointer is optional and not
    // owned here.
    if (rosterUsername) *rosterUsername = username;
    if (!record->hasItems) return;
    SetTextureDice(record->dice, record->pet, record->skin, record->suit);
}

// Handles the four names independently: an empty dice, pet or suit name leaves that part alone,
// and an unknown one is only logged. When a list holds a name twice, the first entry wins.
void PlayerFace::SetTextureDice(const std::string& dice, const std::string& pet,
                                const std::string& skinString, const std::string& suit) {
    // With no catalogue set, the empty one has no items, so each name given ends in a "no ..."
    // warning.
    static const LookCatalogue kEmpty;
    const LookCatalogue& cat = catalogue ? *catalogue : kEmpty;
    auto event = [&](const char* kind, const std::string& name) {
        if (myProfile) events.push_back(std::string(kind) + name);
    };
    if (!dice.empty()) {
        bool found = false;
        for (const auto& d : cat.dices) {
            if (d.diceName != dice) continue;
            diceSkin = DiceSkin{d.dice1Texture, d.dice2Texture};
            if (onDiceSkin) onDiceSkin(*diceSkin);
            event("Dice:", dice);
            found = true;
            break;
        }
        if (!found) engine::log().warn("pawn {}: no dice skin {}", username, dice);
    }
    if (!pet.empty()) {
        bool found = false;
        for (const auto& p : cat.pets) {
            if (p.petName != pet) continue;
            frontPet = p.petTexture;
            backPet = p.petTexture2;
            if (cat.Has(frontPet)) rendererPet.sprite = frontPet;
            petActive = true;
            petSpecial = p.petSpecial;
            event("Pet:", pet);
            found = true;
            break;
        }
        if (!found) engine::log().warn("pawn {}: no pet {}", username, pet);
    }
    if (!suit.empty()) {
        // Must come before the accessory step below, which may show one layer again on top of the
        // suit. It runs even when the suit name turns out to be unknown.
        HideAccessories();
        bool found = false;
        for (const auto& s : cat.suits) {
            if (s.itemName != suit) continue;
            front = s.imageFront;
            back = s.imageBack;
            renderer.sprite = front;
            event("Suit:", suit);
            found = true;
            break;
        }
        if (!found) engine::log().warn("pawn {}: no outfit {}", username, suit);
    }
    if (skinString.empty()) {
        HideAccessories();
        return;
    }
    for (const auto& s : cat.skins) {
        if (s.itemName != skinString) continue;
        // Hides all four layers first, so at most one accessory is visible at a time.
        HideAccessories();
        // Each case has to set this, since it is dereferenced after the switch; a new category
        // needs its own case here.
        SpriteLayer* layer = nullptr;
        switch (s.typeTag) {
            case SkinTypeCategory::Glasses:
                frontGlasses = s.Texture;
                layer = &glasses;
                break;
            case SkinTypeCategory::Mask:
                frontMask = s.Texture;
                layer = &mask;
                break;
            case SkinTypeCategory::Hat:
                frontHat = s.Texture;
                backHat = s.Texture2;
                layer = &hat;
                break;
            case SkinTypeCategory::Mustache:
                frontMustache = s.Texture;
                layer = &mustache;
                break;
        }
        if (cat.Has(s.Texture)) layer->sprite = s.Texture;
        layer->shown = true;
        event("Skin:", skinString);
        return;
    }
    engine::log().warn("pawn {}: no accessory {}", username, skinString);
}

// Dims rather than hides: every layer and the name take the grey tint, and the shown flags stay
// untouched. ShowPlayer undoes it by going back to white.
void PlayerFace::HidePlayer() {
    for (SpriteLayer* l : Layers()) l->tint = color;
    name3dColor = color;
}

void PlayerFace::ShowPlayer() {
    for (SpriteLayer* l : Layers()) l->tint = engine::Color::White();
    name3dColor = engine::Color::White();
}

void PlayerFace::ResetGame() {
    labelShown = false;
    text.clear();
}

void PlayerFace::SetCharacterText(const std::string& s) {
    if (labelShown) return;  // the first label stays until the reset
    // Passing textColor as the current colour is what lets an unlisted label keep the colour
    // already in use.
    const ResultLabel l = LabelFor(s, colours, textColor);
    textColor = l.color;
    labelShown = true;
    text = l.text;
}

// Derives all four facings from two drawings. Right (1) is the mirrored back, left (2) the
// mirrored front, up (3) the plain back and down (4) the plain front; for face 1 the x scale
// becomes -1.169023. Other codes, or a body lacking either view, change nothing, facing included.
void PlayerFace::ChangeFace(int face) {
    if (front.empty() || back.empty() || face < 1 || face > 4) return;
    facing = face;
    const bool backView = face == kFaceRight || face == kFaceUp;
    const bool mirrored = face == kFaceRight || face == kFaceLeft;
    renderer.sprite = backView ? back : front;
    allSpriteScale = {mirrored ? -kPawnScale : kPawnScale, kPawnScale, kPawnScale};
    if (!frontPet.empty()) rendererPet.sprite = backView ? backPet : frontPet;
    rendererPet.mirrored = mirrored;
    // Accessories as a group show only in the front views; this flag is separate from the shown
    // flag of each layer.
    allSkinShown = !backView;
    const std::string& hatName = backView ? backHat : frontHat;
    // A hat without a back texture keeps its present sprite instead of being blanked.
    if (!hatName.empty()) hat.sprite = hatName;
}

}  // namespace forest
