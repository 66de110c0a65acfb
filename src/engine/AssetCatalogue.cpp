/*
 * Turns a JSON index into a map from address to sprite, texture or template name and answers
 * lookups from it. Sprite descriptors and PNG headers are read while the index loads, so later
 * lookups touch no disk. One process-wide State holds the map, the initialised flag and the shared
 * start-up task, guarded by one mutex that is not recursive: a method must let go of it before
 * calling another that locks. Async loads look the address up at the time of the call and leave
 * only the completion to the main-thread queue, while InitializeAsync posts the index read itself.
 */
#include "engine/AssetCatalogue.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// The kind decides which field is filled: sprite for sprites and textures, templateName for
// templates. The map has one entry per address, whatever its kind.
struct Entry {
    enum class Kind { Sprite, Texture, Template } kind = Kind::Sprite;
    SpritePtr sprite;  // sprites and textures, resolved when the index is read
    std::string templateName;
    bool held = false;  // delivered by an async load once: later async loads of it are immediate
};

// Guarded by its mutex when it is the shared instance; Fill also makes a local one as a scratch
// map.
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::map<std::string, Entry> entries;
    // Empty until the first InitializeAsync, then kept so that later callers get the same task;
    // Reset clears it.
    std::optional<Task<void>> init;
};

State& state() {
    static State s;
    return s;
}

// An empty optional means the file could not be opened. An empty file gives an empty string, which
// the JSON parse then rejects.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Width and height from a PNG's IHDR, without decoding it.
bool PngSize(const std::string& path, float& w, float& h) {
    std::ifstream in(path, std::ios::binary);
    // Eight signature bytes, four of chunk length, four of chunk type, then the width at offset 16
    // and the height at 20. A file shorter than 24 bytes fails the read.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != sig[i]) return false;
    // PNG numbers are big-endian: bytes 00 00 01 00 give 256. Each byte is widened to unsigned
    // before the shift, so a top byte of 0x80 or more does not land in the sign bit of an int.
    auto be32 = [&](int o) {
        return (uint32_t{head[o]} << 24) | (uint32_t{head[o + 1]} << 16) |
               (uint32_t{head[o + 2]} << 8) | uint32_t{head[o + 3]};
    };
    w = static_cast<float>(be32(16));
    h = static_cast<float>(be32(20));
    return true;
}

// Any unknown name falls through to the rounded rectangle, and so does the "rounded" that
// ReadSprite passes when an entry has no shape.
SpriteShape ParseShape(const std::string& s) {
    if (s == "rect" || s == "rectangle") return SpriteShape::Rectangle;
    if (s == "ellipse" || s == "circle") return SpriteShape::Ellipse;
    if (s == "diamond") return SpriteShape::Diamond;
    if (s == "triangle") return SpriteShape::Triangle;
    return SpriteShape::RoundedRectangle;
}

Color ParseColor(const nlohmann::json& j, const char* key, Color def) {
    if (!j.contains(key) || !j[key].is_string()) return def;
    return Color::FromHex(j[key].get<std::string>()).value_or(def);
}

// Reads one sprite or texture entry; nullptr when it names an unsafe or missing file.
SpritePtr ReadSprite(const std::string& address, const nlohmann::json& raw,
                     const std::string& root) {
    nlohmann::json j = raw;
    // A plain string is shorthand for an object with only a file: "a.png" becomes {"file":
    // "a.png"}.
    if (j.is_string()) j = nlohmann::json{{"file", raw}};
    if (!j.is_object()) return nullptr;
    if (j.contains("descriptor")) {
        const auto name = j.value("descriptor", std::string());
        if (!AssetCatalogue::IsSafeRelativePath(name)) {
            log().error("catalogue entry {} names an unsafe descriptor path", address);
            return nullptr;
        }
        auto text = ReadFile(root + "/catalogue/" + name);
        // With exceptions turned off a failed parse gives a discarded value, which is not an
        // object, so one check covers both a missing and a malformed file.
        auto parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!parsed.is_object()) {
            log().error("sprite descriptor {} of {} is missing or malformed", name, address);
            return nullptr;
        }
        // The descriptor replaces the whole entry: a size or pivot written beside "descriptor" in
        // the index is dropped, and a "descriptor" key inside the new object is not followed.
        j = parsed;
    }
    auto s = std::make_shared<Sprite>();
    s->address = address;
    if (j.contains("file")) {
        const auto file = j.value("file", std::string());
        if (!AssetCatalogue::IsSafeRelativePath(file)) {
            log().error("catalogue entry {} names an unsafe file path", address);
            return nullptr;
        }
        s->file = root + "/" + file;
        if (!PngSize(s->file, s->width, s->height)) {
            log().error("catalogue entry {}: {} is not a readable PNG", address, file);
            return nullptr;
        }
    }
    // Runs after the PNG was measured, so an explicit size wins over the file's own, and before
    // the border, which is checked against the final size.
    if (j.contains("size") && j["size"].is_array() && j["size"].size() == 2 &&
        j["size"][0].is_number() && j["size"][1].is_number()) {
        s->width = j["size"][0].get<float>();
        s->height = j["size"][1].get<float>();
    }
    if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2 &&
        j["pivot"][0].is_number() && j["pivot"][1].is_number()) {
        s->pivotX = j["pivot"][0].get<float>();
        s->pivotY = j["pivot"][1].get<float>();
    }
    if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4) {
        // Margins 0 and 2 share the width, 1 and 3 the height. At width 32, margins of 15 and 16
        // pass, while 16 and 16 fail because the sum must stay below 32.
        float b[4] = {0, 0, 0, 0};
        bool ok = true;
        for (size_t i = 0; i < 4; ++i) {
            // Once one margin is bad, ok stays false and the later ones are not read.
            ok = ok && j["border"][i].is_number() && j["border"][i].get<float>() >= 0;
            if (ok) b[i] = j["border"][i].get<float>();
        }
        // Margins that meet or cross would leave nothing to stretch: the sprite draws whole.
        if (ok && b[0] + b[2] < s->width && b[1] + b[3] < s->height)
            s->border = SpriteBorder{b[0], b[1], b[2], b[3]};
        else
            log().warn("catalogue entry {} has an unusable border; it draws unsliced", address);
    }
    if (j.contains("ppu") && j["ppu"].is_number() && j["ppu"].get<float>() > 0)
        s->pixelsPerUnit = j["ppu"].get<float>();
    s->shape = ParseShape(j.value("shape", std::string("rounded")));
    s->fill = ParseColor(j, "fill", s->fill);
    s->outline = ParseColor(j, "outline", s->outline);
    s->labelColor = ParseColor(j, "labelColor", s->labelColor);
    if (j.contains("label") && j["label"].is_string()) s->label = j["label"].get<std::string>();
    return s;
}

void FillFrom(State& st, const nlohmann::json& index, const std::string& root) {
    auto section = [&](const char* key, Entry::Kind kind) {
        if (!index.contains(key) || !index[key].is_object()) return;
        for (const auto& [address, value] : index[key].items()) {
            Entry e;
            e.kind = kind;
            if (kind == Entry::Kind::Template) {
                if (!value.is_string()) continue;
                e.templateName = value.get<std::string>();
            } else {
                e.sprite = ReadSprite(address, value, root);
                if (!e.sprite) continue;
            }
            // Assignment overwrites, so an address listed in two sections ends up with the kind
            // read last, in the order sprites, textures, templates. A later entry that fails to
            // read is skipped and leaves the earlier one in place.
            st.entries[address] = std::move(e);
        }
    };
    section("sprites", Entry::Kind::Sprite);
    section("textures", Entry::Kind::Texture);
    section("templates", Entry::Kind::Template);
}

// The index's own entries, then those of the files it includes (generated art, for one), which
// never replace an entry the index names itself.
void Fill(State& st, const nlohmann::json& index, const std::string& root) {
    // Drops the map's references only; a sprite already handed out lives on through its shared
    // pointer.
    st.entries.clear();
    FillFrom(st, index, root);
    if (!index.contains("include") || !index["include"].is_array()) return;
    for (const auto& item : index["include"]) {
        // An item that is not a string becomes an empty name, which the path check refuses, so it
        // is logged and skipped like an unsafe path.
        const auto name = item.is_string() ? item.get<std::string>() : std::string();
        if (!AssetCatalogue::IsSafeRelativePath(name)) {
            log().error("catalogue index includes an unsafe path");
            continue;
        }
        auto text = ReadFile(root + "/catalogue/" + name);
        auto part = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!part.is_object()) {
            log().error("catalogue part {} is missing or malformed", name);
            continue;
        }
        // FillFrom overwrites, so each part is read into its own map and then merged with emplace,
        // which keeps existing entries. If two parts name the same address, the one included first
        // wins. An "include" list inside a part is not followed.
        State partState;
        FillFrom(partState, part, root);
        for (auto& [address, e] : partState.entries) st.entries.emplace(address, std::move(e));
    }
}

// The pointer leads into the map, so it is good only while the caller holds the lock; callers copy
// out what they need. An address of another kind counts as not found.
const Entry* FindEntry(State& st, const std::string& address, Entry::Kind kind) {
    auto it = st.entries.find(address);
    if (it == st.entries.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

// The value is fixed by the caller before the post, so replacing the index before the queue drains
// does not change what the task delivers.
template <class T>
Task<T> CompleteLater(T value) {
    TaskCompletionSource<T> source;
    auto task = source.GetTask();
    MainThread::Post([source, value]() mutable { source.SetResult(std::move(value)); });
    return task;
}

}  // namespace

bool AssetCatalogue::IsSafeRelativePath(const std::string& file) {
    // A leading slash would make the name absolute, and an embedded NUL could cut the path short
    // once it reaches a C interface.
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos ||
        file.find(':') != std::string::npos || file.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash produce one last empty part: for "a/" the second round starts
    // at 2, equal to the size, and is refused. "a//b" fails the same way, while "a..b" passes
    // because only whole parts are compared.
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string::npos) end = file.size();
        const std::string part = file.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool AssetCatalogue::LoadIndexFromString(const std::string& json, const std::string& root) {
    auto index = nlohmann::json::parse(json, nullptr, false);
    auto& st = state();
    std::lock_guard lock(st.mutex);
    // Set even when the index turns out malformed, so a later Initialize keeps the empty catalogue
    // and does not read the default index.
    st.initialized = true;
    if (!index.is_object()) {
        log().error("asset catalogue index is malformed; the catalogue is empty");
        st.entries.clear();
        return false;
    }
    // Runs with the lock held, file reads included, so other threads' lookups wait and never see a
    // half-filled map. Nothing called from Fill may take this mutex.
    Fill(st, index, root);
    return true;
}

void AssetCatalogue::LoadIndexFromFile(const std::string& indexPath, const std::string& root) {
    auto text = ReadFile(indexPath);
    if (!text) {
        log().error("asset catalogue index {} is missing; the catalogue is empty", indexPath);
        auto& st = state();
        std::lock_guard lock(st.mutex);
        st.entries.clear();
        st.initialized = true;
        return;
    }
    // The lock above belongs to the failure branch alone; this call takes the mutex itself.
    LoadIndexFromString(*text, root);
}

void AssetCatalogue::Initialize() {
    if (IsInitialized()) return;
    const std::string root = FOREST_ASSETS_DIR;
    LoadIndexFromFile(root + "/catalogue/index.json", root);
}

Task<void> AssetCatalogue::InitializeAsync() {
    auto& st = state();
    {
        std::lock_guard lock(st.mutex);
        if (st.init) return *st.init;
    }
    TaskCompletionSource<void> source;
    Task<void> task = source.GetTask();
    {
        std::lock_guard lock(st.mutex);
        // Checked again because two threads can both pass the first check: one stores its task,
        // and the other drops its own and returns the stored one.
        if (st.init) return *st.init;
        st.init = task;
    }
    // Posted after the lock is released, and only by the caller whose task was stored, so one
    // start-up task means one queued index read.
    MainThread::Post([source]() mutable {
        Initialize();
        source.SetResult();
    });
    return task;
}

bool AssetCatalogue::IsInitialized() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    return st.initialized;
}

void AssetCatalogue::Reset() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    st.entries.clear();
    st.initialized = false;
    st.init.reset();
}

bool AssetCatalogue::Contains(const std::string& address) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    return st.entries.count(address) != 0;
}

std::vector<std::string> AssetCatalogue::SpriteAddresses() {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    std::vector<std::string> out;
    // The map is ordered by key, so the addresses come out sorted.
    for (const auto& [address, e] : st.entries)
        if (e.kind == Entry::Kind::Sprite) out.push_back(address);
    return out;
}

SpritePtr AssetCatalogue::LoadSprite(const std::string& address) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    if (const Entry* e = FindEntry(st, address, Entry::Kind::Sprite)) return e->sprite;
    log().warn("sprite address not in the catalogue: {}", address);
    return nullptr;
}

TexturePtr AssetCatalogue::LoadTexture(const std::string& address) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    // Texture is an alias of Sprite, so textures sit in the same field and only the kind keeps the
    // two lookups apart.
    if (const Entry* e = FindEntry(st, address, Entry::Kind::Texture)) return e->sprite;
    log().warn("texture address not in the catalogue: {}", address);
    return nullptr;
}

std::optional<std::string> AssetCatalogue::TemplateName(const std::string& address) {
    auto& st = state();
    std::lock_guard lock(st.mutex);
    if (const Entry* e = FindEntry(st, address, Entry::Kind::Template)) return e->templateName;
    log().warn("template address not in the catalogue: {}", address);
    return std::nullopt;
}

Task<SpritePtr> AssetCatalogue::LoadSpriteAsync(const std::string& address) {
    {
        auto& st = state();
        std::lock_guard lock(st.mutex);
        // The braces end the lock before LoadSprite below, which takes the same mutex again and
        // would otherwise block on it.
        if (const Entry* e = FindEntry(st, address, Entry::Kind::Sprite); e && e->held)
            return FromResult(e->sprite);
    }
    TaskCompletionSource<SpritePtr> source;
    auto task = source.GetTask();
    // Looked up now, so the warning for an unknown address appears at the call, although the null
    // result arrives with the queue.
    SpritePtr sprite = LoadSprite(address);
    MainThread::Post([source, sprite, address]() mutable {
        // The sprite is marked held on delivery, not on request: two loads asked for before the
        // queue drains both complete through the queue, and a third one after that is immediate.
        if (sprite) {
            auto& st = state();
            std::lock_guard lock(st.mutex);
            auto it = st.entries.find(address);
            // The index may have been replaced meanwhile: hold only the sprite handed out.
            if (it != st.entries.end() && it->second.sprite == sprite) it->second.held = true;
        }
        // The lock has ended by here, so code resumed by the result can call the catalogue again
        // without blocking on this mutex.
        source.SetResult(std::move(sprite));
    });
    return task;
}

Task<TexturePtr> AssetCatalogue::LoadTextureAsync(const std::string& address) {
    return CompleteLater(LoadTexture(address));
}

Task<std::optional<std::string>> AssetCatalogue::LoadTemplateAsync(const std::string& address) {
    return CompleteLater(TemplateName(address));
}

Task<Ref<GameObject>> AssetCatalogue::InstantiateAsync(const std::string& address,
                                                       Transform* parent) {
    TaskCompletionSource<Ref<GameObject>> source;
    auto task = source.GetTask();
    const std::optional<std::string> name = TemplateName(address);
    Ref<Transform> parentRef(parent);
    // An empty handle alone cannot tell "no parent was asked for" from "the parent is gone": the
    // first still instantiates, the second gives an empty result.
    const bool hadParent = parent != nullptr;
    MainThread::Post([source, name, parentRef, hadParent]() mutable {
        // The address was resolved at the call, but the template registry and the parent are
        // checked here, so a template registered in between still counts.
        if (!name || !Object::HasTemplate(*name) || (hadParent && !parentRef)) {
            // An unknown address was already logged by TemplateName, so only the other two cases
            // are reported.
            if (name) log().warn("template {} is not registered or its parent is gone", *name);
            source.SetResult(Ref<GameObject>());
            return;
        }
        source.SetResult(Ref<GameObject>(Object::Instantiate(*name, parentRef.TryGet())));
    });
    return task;
}

// The sprite is not entered in the catalogue: its label doubles as its address, but looking that
// address up does not find it.
SpritePtr AssetCatalogue::MakeShape(const std::string& label, Color fill, float width, float height,
                                    SpriteShape shape) {
    auto s = std::make_shared<Sprite>();
    s->address = label;
    s->label = label;
    s->fill = fill;
    s->width = width;
    s->height = height;
    s->shape = shape;
    return s;
}

}  // namespace engine
