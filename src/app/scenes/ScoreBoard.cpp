#include "app/scenes/ScoreBoard.h"

#include <array>
#include <string>
#include <vector>

#include "app/scenes/SceneKit.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "platform/Analytics.h"

namespace forest::scenes {
namespace {

using engine::GameObject;
using engine::Vector2;
using scenekit::Label;
using scenekit::Say;
using scenekit::UiObject;

constexpr Vector2 kPanelSize{660, 470};
constexpr Vector2 kRowSize{620, 44};
constexpr float kRowGap = 6;
constexpr Vector2 kMarkSize{58, 28};
// The margin beside the board is a sixth of a 4:3 screen's width: the controls fit it there.
constexpr Vector2 kControlSize{112, 44};
constexpr float kMarginInset = 8;  // from the screen's right edge
// Heights of the margin controls from the screen's middle: below the third pair of seat panels,
// above the roll control's tip in the lower right.
constexpr float kButtonY = -10, kZoomY = -64;

// One column of the board, in English reading order; Persian mirrors the x.
struct Column {
    const char* persian;
    const char* english;
    float x;
    float width;
};
enum ColumnId { kPlace, kName, kRight, kWrong, kDoubles, kCaptures, kColumns };
constexpr Column kColumn[kColumns] = {
    {"رتبه", "#", -292, 40},  {"نام", "Name", -200, 116},  {"درست", "Right", 20, 70},
    {"غلط", "Wrong", 95, 70}, {"جفت", "Doubles", 172, 82}, {"زدن", "Captures", 264, 86},
};
constexpr float kKickX = -110, kExitX = -50;  // the marks between the name and the counts

// The rows' texts as their components hold them; the place labels follow the shown order, so
// place 1 is always the top row, whichever row the last sort put there.
class ScoreBoardArt : public engine::Behaviour {
  public:
    struct Row {
        engine::Ref<RankInGameObj> row;
        std::array<engine::Ref<engine::RtlText>, kColumns> texts;
    };
    engine::Ref<engine::Transform> list;
    std::vector<Row> rows;

    void Update() override {
        if (engine::Transform* l = list.TryGet()) {
            int place = 0;
            for (engine::Transform* child : l->children()) {
                if (!child->gameObject()->activeSelf()) continue;
                if (auto* r = child->GetComponent<RankInGameObj>())
                    r->pos = std::to_string(++place);
            }
        }
        for (Row& r : rows) {
            const RankInGameObj* o = r.row.TryGet();
            if (!o) continue;
            const std::string* shown[kColumns] = {&o->pos,         &o->playerName, &o->trueAnswer,
                                                  &o->falseAnswer, &o->doubleDice, &o->kickPlayer};
            for (int c = 0; c < kColumns; ++c) {
                engine::RtlText* t = r.texts[static_cast<size_t>(c)].TryGet();
                if (t && t->text() != *shown[c]) t->SetText(*shown[c]);
            }
        }
    }
};

// The margin controls follow the match screen, the board's button only in an online match (the
// tutorial plays on the same screen, with no server to ask); the board closes with the screen.
class ShownWithMatch : public engine::Behaviour {
  public:
    engine::Ref<NakamaManager> hub;
    engine::Ref<GameObject> button, zoomSwitch, board;
    void OnEnable() override {
        if (GameObject* z = zoomSwitch.TryGet()) z->SetActive(true);
        Update();
    }
    void Update() override {
        const NakamaManager* h = hub.TryGet();
        GameObject* b = button.TryGet();
        const bool online = h && h->imInGame;
        if (b && b->activeSelf() != online) b->SetActive(online);
    }
    void OnDisable() override {
        for (auto* o : {&button, &zoomSwitch, &board}) {
            if (GameObject* g = o->TryGet()) g->SetActive(false);
        }
    }
};

float Side() {
    return engine::Localization::IsPersian() ? -1.f : 1.f;
}

engine::RtlText* Cell(engine::Transform* parent, const char* name, ColumnId column,
                      const std::string& text, int fontSize, engine::Color color) {
    const Column& c = kColumn[column];
    engine::RtlText* t =
        Label(parent, name, text, {Side() * c.x, 0}, {c.width, kRowSize.y}, fontSize, color);
    t->richText = false;  // player names are shown as typed
    if (column == kName) {
        t->SetAlignment(engine::Localization::IsPersian() ? engine::TextAnchor::MiddleRight
                                                          : engine::TextAnchor::MiddleLeft);
    }
    return t;
}

GameObject* Mark(engine::Transform* row, const char* name, float x, const char* words,
                 engine::Color plate) {
    GameObject* mark = UiObject(name, row, {Side() * x, 0}, kMarkSize);
    mark->AddComponent<engine::Image>()->SetColor(plate);
    Label(mark->transform(), "Words", words, {0, 0}, kMarkSize, 15);
    mark->SetActive(false);
    return mark;
}

// A control at the right edge, `y` from the screen's middle, whatever the screen's width.
void AtRightMargin(GameObject* control, float y) {
    auto* rt = control->GetComponent<engine::RectTransform>();
    rt->SetAnchors({1, 0.5f}, {1, 0.5f});
    rt->SetPivot({1, 0.5f});
    rt->SetAnchoredPosition({-kMarginInset, y});
}

}  // namespace

ScoreBoardObjects BuildScoreBoard(NakamaManager& hub, MatchBoardView& view,
                                  engine::Transform* uiRoot, engine::Transform* world) {
    ScoreBoardObjects o;
    RankInGameManager* rank = view.rank;
    if (!rank) return o;

    // The panel: title, column captions, the rows' list, the close control.
    GameObject* panel = scenekit::Panel(uiRoot, "ScoreBoardPanel",
                                        Say("جدول امتیاز", "Score board"), {0, 0}, kPanelSize);
    o.panel = panel;
    engine::Transform* p = panel->transform();
    GameObject* header = UiObject("Header", p, {0, 150}, kRowSize);
    const engine::Color caption{1, 0.9f, 0.45f, 1};
    for (int c = 0; c < kColumns; ++c) {
        Cell(header->transform(), "Caption", static_cast<ColumnId>(c),
             Say(kColumn[c].persian, kColumn[c].english), 18, caption);
    }
    const float listHeight = 6 * kRowSize.y + 5 * kRowGap;
    GameObject* list = UiObject("Rows", p, {0, 120 - listHeight / 2}, {kRowSize.x, listHeight});
    o.rows = list;
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = kRowGap;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    scenekit::HideButton(panel, p, "Close", Say("بستن", "Close"), {0, -200}, {160, 44});

    // The rows move from the view's bare board into the list, in the record's user order.
    auto* art = panel->AddComponent<ScoreBoardArt>();
    art->list = engine::Ref<engine::Transform>(list->transform());
    engine::GameObject* bare = rank->rankPanel.TryGet();
    for (const auto& ref : rank->players) {
        RankInGameObj* row = ref.TryGet();
        if (!row) continue;
        GameObject* go = row->gameObject();
        go->transform()->SetParent(list->transform(), false);
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!rt) rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(kRowSize);
        go->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.28f});
        ScoreBoardArt::Row drawn;
        drawn.row = ref;
        const engine::Color white = engine::Color::White();
        const char* names[kColumns] = {"Place", "Name", "Right", "Wrong", "Doubles", "Captures"};
        for (int c = 0; c < kColumns; ++c) {
            drawn.texts[static_cast<size_t>(c)] = engine::Ref<engine::RtlText>(
                Cell(go->transform(), names[c], static_cast<ColumnId>(c), "", 20, white));
        }
        row->kick = engine::Ref<GameObject>(Mark(go->transform(), "Kicked", kKickX,
                                                 Say("اخراج", "Kicked"), {0.72f, 0.2f, 0.16f, 1}));
        row->exit = engine::Ref<GameObject>(
            Mark(go->transform(), "Left", kExitX, Say("رفته", "Left"), {0.42f, 0.42f, 0.45f, 1}));
        art->rows.push_back(drawn);
    }
    rank->rankPanel = engine::Ref<GameObject>(panel);
    if (bare) engine::Object::Destroy(bare);
    rank->ResetRank();  // no row shows before a record fills it

    // The board's button, one request per 5 s (the manager's).
    engine::Ref<RankInGameManager> rankRef(rank);
    o.button = scenekit::ButtonObject(
        uiRoot, "ScoreBoardButton", Say("امتیازها", "Scores"), {0, 0},
        [rankRef] {
            if (auto* r = rankRef.TryGet()) r->GetRank();
        },
        kControlSize);
    AtRightMargin(o.button, kButtonY);

    // The zoom switch: the face shown says the zoom's state, a tap turns it the other way.
    o.zoomSwitch = UiObject("ZoomSwitch", uiRoot, {0, 0}, kControlSize);
    AtRightMargin(o.zoomSwitch, kZoomY);
    if (CameraController* camera = view.camera) {
        engine::Ref<CameraController> cam(camera);
        const auto flip = [cam](bool on) {
            return [cam, on] {
                CameraController* c = cam.TryGet();
                if (!c) return;
                if (on) {
                    c->ZoomOn();
                    c->ZoomOnGameA();
                } else {
                    c->ZoomOff();
                    c->ZoomOffGameA();
                }
                platform::Analytics::NewDesignEvent(c->events.back());
            };
        };
        engine::Transform* s = o.zoomSwitch->transform();
        GameObject* on = scenekit::ButtonObject(s, "ZoomOn", Say("زوم: روشن", "Zoom: on"), {0, 0},
                                                flip(false), kControlSize);
        GameObject* off = scenekit::ButtonObject(s, "ZoomOff", Say("زوم: خاموش", "Zoom: off"),
                                                 {0, 0}, flip(true), kControlSize);
        for (GameObject* face : {on, off}) {
            // The Persian words are the wider: both faces take the smaller size.
            face->transform()->Find("Label")->GetComponent<engine::RtlText>()->SetFontSize(16);
            face->SetActive(false);
        }
        camera->zoomOn = engine::Ref<GameObject>(on);
        camera->zoomOff = engine::Ref<GameObject>(off);
    }

    panel->transform()->SetAsLastSibling();  // an open board covers the margin controls
    o.button->SetActive(false);
    o.zoomSwitch->SetActive(false);
    auto* shown = world->gameObject()->AddComponent<ShownWithMatch>();
    shown->hub = engine::Ref<NakamaManager>(&hub);
    shown->button = engine::Ref<GameObject>(o.button);
    shown->zoomSwitch = engine::Ref<GameObject>(o.zoomSwitch);
    shown->board = engine::Ref<GameObject>(panel);
    return o;
}

}  // namespace forest::scenes
