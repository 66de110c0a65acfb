#include "board/PathManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Collider2D.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace forest {

namespace {

constexpr float kTileSize = 0.9f;
// The label plate low on a stone, clear of a pawn's feet at the tile's centre.
constexpr float kLabelWidth = 0.63f, kLabelHeight = 0.36f, kLabelDrop = -0.23f;
constexpr float kLabelTextScale = 0.1f;  // lays the number out at size 30 for even glyph widths
// A tree stands on the upper part of its stone; its crown stays below the label plate of the
// tile above.
constexpr float kTreeRise = 0.25f;

// A catalogue sprite, or a labelled shape where the catalogue has none.
engine::SpritePtr SpriteOr(const std::string& address, const std::string& label, engine::Color fill,
                           engine::SpriteShape shape) {
    if (!address.empty() && engine::AssetCatalogue::Contains(address)) {
        if (auto s = engine::AssetCatalogue::LoadSprite(address)) return s;
    }
    return engine::AssetCatalogue::MakeShape(label, fill, 90, 90, shape);
}

// The numbered kind of a catalogue sprite (`board/tree-4` for tree 4) where the catalogue has one.
std::string Numbered(const std::string& address, int n) {
    const std::string numbered = address + "-" + std::to_string(n);
    return engine::AssetCatalogue::Contains(numbered) ? numbered : address;
}

engine::SpriteRenderer* AddSprite(engine::GameObject* go, engine::SpritePtr sprite, float size,
                                  int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->size = {size, size};
    r->sortingOrder = order;
    return r;
}

// The tile's number on a dark plate, or the home or key marker plate: above everything standing
// on the board so no pawn, crown or highlight hides it.
void AddLabel(engine::GameObject* tile, const BoardTile& t, int id) {
    engine::GameObject* plate = engine::GameObject::Create("Label", tile->transform());
    plate->transform()->SetLocalPosition({0, kLabelDrop, 0});
    const char* address = t.homeLocation  ? "board/tile-label-home"
                          : t.keyLocation ? "board/tile-label-key"
                                          : "board/tile-label";
    auto* r = plate->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::AssetCatalogue::LoadSprite(address));
    r->size = {kLabelWidth, kLabelHeight};
    r->sortingOrder = kTileLabelOrder;
    if (t.homeLocation || t.keyLocation) return;

    engine::GameObject* number = engine::GameObject::Create("Number", plate->transform());
    auto* rt = number->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({kLabelWidth / kLabelTextScale, kLabelHeight / kLabelTextScale});
    number->transform()->SetLocalScale({kLabelTextScale, kLabelTextScale, 1});
    auto* text = number->AddComponent<engine::RtlText>();
    text->richText = false;
    text->raycastTarget = false;
    text->farsi = engine::Localization::IsPersian();
    text->SetFontSize(30);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor({0.95f, 0.91f, 0.81f, 1.0f});
    text->sortingOrder = kTileLabelOrder + 1;
    text->SetText(std::to_string(id));
}

}  // namespace

PathObj* PathManager::Tile(int index) const {
    if (index < 0 || index >= static_cast<int>(daBoss.size())) return nullptr;
    return daBoss[static_cast<size_t>(index)].TryGet();
}

void PathManager::OnEnable() {
    state_.Apply(NumberTiles{offlineMode});
    for (size_t i = 0; i < daBoss.size(); ++i) {
        PathObj* tile = daBoss[i].TryGet();
        if (!tile) continue;
        tile->board_ = this;
        tile->index_ = static_cast<int>(i);
        tile->SetToNormal();
        if (offlineMode) tile->Offlie = true;
    }
    Refresh();
}

void PathManager::Refresh() {
    const BoardModel& model = state_.Board();
    const size_t n = std::min(daBoss.size(), model.tiles.size());
    if (shown_.size() != n) {
        shown_.assign(n, kUnknown);
        pulsing_.assign(n, 0);
        shownRevision_ = state_.Revision() - 1;  // set every object once
    }
    const bool changed = shownRevision_ != state_.Revision();
    shownRevision_ = state_.Revision();
    const float pulse = 1.0f + 0.08f * std::sin(static_cast<float>(engine::Time::time()) * 6.0f);
    for (size_t i = 0; i < n; ++i) {
        PathObj* tile = daBoss[i].TryGet();
        if (!tile || !tile->colliderPosition) continue;
        const BoardTile& s = model.tiles[i];
        engine::GameObject* h = tile->colliderPosition.Get();
        // Only a change of this tile's highlight switches its object: in between, the tutorial
        // may switch it itself.
        if (changed && shown_[i] != static_cast<char>(s.highlightShown)) {
            shown_[i] = static_cast<char>(s.highlightShown);
            h->SetActive(s.highlightShown);
        }
        const bool pulsing = s.highlightShown && s.highlightAnimating;
        if (pulsing) {
            h->transform()->SetLocalScale({pulse, pulse, 1});
        } else if (pulsing_[i]) {
            h->transform()->SetLocalScale({1, 1, 1});
        }
        pulsing_[i] = pulsing;
    }
}

PathManager* PathManager::Build(engine::GameObject* root, BoardModel model) {
    const bool wasActive = root->activeSelf();
    root->SetActive(false);  // numbered once every tile is in place
    auto* board = root->AddComponent<PathManager>();
    board->offlineMode = model.offlineMode;
    board->state_ = BoardState(std::move(model));
    const BoardModel& m = board->state_.Board();
    const BoardSprites& sp = m.sprites;

    const auto step = SpriteOr(sp.step, "", engine::Color{0.95f, 0.85f, 0.45f, 1.0f},
                               engine::SpriteShape::RoundedRectangle);
    const auto stepTrigger = SpriteOr(sp.stepTrigger, "", engine::Color{0.95f, 0.55f, 0.3f, 1.0f},
                                      engine::SpriteShape::RoundedRectangle);
    const auto highlight = SpriteOr(sp.highlight, "", engine::Color{1.0f, 1.0f, 0.4f, 0.55f},
                                    engine::SpriteShape::Ellipse);

    for (int i = 0; i < m.size(); ++i) {
        const BoardTile& t = m[i];
        const std::string id = std::to_string(i + 1);
        engine::GameObject* go = engine::GameObject::Create("Tile " + id, root->transform());
        go->transform()->SetPosition({t.position.x, t.position.y, t.position.z});
        const std::string label = t.homeLocation ? "Home" : t.keyLocation ? "Key" : id;
        const engine::Color fill = t.homeLocation  ? engine::Color{0.55f, 0.75f, 0.95f, 1.0f}
                                   : t.keyLocation ? engine::Color{0.95f, 0.8f, 0.2f, 1.0f}
                                                   : engine::Color{0.8f, 0.72f, 0.55f, 1.0f};
        // Path stones vary from tile to tile, scattered so no stripe shows along the path.
        const int kind = static_cast<int>((static_cast<unsigned>(i) * 2654435761u >> 13) % 4u);
        AddSprite(
            go,
            SpriteOr(Numbered(t.normal, kind), label, fill, engine::SpriteShape::RoundedRectangle),
            kTileSize, 0);
        go->AddComponent<engine::BoxCollider2D>()->size = {kTileSize, kTileSize};
        auto* tile = go->AddComponent<PathObj>();
        tile->animation = step;
        tile->animation2 = stepTrigger;

        engine::GameObject* h = engine::GameObject::Create("Highlight", go->transform());
        // Above the trees: a crown reaching up from the tile below never hides a lit tile.
        AddSprite(h, highlight, kTileSize * 1.1f, 3);
        h->SetActive(false);
        tile->colliderPosition = h;

        if (t.tree >= 0) {
            engine::GameObject* tr =
                engine::GameObject::Create("Tree " + std::to_string(t.tree), go->transform());
            tr->transform()->SetLocalPosition({0, kTreeRise, 0});
            AddSprite(
                tr,
                SpriteOr(Numbered(sp.tree, t.tree), "", engine::Color{0.2f, 0.55f, 0.25f, 1.0f},
                         engine::SpriteShape::Triangle),
                kTileSize * 0.8f, 2);
            tile->box = tr;
        }
        AddLabel(go, t, i + 1);
        board->daBoss.emplace_back(tile);
    }
    root->SetActive(wasActive);
    return board;
}

}  // namespace forest
