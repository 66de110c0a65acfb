#include "app/scenes/MatchBoardView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/scenes/BoardArt.h"
#include "app/scenes/PawnLook.h"
#include "app/scenes/SceneKit.h"
#include "engine/AssetCatalogue.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/AvatarSet.h"

namespace forest {
namespace {

constexpr int kPawnOrder = 4;  // over the highlights
// The words over a pawn: its name just over its head, a placement label above that, both over
// the tiles' numbers and under the panels.
constexpr float kPawnNameRise = 0.64f, kPawnLabelRise = 1.02f;
constexpr float kPawnNameWidth = 1.8f;
constexpr float kPawnTextScale = 0.1f;  // laid out at ten times the world size
constexpr int kPawnWordsOrder = 14;
constexpr float kPawnWordsStep = 0.38f;  // a name's height with its gap, when names stack
// The deck beside the board, in the camera's space: the pile lands in the margin left of the
// board under the panels, the laid-out row spans the view across its middle.
const engine::Vector3 kDeckAt{-1.5f, -1.4f, 9};
constexpr float kDeckScale = 1.4f;
constexpr float kLayoutStep = 0.85f;  // camera units between laid-out cards

engine::Ref<engine::GameObject> Hidden(const char* name, engine::Transform* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->SetActive(false);
    return engine::Ref<engine::GameObject>(o);
}

// The seat panels, in panel units (a world unit at the camera's fitted size).
constexpr float kPanelWidth = 2.6f, kPanelHeight = 1.35f;
constexpr float kPanelGap = 0.1f;     // between the panels of a column
constexpr float kPanelInset = 0.15f;  // from the view's edges
constexpr float kPanelPulse = 1.2f;   // the turn owner's panel grows to this
constexpr float kPanelZ = 9.5f;       // in front of the board, behind the deck's raised cards
constexpr int kPanelOrder = 20;       // over the tiles' labels, under the resting pile
constexpr int kCardMarks = 3;
constexpr float kTimerBarWidth = 2.3f;
constexpr int kNoticeOrder = 2600;  // over the deck's resting pile, under a lifted card

engine::SpriteRenderer* PanelSprite(engine::GameObject* o, const char* address,
                                    engine::Vector2 size, int order) {
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSpriteAddress(address);
    r->size = size;
    r->sortingOrder = kPanelOrder + order;
    return r;
}

engine::GameObject* PanelPart(const char* name, engine::Transform* parent, float x, float y) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform()->SetLocalPosition({x, y, 0});
    return o;
}

// A world label of `width` x `height` units laid out at ten times that size (as the tiles'
// numbers).
engine::RtlText* PanelLabel(const char* name, engine::Transform* parent, float x, float y,
                            engine::Vector2 size, int fontSize, engine::TextAnchor alignment) {
    engine::GameObject* holder = PanelPart(name, parent, x, y);
    engine::GameObject* o = engine::GameObject::Create("Text", holder->transform());
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({size.x * 10, size.y * 10});
    o->transform()->SetLocalScale({0.1f, 0.1f, 1});
    auto* text = o->AddComponent<engine::RtlText>();
    text->richText = false;
    text->raycastTarget = false;
    text->farsi = engine::Localization::IsPersian();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->sortingOrder = kPanelOrder + 5;
    return text;
}

// Draws what a seat panel's components hold: name and its colour, the countdown and the ring
// (a draining bar), the turn glow, the result label, the won-card count.
class SeatPanelArt : public engine::Behaviour {
  public:
    engine::Ref<Profile> profile;
    engine::Ref<move> own;          // panel 0: the controller counts the own cards
    engine::Ref<objectTrue> cards;  // the other panels' won-card marks
    engine::Ref<engine::RtlText> name, countdown, label, cardCount;
    engine::Ref<engine::SpriteRenderer> timerBar;
    engine::Ref<engine::GameObject> glow;
    engine::Ref<engine::Image> avatar;  // the avatar picture the hub fills
    engine::Ref<engine::SpriteRenderer> avatarDrawn;
    float side = 1;  // -1 in Persian: the bar drains towards the right

    void Update() override {
        Profile* p = profile.TryGet();
        if (!p) return;
        if (auto* n = name.TryGet()) {
            if (n->text() != p->shownName) n->SetText(p->shownName);
            n->SetColor(p->nameColor);
        }
        const bool running = p->timerRingShown;
        if (auto* t = countdown.TryGet()) {
            t->transform()->parent()->gameObject()->SetActive(running);
            if (running && t->text() != p->timer) t->SetText(p->timer);
        }
        if (auto* bar = timerBar.TryGet()) {
            bar->gameObject()->SetActive(running);
            const float fill = std::clamp(p->timerFill, 0.f, 1.f);
            bar->size = {kTimerBarWidth * fill, bar->size.y};
            engine::Vector3 at = bar->transform()->localPosition();
            at.x = -side * kTimerBarWidth * (1 - fill) / 2;
            bar->transform()->SetLocalPosition(at);
        }
        if (auto* g = glow.TryGet()) g->SetActive(p->pulsed);
        if (auto* l = label.TryGet()) {
            if (l->text() != p->textInfo) l->SetText(p->textInfo);
            l->SetColor(p->textInfoColor);
        }
        if (auto* c = cardCount.TryGet()) {
            std::string count;
            if (move* m = own.TryGet()) {
                count = m->sumTrueAnswer;
            } else if (objectTrue* row = cards.TryGet()) {
                if (engine::Text* sum = row->sum.TryGet()) count = sum->text();
            }
            if (count.empty()) count = "0";
            if (c->text() != count) c->SetText(count);
        }
        engine::Image* i = avatar.TryGet();
        engine::SpriteRenderer* r = avatarDrawn.TryGet();
        // The default picture stays until the hub's avatar has loaded.
        if (i && r && i->sprite() && r->sprite() != i->sprite()) r->SetSprite(i->sprite());
    }
};

// A notice (banner or tip) over the board: a gold plate with its words, hidden until the turn
// controller shows it.
void DressNotice(engine::GameObject& o, engine::Vector3 at, engine::Vector2 size,
                 const char* words) {
    o.transform()->SetLocalPosition(at);
    auto* plate = o.AddComponent<engine::SpriteRenderer>();
    plate->SetSpriteAddress("ui/button");
    plate->size = size;
    plate->sortingOrder = kNoticeOrder;
    engine::RtlText* text =
        PanelLabel("Words", o.transform(), 0, 0.03f, {size.x - 0.3f, size.y - 0.1f}, 30,
                   engine::TextAnchor::MiddleCenter);
    text->sortingOrder = kNoticeOrder + 1;
    text->SetColor({0.2f, 0.12f, 0.02f, 1});
    text->SetText(words);
}

// A banner that plays once: it goes again a while after each showing.
class ShownForAWhile : public engine::Behaviour {
  public:
    double seconds = 2;

  protected:
    void OnEnable() override {
        CancelInvoke();
        Invoke([this] { gameObject()->SetActive(false); }, seconds);
    }
};

// Keeps a camera child the same size and place on screen while the camera zooms: its scale
// and its offset from the camera's centre follow the camera's size against the size it was laid
// out at; its depth stays.
class KeepScreenSize : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> camera;
    float laidOutAt = 1;
    engine::Vector3 laidOutScale{1, 1, 1};
    engine::Vector3 laidOutPlace{};  // the local position at the laid-out size

    void Start() override {
        laidOutScale = transform()->localScale();
        laidOutPlace = transform()->localPosition();
    }
    void Update() override {
        engine::Camera* c = camera.TryGet();
        if (!c || laidOutAt <= 0) return;
        const float k = c->orthographicSize / laidOutAt;
        if (k == shown_) return;
        shown_ = k;
        transform()->SetLocalScale({laidOutScale.x * k, laidOutScale.y * k, laidOutScale.z});
        transform()->SetLocalPosition({laidOutPlace.x * k, laidOutPlace.y * k, laidOutPlace.z});
    }

  private:
    float shown_ = 1;
};

// Dresses panel `p` (made under the camera) with its drawn parts; returns its won-card marks.
objectTrue* DressSeatPanel(Profile& p, move* own) {
    engine::Transform* t = p.transform();
    const bool persian = engine::Localization::IsPersian();
    const float s = persian ? -1.f : 1.f;  // mirrors the panel's insides
    const engine::TextAnchor lead =
        persian ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
    auto* art = p.gameObject()->AddComponent<SeatPanelArt>();
    art->profile = engine::Ref<Profile>(&p);
    art->own = engine::Ref<move>(own);
    art->side = s;

    engine::GameObject* glow = PanelPart("TurnGlow", t, 0, 0);
    PanelSprite(glow, "board/tile-highlight", {kPanelWidth + 0.45f, kPanelHeight + 0.45f}, 0);
    glow->SetActive(false);
    art->glow = engine::Ref<engine::GameObject>(glow);
    PanelSprite(PanelPart("Plate", t, 0, 0), "ui/panel", {kPanelWidth, kPanelHeight}, 1);

    // The avatar in its frame, at the panel's leading end.
    engine::GameObject* avatarObject = PanelPart("Avatar", t, -s * 0.78f, 0.08f);
    // The body stands on its feet: its picture rises from the frame's lower rim.
    art->avatarDrawn = engine::Ref<engine::SpriteRenderer>(PanelSprite(
        PanelPart("Body", avatarObject->transform(), 0, -0.36f), "BoyJean", {0.5f, 0.72f}, 2));
    auto* image = avatarObject->AddComponent<engine::Image>();
    image->raycastTarget = false;
    auto* avatar = avatarObject->AddComponent<AvatarSet>();
    avatar->body = engine::Ref<engine::Image>(image);
    art->avatar = engine::Ref<engine::Image>(image);
    PanelSprite(PanelPart("Frame", avatarObject->transform(), 0, 0), "ui/avatar-frame",
                {0.92f, 0.92f}, 3);

    art->name = engine::Ref<engine::RtlText>(
        PanelLabel("Name", t, s * 0.42f, 0.36f, {1.55f, 0.4f}, 30, lead));
    // The miss marks, then the countdown.
    for (std::size_t i = 0; i < p.fault.size(); ++i) {
        engine::GameObject* mark =
            p.fault[i] ? p.fault[i].Get() : engine::GameObject::Create("Miss", t);
        mark->transform()->SetLocalPosition(
            {s * (-0.2f + 0.3f * static_cast<float>(i)), -0.05f, 0});
        PanelSprite(mark, "ui/badge-level", {0.28f, 0.28f}, 2);
        p.fault[i] = engine::Ref<engine::GameObject>(mark);
    }
    art->countdown = engine::Ref<engine::RtlText>(PanelLabel(
        "Countdown", t, s * 0.9f, -0.05f, {0.6f, 0.5f}, 36, engine::TextAnchor::MiddleCenter));
    art->countdown->SetColor({1, 0.9f, 0.45f, 1});
    art->countdown->transform()->parent()->gameObject()->SetActive(false);

    // The won cards: three marks and the count.
    engine::GameObject* cardsObject = PanelPart("Cards", t, 0, -0.42f);
    auto* cards = cardsObject->AddComponent<objectTrue>();
    for (int k = 0; k < kCardMarks; ++k) {
        engine::GameObject* mark = PanelPart("Card", cardsObject->transform(),
                                             s * (-0.22f + 0.24f * static_cast<float>(k)), 0);
        PanelSprite(mark, "board/card", {0.2f, 0.28f}, 2);
        mark->SetActive(false);
        cards->imageTrueAnswer.emplace_back(mark);
    }
    cards->sum = engine::Ref<engine::Text>(
        PanelPart("Sum", cardsObject->transform(), 0, 0)->AddComponent<engine::Text>());
    art->cards = engine::Ref<objectTrue>(cards);
    art->cardCount = engine::Ref<engine::RtlText>(PanelLabel("CardCount", cardsObject->transform(),
                                                             s * 0.55f, 0, {0.6f, 0.5f}, 34,
                                                             engine::TextAnchor::MiddleCenter));

    engine::GameObject* bar = PanelPart("TimerBar", t, 0, -kPanelHeight / 2 + 0.1f);
    art->timerBar = engine::Ref<engine::SpriteRenderer>(
        PanelSprite(bar, "ui/button-green", {kTimerBarWidth, 0.1f}, 2));
    bar->SetActive(false);

    // The result label over the panel's middle.
    engine::GameObject* labelObject =
        p.textInfoObject ? p.textInfoObject.Get() : engine::GameObject::Create("Label", t);
    labelObject->transform()->SetLocalPosition({s * 0.42f, -0.05f, 0});
    PanelSprite(labelObject, "ui/panel", {1.6f, 0.6f}, 4)->color = {0.2f, 0.2f, 0.2f, 0.9f};
    art->label = engine::Ref<engine::RtlText>(PanelLabel("Caption", labelObject->transform(), 0, 0,
                                                         {1.5f, 0.5f}, 34,
                                                         engine::TextAnchor::MiddleCenter));
    art->label->sortingOrder = kPanelOrder + 6;
    labelObject->SetActive(false);
    p.textInfoObject = engine::Ref<engine::GameObject>(labelObject);
    return cards;
}

}  // namespace

// The names over the pawns of one view: where pawns stand close (side by side at home, or on one
// tile), their names stack, so each stays readable.
class PawnNameArt;
class PawnNames {
  public:
    std::vector<engine::Ref<PawnNameArt>> arts;
    // Once a frame, from whichever name updates first: every name drawn, then stacked.
    void Tick();

  private:
    void Arrange();
    int tickedFrame_ = -1;
};

// The name over a pawn and the placement label above it, drawn each frame from the seat's
// panel (the shown name) and the pawn's look (the name's tint, the label and its colour).
class PawnNameArt : public engine::Behaviour {
  public:
    engine::Ref<PlayerFace> face;
    engine::Ref<Profile> panel;
    engine::Ref<engine::RtlText> name, label;
    engine::Ref<engine::SpriteRenderer> namePlate;
    engine::Ref<engine::GameObject> nameObject, labelHolder;
    std::shared_ptr<PawnNames> group;

    // The name's half width on its plate; 0 while it is not shown.
    float HalfWidth() const {
        const engine::GameObject* o = nameObject.TryGet();
        const engine::SpriteRenderer* plate = namePlate.TryGet();
        if (!o || !plate || !o->activeInHierarchy() || !plate->gameObject()->activeSelf()) return 0;
        return plate->size.x / 2;
    }
    // Raises the name and the label `level` name heights.
    void SetLevel(int level) {
        if (level == level_) return;
        level_ = level;
        const float up = kPawnWordsStep * static_cast<float>(level);
        if (engine::GameObject* o = nameObject.TryGet())
            o->transform()->SetLocalPosition({0, kPawnNameRise + up, -0.01f});
        if (engine::GameObject* o = labelHolder.TryGet())
            o->transform()->SetLocalPosition({0, kPawnLabelRise + up, -0.02f});
    }

    void Update() override {
        if (group) {
            group->Tick();
        } else {
            Draw();
        }
    }

    void Draw() {
        PlayerFace* f = face.TryGet();
        if (!f) return;
        if (engine::RtlText* n = name.TryGet()) {
            const Profile* p = panel.TryGet();
            const std::string& shown = p ? p->shownName : f->username;
            if (n->text() != shown) {
                n->SetText(shown);
                // The plate fits the name, within the pawn's reach.
                if (engine::SpriteRenderer* plate = namePlate.TryGet()) {
                    plate->size.x = std::min(n->preferredWidth() * kPawnTextScale + 0.16f,
                                             kPawnNameWidth + 0.16f);
                    plate->gameObject()->SetActive(!shown.empty());
                }
            }
            n->SetColor(f->name3dColor);
        }
        if (engine::GameObject* holder = labelHolder.TryGet()) {
            if (holder->activeSelf() != f->labelShown) holder->SetActive(f->labelShown);
        }
        if (engine::RtlText* l = label.TryGet()) {
            if (l->text() != f->text) l->SetText(f->text);
            l->SetColor(f->textColor);
        }
    }

  private:
    int level_ = 0;
};

namespace {

// A world text of `width` x `height` units on a dark plate, for the words over a pawn.
engine::RtlText* PawnText(engine::GameObject* holder, engine::Vector2 size, int fontSize, int order,
                          engine::SpriteRenderer** plateOut) {
    auto* plate = engine::GameObject::Create("Plate", holder->transform())
                      ->AddComponent<engine::SpriteRenderer>();
    plate->SetSpriteAddress("ui/panel");
    plate->size = {size.x + 0.16f, size.y};
    plate->color = {0.12f, 0.1f, 0.08f, 0.82f};
    plate->sortingOrder = order;
    if (plateOut) *plateOut = plate;
    engine::GameObject* o = engine::GameObject::Create("Text", holder->transform());
    // The text's box is taller than the plate: a line that overflows its box is not drawn.
    o->AddComponent<engine::RectTransform>()->SetSizeDelta(
        {size.x / kPawnTextScale, (size.y + 0.3f) / kPawnTextScale});
    o->transform()->SetLocalScale({kPawnTextScale, kPawnTextScale, 1});
    auto* text = o->AddComponent<engine::RtlText>();
    text->richText = false;
    text->raycastTarget = false;
    text->farsi = engine::Localization::IsPersian();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->sortingOrder = order + 1;
    return text;
}

}  // namespace

void PawnNames::Tick() {
    const int frame = engine::Time::frameCount();
    if (frame == tickedFrame_) return;
    tickedFrame_ = frame;
    std::erase_if(arts, [](const engine::Ref<PawnNameArt>& a) { return !a.TryGet(); });
    for (const auto& ref : arts) {
        PawnNameArt* a = ref.TryGet();
        if (a->gameObject()->activeInHierarchy()) a->Draw();
    }
    Arrange();
}

void PawnNames::Arrange() {
    struct Placed {
        float x, y, half;
        int level;
    };
    std::vector<Placed> placed;
    for (const auto& ref : arts) {
        PawnNameArt* a = ref.TryGet();
        const float half = a->HalfWidth();
        if (half <= 0) continue;
        const engine::Vector3 at = a->transform()->position();
        // The lowest level no name already placed close by takes.
        int level = 0;
        for (bool taken = true; taken;) {
            taken = false;
            for (const Placed& p : placed) {
                if (p.level == level && std::abs(p.x - at.x) < p.half + half &&
                    std::abs(p.y - at.y) < kPawnWordsStep) {
                    ++level;
                    taken = true;
                    break;
                }
            }
        }
        placed.push_back({at.x, at.y, half, level});
        a->SetLevel(level);
    }
}

engine::GameObject* DressPawnName(MatchBoardView& view, engine::GameObject& pawn, PlayerFace& face,
                                  Profile* panel) {
    auto* art = pawn.AddComponent<PawnNameArt>();
    art->face = engine::Ref<PlayerFace>(&face);
    art->panel = engine::Ref<Profile>(panel);
    if (!view.pawnNames) view.pawnNames = std::make_shared<PawnNames>();
    art->group = view.pawnNames;
    view.pawnNames->arts.emplace_back(art);
    engine::GameObject* nameObject = engine::GameObject::Create("Name", pawn.transform());
    art->nameObject = engine::Ref<engine::GameObject>(nameObject);
    nameObject->transform()->SetLocalPosition({0, kPawnNameRise, -0.01f});
    engine::SpriteRenderer* plate = nullptr;
    art->name = engine::Ref<engine::RtlText>(
        PawnText(nameObject, {kPawnNameWidth, 0.34f}, 30, kPawnWordsOrder, &plate));
    art->namePlate = engine::Ref<engine::SpriteRenderer>(plate);
    plate->gameObject()->SetActive(false);  // until the seat has a name
    engine::GameObject* holder = engine::GameObject::Create("PlacementLabel", pawn.transform());
    holder->transform()->SetLocalPosition({0, kPawnLabelRise, -0.02f});
    art->label = engine::Ref<engine::RtlText>(
        PawnText(holder, {1.1f, 0.38f}, 32, kPawnWordsOrder + 2, nullptr));
    holder->SetActive(false);
    art->labelHolder = engine::Ref<engine::GameObject>(holder);
    return nameObject;
}

void DressResultBanners(Key& key, const engine::Camera& camera) {
    // The result banners over the top of the board, above the reveal.
    const engine::Vector3 centre = camera.transform()->position();
    key.gameObject()->transform()->SetPosition({centre.x, centre.y, -3});
    const float top = camera.orthographicSize - 1.1f;
    for (auto [banner, address] : {std::pair{key.showBoxTrue.Get(), "board/banner-right"},
                                   std::pair{key.showBoxFalse.Get(), "board/banner-wrong"}}) {
        banner->transform()->SetLocalPosition({0, top, 0});
        auto* r = banner->AddComponent<engine::SpriteRenderer>();
        r->SetSpriteAddress(address);
        r->size = {3.2f, 1.1f};
        r->sortingOrder = kRevealOrder + 5;
    }
}

CardManager* BuildBoardDeck(engine::Camera& camera, BoardState& match, const char* name) {
    engine::GameObject* deckObject =
        engine::GameObject::Create(name, camera.gameObject()->transform());
    deckObject->transform()->SetLocalPosition(kDeckAt);
    // Raised cards come towards the camera.
    deckObject->transform()->SetLocalScale({kDeckScale, kDeckScale, -kDeckScale});
    // Through a zoom the deck keeps its size and place on screen, as the panels do; at the base
    // size its cards' flights and the laid-out row land where they were laid out.
    auto* keep = deckObject->AddComponent<KeepScreenSize>();
    keep->camera = engine::Ref<engine::Camera>(&camera);
    keep->laidOutAt = camera.orthographicSize;
    auto* deck = deckObject->AddComponent<CardManager>();
    deck->allCard = Hidden("Pile", deckObject->transform());
    deck->boardCamera = engine::Ref<engine::GameObject>(camera.gameObject());
    deck->Bind(&match);
    // The peek control lies over the pile, the put-back one over the peeked card.
    engine::GameObject* peek = Hidden("Peek", deckObject->transform()).Get();
    peek->transform()->SetLocalPosition({-4.438f, 0.154f, 2});
    peek->AddComponent<engine::BoxCollider2D>()->size = {kCardWidth * kCardPileScale,
                                                         kCardHeight * kCardPileScale};
    peek->AddComponent<CardButton>()->card = engine::Ref<CardManager>(deck);
    deck->showButton = engine::Ref<engine::GameObject>(peek);
    engine::GameObject* putBack = Hidden("PutBack", deckObject->transform()).Get();
    putBack->transform()->SetLocalPosition({-2, 1, 3});
    putBack->AddComponent<engine::BoxCollider2D>()->size = {kCardWidth * 0.5f, kCardHeight * 0.4f};
    putBack->AddComponent<PutBackButton>()->deck = engine::Ref<CardManager>(deck);
    deck->hideButton = engine::Ref<engine::GameObject>(putBack);
    for (int i = 0; i < 13; ++i) {
        Card* card = BuildDeckCard(deck->allCard->transform());
        card->transform()->SetLocalPosition(
            {(-kDeckAt.x + kLayoutStep * static_cast<float>(i - 6)) / kDeckScale,
             -0.4f - kDeckAt.y / kDeckScale, 0});
        card->transform()->SetLocalScale({kCardLayoutScale, kCardLayoutScale, kCardLayoutScale});
        deck->cards.emplace_back(card);
    }
    return deck;
}

MatchBoardView BuildMatchBoardView(BoardState& match, MatchTurnView& turn, TurnPeers& peers,
                                   PawnLooks* pawns) {
    MatchBoardView view;
    view.screen = BuildBoardScreen("online", 0, 0);
    PathManager* board = view.screen.board;
    if (!board) return view;
    view.looks = std::make_unique<LookCatalogue>(LoadLookCatalogue(LookCataloguePath()));
    // The camera widens when the margins beside the board are narrower than a pulsing panel.
    {
        engine::Camera& cam = *view.screen.camera;
        const float aspect = cam.aspect() > 0 ? cam.aspect() : 16.0f / 9.0f;
        float reach = 0;  // the board's half width from the camera's centre, tiles whole
        const float centreX = cam.transform()->position().x;
        for (int i = 0; i < board->model().size(); ++i)
            reach = std::max(reach, std::abs(board->model()[i].position.x - centreX));
        reach += 0.5f;
        const float margin = kPanelWidth * kPanelPulse + 2 * kPanelInset;
        cam.orthographicSize = std::max(cam.orthographicSize, (reach + margin) / aspect);
    }

    // The camera.
    view.camera = view.screen.camera->gameObject()->AddComponent<CameraController>();
    view.camera->cam = engine::Ref<engine::Camera>(view.screen.camera);
    view.camera->SetOrginalSize(view.screen.camera->orthographicSize);

    // The local pawn, its pet and the HUD objects the controller shows and hides.
    const BoardModel& model = board->model();
    const BoardPoint home = model[model.StartTile()].position;
    engine::GameObject* pawn = engine::GameObject::Create("Pawn");
    pawn->transform()->SetPosition({home.x, home.y + 0.55f, home.z});
    auto* body = pawn->AddComponent<engine::SpriteRenderer>();
    body->size = {0.5f, 0.62f};
    body->sortingOrder = kPawnOrder;
    move* c = pawn->AddComponent<move>();
    view.controller = c;
    c->player = engine::Ref<engine::GameObject>(pawn);
    c->_startPosition = pawn->transform()->position();
    engine::GameObject* pet = engine::GameObject::Create("Pet");
    pet->transform()->SetPosition({home.x - 0.065f, home.y + 0.18f, home.z});
    pet->SetActive(false);
    auto* petBody = pet->AddComponent<engine::SpriteRenderer>();
    petBody->size = {0.3f, 0.3f};
    petBody->sortingOrder = kPawnOrder;
    c->playerPet = engine::Ref<engine::GameObject>(pet);
    c->_startPositionPet = pet->transform()->position();
    engine::GameObject* hud = engine::GameObject::Create("Hud");
    for (auto* ref : {&c->diceRoll, &c->dice3d, &c->playerSprite, &c->allCanvas, &c->allDice}) {
        *ref = Hidden("HudPart", hud->transform());
    }
    {
        // The turn's banners across the board's upper middle, the first-time tips beside what
        // they point at: the own panel's timer and miss marks, the roll control's corner.
        const engine::Camera& cam = *view.screen.camera;
        const float hh = cam.orthographicSize;
        const float hw = hh * (cam.aspect() > 0 ? cam.aspect() : 16.0f / 9.0f);
        const float side = engine::Localization::IsPersian() ? -1.f : 1.f;
        engine::GameObject* notices = engine::GameObject::Create("Notices", cam.transform());
        notices->transform()->SetLocalPosition({0, 0, kPanelZ - 0.5f});
        auto* keep = notices->AddComponent<KeepScreenSize>();
        keep->camera = engine::Ref<engine::Camera>(view.screen.camera);
        keep->laidOutAt = hh;
        using scenekit::Say;
        struct Notice {
            engine::Ref<engine::GameObject>* ref;
            engine::Vector3 at;
            engine::Vector2 size;
            const char* words;
        };
        // The banners over the grass inside the board's right half, the tips over the left
        // half's, near the own panel (mirrored in Persian); the roll tip above the roll control.
        const Notice list[] = {
            {&c->yourTurn, {side * 3.85f, 2.3f, 0}, {3.0f, 0.8f}, Say("نوبت توست", "Your turn")},
            {&c->yourSecondDice,
             {side * 3.85f, 2.3f, 0},
             {3.4f, 0.8f},
             Say("تاس دوم را بازی کن", "Play your second die")},
            {&c->doubleDiceText,
             {side * 3.85f, 1.2f, 0},
             {3.0f, 0.8f},
             Say("جفت آوردی!", "Doubles")},
            {&c->arrowTimer,
             {-side * 3.85f, 2.3f, 0},
             {3.4f, 0.9f},
             Say("پیش از پایان زمان حرکت کن", "Move before your time runs out")},
            {&c->arrowLose,
             {-side * 3.85f, 2.3f, 0},
             {3.4f, 0.9f},
             Say("با سه نوبت از دست رفته، از بازی بیرونی", "Miss three turns and you are out")},
            {&c->arrowDice,
             {side * (hw - 1.6f), -hh + 2.34f, 0},
             {2.9f, 0.9f},
             Say("برای ریختن تاس بزن", "Tap to roll the dice")},
        };
        for (const Notice& n : list) {
            *n.ref = Hidden("Notice", notices->transform());
            DressNotice(*n.ref->Get(), n.at, n.size, n.words);
        }
        for (auto* once : {&c->doubleDiceText, &c->yourSecondDice})
            (*once)->AddComponent<ShownForAWhile>();
    }
    c->anim = engine::Ref<engine::Animation>(pawn->AddComponent<engine::Animation>());
    auto* face = pawn->AddComponent<PlayerFace>();
    face->catalogue = view.looks.get();
    face->myProfile = true;
    face->SetPic("BoyJean");
    c->playerFace = engine::Ref<PlayerFace>(face);
    DressPawnLook(*body, petBody, *face);
    for (auto* d : {&c->diceObj1, &c->diceObj2, &c->diceObj1Profile, &c->diceObj2Profile}) {
        engine::GameObject* die = engine::GameObject::Create("Die", hud->transform());
        die->SetActive(false);
        *d = engine::Ref<Die>(die->AddComponent<Die>());
    }
    // The roll beside the board, under the deck, drawn upright.
    for (int k = 0; k < 2; ++k) {
        engine::GameObject* faceObject =
            engine::GameObject::Create("DieFace", view.screen.camera->gameObject()->transform());
        faceObject->transform()->SetLocalPosition(
            {-8.65f + 0.9f * static_cast<float>(k), -3.0f, 9});
        auto* r = faceObject->AddComponent<engine::SpriteRenderer>();
        r->size = {0.75f, 0.75f};
        r->sortingOrder = kPawnOrder;
        auto* f = faceObject->AddComponent<DieFace>();
        f->die = k == 0 ? c->diceObj1Profile : c->diceObj2Profile;
        f->face = engine::Ref<engine::SpriteRenderer>(r);
        view.dieFaces[static_cast<size_t>(k)] = f;
    }

    // Panels and the score board: the panels ride with the camera in the margins beside the
    // board.
    const float halfHeight = view.screen.camera->orthographicSize;
    const float halfWidth =
        halfHeight *
        (view.screen.camera->aspect() > 0 ? view.screen.camera->aspect() : 16.0f / 9.0f);
    const float lead = engine::Localization::IsPersian() ? 1.f : -1.f;
    engine::GameObject* panels =
        engine::GameObject::Create("Panels", view.screen.camera->gameObject()->transform());
    panels->transform()->SetLocalPosition({0, 0, kPanelZ});
    auto* keep = panels->AddComponent<KeepScreenSize>();
    keep->camera = engine::Ref<engine::Camera>(view.screen.camera);
    keep->laidOutAt = halfHeight;
    for (size_t i = 0; i < view.panels.size(); ++i) {
        engine::GameObject* o = engine::GameObject::Create("Panel", panels->transform());
        // Across from each other by twos, from the top: the own panel leads.
        const float column = i % 2 == 0 ? lead : -lead;
        const float row = static_cast<float>(i / 2);
        o->transform()->SetLocalPosition(
            {column * (halfWidth - kPanelInset - kPanelWidth * kPanelPulse / 2),
             halfHeight - kPanelInset - kPanelHeight * kPanelPulse / 2 -
                 row * (kPanelHeight * kPanelPulse + kPanelGap),
             0});
        Profile* p = o->AddComponent<Profile>();
        for (auto& f : p->fault)
            f = engine::Ref<engine::GameObject>(engine::GameObject::Create("Miss", o->transform()));
        p->textInfoObject = Hidden("Label", o->transform());
        view.panels[i] = p;
        view.cardMarks[i] = DressSeatPanel(*p, i == 0 ? c : nullptr);
        // The other seats' panels show once the match seats them.
        if (i > 0) o->SetActive(false);
    }
    for (const auto& mark : view.cardMarks[0]->imageTrueAnswer) c->imageTrueAnswer.push_back(mark);
    // The own name over the pawn shows with the match's intro and rebuild.
    c->nameTag = engine::Ref<engine::GameObject>(DressPawnName(view, *pawn, *face, view.panels[0]));
    c->nameTag->SetActive(false);
    view.panels[0]->player = true;
    view.panels[0]->controller = engine::Ref<move>(c);
    c->profileManager = engine::Ref<Profile>(view.panels[0]);
    engine::GameObject* rankObject = engine::GameObject::Create("ScoreBoard");
    view.rank = rankObject->AddComponent<RankInGameManager>();
    view.rank->rankPanel = Hidden("Rows", rankObject->transform());
    view.rank->Bind(&match);
    for (Profile* p : view.panels) {
        auto* row = engine::GameObject::Create("Row", view.rank->rankPanel->transform())
                        ->AddComponent<RankInGameObj>();
        view.rank->players.emplace_back(row);
        view.rank->playersProfile.emplace_back(p);
        view.rank->seatPanels.emplace_back(p);
    }

    // Key, reveal and deck.
    engine::GameObject* keyObject = engine::GameObject::Create("Key");
    view.key = keyObject->AddComponent<Key>();
    view.key->hint = Hidden("Hint", keyObject->transform());
    view.key->showBoxTrue = Hidden("RightBanner", keyObject->transform());
    view.key->showBoxFalse = Hidden("WrongBanner", keyObject->transform());
    view.key->opponentHint = Hidden("OpponentHint", keyObject->transform());
    DressResultBanners(*view.key, *view.screen.camera);
    view.key->controller = engine::Ref<move>(c);
    view.key->Bind(&match, &peers);
    LoadKeyArt(*view.key);
    c->key = engine::Ref<Key>(view.key);
    engine::GameObject* revealObject = engine::GameObject::Create("Reveal");
    view.reveal = revealObject->AddComponent<Tree3d>();
    view.reveal->tree = Hidden("PeekTree", revealObject->transform());
    view.reveal->treeGuess = Hidden("GuessTree", revealObject->transform());
    view.reveal->backGround = Hidden("Backdrop", revealObject->transform());
    view.reveal->anim = engine::Ref<engine::Animation>(DressRevealTree(view.reveal->tree.Get(), 0));
    view.reveal->animGuess =
        engine::Ref<engine::Animation>(DressRevealTree(view.reveal->treeGuess.Get(), 4));
    {
        auto* glow = view.reveal->backGround->AddComponent<engine::SpriteRenderer>();
        glow->SetSpriteAddress("board/reveal-glow");
        glow->size = {1.3f, 1.3f};
        glow->sortingOrder = kRevealOrder;
        view.reveal->backGround->transform()->SetLocalPosition({0, 0, 0.02f});
        auto* art = revealObject->AddComponent<RevealArt>();
        art->reveal = engine::Ref<Tree3d>(view.reveal);
        art->key = engine::Ref<Key>(view.key);
        art->picture =
            engine::Ref<engine::SpriteRenderer>(view.reveal->tree->transform()
                                                    ->Find("Picture")
                                                    ->GetComponent<engine::SpriteRenderer>());
        art->pictureGuess =
            engine::Ref<engine::SpriteRenderer>(view.reveal->treeGuess->transform()
                                                    ->Find("Picture")
                                                    ->GetComponent<engine::SpriteRenderer>());
    }
    c->tree3d = engine::Ref<Tree3d>(view.reveal);
    view.deck = BuildBoardDeck(*view.screen.camera, match, "Deck");
    for (int i = 12; i >= 0; --i)
        view.key->allCards.emplace_back(view.deck->cards[static_cast<size_t>(i)].TryGet());

    // The trees: each tree object of the board becomes a guess target.
    c->box.resize(model.treeTiles.size());
    for (size_t t = 0; t < model.treeTiles.size(); ++t) {
        PathObj* tile = board->Tile(model.treeTiles[t]);
        engine::GameObject* treeObject = tile ? tile->box.TryGet() : nullptr;
        if (!treeObject) continue;
        // The tap area sits just in front of the tile, so in guess mode the tree takes the tap.
        engine::GameObject* tap = engine::GameObject::Create("TreeTap", tile->transform());
        const engine::Vector3 at = treeObject->transform()->position();
        tap->transform()->SetPosition({at.x, at.y, at.z - 0.1f});
        auto* collider = tap->AddComponent<engine::BoxCollider2D>();
        collider->size = {0.8f, 1.0f};
        collider->SetEnabled(false);
        box* b = tap->AddComponent<box>();
        b->boxLocation = model.treeTiles[t];
        b->tree = engine::Ref<engine::GameObject>(treeObject);
        b->_startPos = at;
        treeObject->SetActive(false);  // trees drop in at the match start
        b->colliderPosition = Hidden("GuessArea", treeObject->transform());
        b->outTree = Hidden("OutMark", treeObject->transform());
        b->rememberTree = Hidden("RememberMark", treeObject->transform());
        b->tree3d = engine::Ref<Tree3d>(view.reveal);
        b->controller = engine::Ref<move>(c);
        DressTreeMarks(*b, *view.key);
        c->box[t] = engine::Ref<box>(b);
    }

    BoardServices services;
    services.match = &turn;
    services.camera = view.camera;
    services.pawns = pawns;
    c->Bind(board, &match, services, &peers);
    board->services = c->services();
    return view;
}

}  // namespace forest
