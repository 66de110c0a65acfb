/*
 * Builds the profile page, its change-name panel, the level bar and the random avatar screen
 * around one GetPlayerStat kept on the menu hub. BuildProfilePage finds or adds that component
 * first; the helpers then create widgets, store them in its fields and report the main ones
 * through ProfilePageObjects. At run time the component calls back through SceneStatLinks, which
 * looks up the hub, lobby, promotions or shop anew on each such call and copes with their absence.
 * Layouts are mirrored by a sign that follows the language. Several button callbacks keep plain
 * pointers to the statistics and random avatar components, so these must live as long as the
 * buttons.
 */
#include "app/scenes/ProfilePage.h"

#include <memory>
#include <optional>
#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "items/AvatarSet.h"
#include "items/SkinManager.h"
#include "liveops/GetPlayerStat.h"
#include "liveops/Leadrbord.h"
#include "liveops/LevelBar.h"
#include "liveops/RandomCharacter.h"
#include "match/NakamaManager.h"
#include "offline/DialogManagerMenu.h"
#include "shop/PromotionManager.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

// The menu hub's overlay, the lobby's name prompt, the promotions' starter-pack countdown, the
// face-skin shop and the avatar pictures of the live scene.
class SceneStatLinks final : public PlayerStatLinks {
  public:
    void ShowLoading() override {
        if (auto* menu = MenuManager::Instance()) menu->ShowLoading();
    }
    void HideLoading() override {
        if (auto* menu = MenuManager::Instance()) menu->HideLoading();
    }
    void StartNameMenu() override {
        if (auto* hints = DialogManagerMenu::Instance()) {
            // The princess and her line live on the lobby's dialog strip, hidden since the
            // hints; the prompt's own steps hide it again.
            if (auto* strip = hints->panel.TryGet()) strip->SetActive(true);
            // The strip is activated before the prompt starts, so the prompt's steps run on
            // visible objects and their own hiding comes last.
            hints->StartNameMenu();
        } else
            engine::log().warn("Guest name prompt due, but the lobby has no hints");
    }
    void StartTimeStarterPack(double start, double end) override {
        if (auto* promotions = PromotionManager::Instance())
            promotions->StartTimeStarterPack(start, end);
        else
            engine::log().warn("Starter pack from {} to {}, but the lobby has no promotions", start,
                               end);
    }
    // The link takes a plain Behaviour, so the concrete type is recovered here; a component of
    // another type is left as it is.
    void DrawOwnAvatar(engine::Behaviour& set) override {
        if (auto* avatar = dynamic_cast<AvatarSet*>(&set)) avatar->SetString();
    }
    // The load is started and not awaited, so the image travels as a Ref and not as a bare
    // reference, which could dangle if the page were destroyed before the picture arrives.
    void LoadAvatar(engine::Image& image, const std::string& url) override {
        engine::Forget(NakamaManager::Load(engine::Ref<engine::Image>(&image),
                                           NakamaManager::ChacraterString(url)));
    }
    // False means there is no shop or it has no card of this name, and nothing was changed. True
    // says that the card was found and handed to the shop. A missing shop also leaves card null,
    // so the one test guards both pointers.
    bool UseSkin(const std::string& itemName) override {
        auto* shop = SkinManager::Instance();
        SkinItem* card = shop ? shop->Find(itemName) : nullptr;
        if (!card) return false;
        shop->UseSkin(*card, false);
        return true;
    }
};

// The leaderboard rows' gold names take the panel's colour.
class SceneLeaderboardGold final : public LeaderboardLinks {
  public:
    // Reads the colour from the statistics panel at each call, so a later change of gold is picked
    // up. Without a menu, or with a panel of another type, the result is empty and the choice is
    // the caller's.
    std::optional<engine::Color> GoldColor() const override {
        auto* menu = MenuManager::Instance();
        auto* stat = menu ? dynamic_cast<GetPlayerStat*>(menu->myGetPlayerStat.TryGet()) : nullptr;
        return stat ? std::optional<engine::Color>(stat->gold) : std::nullopt;
    }
};

// The image sits on the same object as the AvatarSet and becomes its body. The address set here is
// a starting picture, shown until another sprite is set.
AvatarSet* Avatar(engine::Transform* parent, const char* name, engine::Vector2 pos) {
    GameObject* go = UiObject(name, parent, pos, {96, 96});
    auto* set = go->AddComponent<AvatarSet>();
    set->body = go->AddComponent<engine::Image>();
    set->body->SetSpriteAddress("BoyJean");
    set->body->preserveAspect = true;
    return set;
}

// A plain picture with the same starting sprite as Avatar, but without an AvatarSet, for the
// places that show a single image.
engine::Image* Picture(engine::Transform* parent, const char* name, engine::Vector2 pos,
                       engine::Vector2 size) {
    auto* image = UiObject(name, parent, pos, size)->AddComponent<engine::Image>();
    image->SetSpriteAddress("BoyJean");
    image->preserveAspect = true;
    return image;
}

// Fills three fields of the statistics component: the current name's label, the input and the
// panel itself. The Save button goes straight to SetName, so the input has to be stored in stat by
// the time it can be tapped.
void BuildChangeName(GameObject* page, GetPlayerStat* stat, ProfilePageObjects& o) {
    GameObject* panel =
        Panel(page->transform(), "ChangeName", Say("تغییر نام", "Change name"), {0, 0}, {460, 270});
    // The name now, in its gold or white, above the new one.
    stat->playerName = Label(panel->transform(), "PlayerName", "", {0, 55}, {380, 36}, 24);
    GameObject* field = UiObject("Input", panel->transform(), {0, 0}, {380, 48});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    // The text box is 370 by 44 inside a field of 380 by 48, which leaves a margin of 5 at the
    // sides and 2 above and below.
    input->textComponent =
        scenekit::AddLabel(UiObject("Text", field->transform(), {0, 0}, {370, 44}), "", 22,
                           engine::Color::Black(), engine::TextAnchor::MiddleCenter);
    stat->input = input;
    ButtonObject(panel->transform(), "Submit", Say("ثبت", "Save"), {-100, -80},
                 [stat] { stat->SetName(); }, {160, 48});
    HideButton(panel, panel->transform(), "Close", Say("بستن", "Close"), {100, -80}, {160, 48});
    stat->changeNamePanel = panel;
    o.changeName = panel;
}

// Wires two components at once: RandomCharacter gets the body, accessories and buttons it works
// on, while the labels and pictures of the present look go to stat. Since the screen hangs from
// parent and not from the profile page, it does not depend on the page's object being active.
void BuildRandomAvatar(engine::Transform* parent, GetPlayerStat* stat, ProfilePageObjects& o) {
    GameObject* screen =
        Panel(parent, "RandomAvatar", Say("آواتار تصادفی", "Random avatar"), {0, 0}, {620, 460});
    auto* random = screen->AddComponent<RandomCharacter>();
    random->stat = stat;
    engine::Transform* t = screen->transform();
    GameObject* bodyObject = UiObject("Body", t, {0, 60}, {180, 180});
    random->body = bodyObject->AddComponent<engine::Image>();
    random->body->SetSpriteAddress("Boy-Red");
    random->body->preserveAspect = true;
    // The look the account has now, in the screen's corner.
    const float corner = engine::Localization::IsPersian() ? 240.f : -240.f;
    stat->avatar = Avatar(t, "PlayerAvatar", {corner, 150});
    stat->playerNameAvatar = Label(t, "PlayerNameAvatar", "", {corner, 90}, {160, 28}, 18);
    stat->avatarSkin = Picture(t, "AvatarSkin", {corner, 40}, {48, 48});
    // Three accessories over the body, each a catalogue face skin; the fourth draw wears none.
    const char* skins[] = {"Skin0", "Skin1", "Skin2"};
    // Index i ties the overlay in skin to its name in skinName, so both must be filled in the same
    // order. Each overlay is a child of the body with the body's size of 180 by 180, which keeps
    // the art aligned; it ignores taps and starts hidden.
    for (int i = 0; i < 3; ++i) {
        GameObject* overlay = UiObject(std::string("Accessory") + std::to_string(i),
                                       bodyObject->transform(), {0, 0}, {180, 180});
        auto* image = overlay->AddComponent<engine::Image>();
        image->SetSpriteAddress(skins[i]);
        image->preserveAspect = true;
        image->raycastTarget = false;
        overlay->SetActive(false);
        random->skin.emplace_back(overlay);
        random->skinName[static_cast<std::size_t>(i)] = skins[i];
    }
    // There are four names but three overlays: index 3 has an empty name and no object in skin, so
    // code that walks both must not use it to index skin.
    random->skinName[3] = "";
    // The boy button goes where reading starts and the girl button takes the negated x, so the
    // pair swaps with the language. The sign of boy also mirrors the colours and the arrow further
    // down.
    const float boy = engine::Localization::IsPersian() ? 90.f : -90.f;
    random->boyButton = ButtonObject(t, "Boy", Say("پسر", "Boy"), {boy, -70},
                                     [random] { random->ChangeBoy(); }, {160, 44})
                            ->GetComponent<engine::Button>();
    random->girlButton = ButtonObject(t, "Girl", Say("دختر", "Girl"), {-boy, -70},
                                      [random] { random->ChangeGirl(); }, {160, 44})
                             ->GetComponent<engine::Button>();
    // The boy button starts disabled because the body starts as a boy sprite, which marks that
    // choice as the current one.
    random->boyButton->SetInteractable(false);
    // Matched to RandomCharacter::kColours by index, so the order must agree and kColours must not
    // grow beyond these six entries. In English the button shows the colour's key itself.
    const char* persianColours[] = {"قرمز", "آبی", "زرد", "سبز", "بنفش", "مشکی"};
    for (std::size_t i = 0; i < RandomCharacter::kColours.size(); ++i) {
        const std::string colour = RandomCharacter::kColours[i];
        // The first colour where reading starts.
        const float x = (static_cast<float>(i) - 2.5f) * (boy > 0 ? -90.f : 90.f);
        // Subtracting 2.5 centres six buttons spaced 90 apart. In Persian i = 0 gives -2.5 * -90 =
        // 225, the right end, and i = 5 gives -225; in English the two ends swap. The callback
        // holds its own copy of the colour, so it stays valid after the loop.
        GameObject* button = UiObject("Colour" + colour, t, {x, -130}, {70, 40});
        scenekit::AddButton(button)->onClick.AddListener(
            [random, colour] { random->ChangeColor(colour); });
        Label(button->transform(), "Text", Say(persianColours[i], colour.c_str()), {0, 0}, {70, 40},
              14);
    }
    GameObject* roll = ButtonObject(t, "Randomize", Say("تصادفی", "Shuffle"), {boy, -190},
                                    [random] { random->Randomize(); }, {180, 48});
    // The arrow stands just outside the 180 wide button: its centre is 115 from the button's and
    // it is 40 wide, so it begins at 95, 5 beyond the button's edge at 90. It is on the reading
    // side, like the button.
    random->arrow = UiObject("Arrow", roll->transform(), {boy > 0 ? 115.f : -115.f, 0}, {40, 40});
    random->arrow->AddComponent<engine::Image>()->SetSpriteAddress("ui/badge-new");
    random->submit = ButtonObject(t, "Submit", Say("ثبت", "Save"), {-boy, -190},
                                  [random] { random->SetAvatar(); }, {180, 48})
                         ->GetComponent<engine::Button>();
    // Saving starts disabled, so the screen cannot submit a look as it is first built.
    random->submit->SetInteractable(false);
    HideButton(screen, t, "Close", "X", {280, 200}, {48, 48});
    o.randomAvatar = screen;
    o.randomCharacter = random;
}

// The level bar in the free cell after the last statistic: caption, level, and the progress
// bar with its text and the marker riding the fill end.
void BuildLevelBar(engine::Transform* stats, engine::Vector2 cell, float side,
                   ProfilePageObjects& o) {
    // side is +1 in Persian and -1 in English and mirrors the caption, the badge and the bar's
    // place. The marker and the fill work from the bar's left edge in both languages.
    GameObject* root = UiObject("Level", stats, cell, {250, 30});
    engine::Transform* t = root->transform();
    Label(t, "Caption", Say("سطح", "Level"), {side * 95, 0}, {60, 30}, 16,
          engine::Color{0.85f, 0.85f, 0.85f, 1});
    auto* xp = root->AddComponent<XPManager>();
    GameObject* badge = UiObject("Badge", t, {side * 50, 0}, {30, 30});
    badge->AddComponent<engine::Image>()->SetSprite(engine::AssetCatalogue::MakeShape(
        "", {0.98f, 0.78f, 0.2f, 1}, 30, 30, engine::SpriteShape::Ellipse));
    xp->Text_Level =
        Label(badge->transform(), "Text", "", {0, 0}, {30, 30}, 16, engine::Color::Black());
    constexpr float kWidth = 140, kHeight = 18;
    const float barX = side * -55;
    GameObject* back = UiObject("BarBack", t, {barX, 0}, {kWidth, kHeight});
    back->AddComponent<engine::Image>()->SetSprite(
        engine::AssetCatalogue::MakeShape("", {0.2f, 0.12f, 0.04f, 0.8f}, kWidth, kHeight));
    // Pivot on the left edge: the marker's x is the fill's length.
    GameObject* barObject = UiObject("Bar", t, {barX, 0}, {kWidth, kHeight});
    // Moving the pivot from the centre to the left edge would shift the bar by half its width, so
    // its position moves left by the same 70. In Persian barX is -55 and the bar still spans -125
    // to 15, exactly over its backing.
    auto* rect = barObject->GetComponent<engine::RectTransform>();
    rect->SetPivot({0, 0.5f});
    rect->SetAnchoredPosition({barX - kWidth / 2, 0});
    // The marker first: the corner finds it as the bar's first child.
    GameObject* marker = UiObject("Edge", barObject->transform(), {0, 0}, {8, kHeight + 8});
    marker->AddComponent<engine::Image>()->SetSprite(
        engine::AssetCatalogue::MakeShape("", engine::Color::White(), 8, kHeight + 8));
    auto* bar = barObject->AddComponent<engine::Image>();
    bar->SetSprite(engine::AssetCatalogue::MakeShape("", {0.3f, 0.75f, 0.35f, 1}, kWidth, kHeight));
    // The fill amount sets how much of a Filled image is drawn, so the bar's rectangle keeps its
    // full 140 width whatever the progress. It starts at 0, empty.
    bar->type = engine::Image::Type::Filled;
    bar->SetFillAmount(0);
    xp->xpBar = bar;
    barObject->AddComponent<SetCorner>();
    xp->Text_Xp = Label(t, "Xp", "", {barX, 0}, {kWidth, kHeight}, 13);
    o.level = xp;
}

}  // namespace

// Call it with the menu hub alive; the result holds plain pointers that own nothing. The
// statistics component is settled before any widget is built, because the rows, panels and
// callbacks below all store into it or point at it.
ProfilePageObjects BuildProfilePage(engine::Transform* page, engine::Transform* parent,
                                    MenuManager& menu, engine::GameObject* ratingPrompt) {
    ProfilePageObjects o;
    auto* stat = dynamic_cast<GetPlayerStat*>(menu.myGetPlayerStat.TryGet());
    // The cast gives null both for an empty slot and for a component of another type. In either
    // case a new panel is added to the hub's object and takes over the slot; otherwise the
    // existing one is reused and its fields are pointed at the new widgets.
    if (!stat) {
        stat = menu.gameObject()->AddComponent<GetPlayerStat>();
        menu.myGetPlayerStat = stat;
    }
    o.stat = stat;
    stat->links = std::make_shared<SceneStatLinks>();
    stat->Rate = ratingPrompt;
    // LeaderboardLinks keeps a bare pointer, so the object is static to outlive this call.
    // Building the page again sets the same pointer.
    static SceneLeaderboardGold leaderboardGold;
    LeaderboardLinks::Current() = &leaderboardGold;

    GameObject* root = UiObject("ProfileStats", page, {0, -10}, {540, 330});
    engine::Transform* t = root->transform();
    const bool persian = engine::Localization::IsPersian();
    const float side = persian ? 1.f : -1.f;  // the avatar column sits where reading starts
    stat->avatarProfile = Avatar(t, "AvatarProfile", {side * 190, 90});
    stat->avatarInfo = Picture(t, "AvatarInfo", {side * 255, 60}, {40, 40});
    stat->playerNameProfile = Label(t, "NameProfile", "", {-side * 60, 120}, {360, 40}, 28);
    stat->userId = Label(t, "UserId", "", {-side * 60, 80}, {360, 30}, 18);
    ButtonObject(t, "ChangeNameButton", Say("تغییر نام", "Change name"), {-side * 60, 40},
                 [stat] { stat->ShowChangeName(); }, {200, 40});

    // Each row points at a label field of the statistics component, so one loop can create the
    // widgets and store each value label where it belongs.
    struct Row {
        engine::Ref<engine::RtlText>* label;
        const char* persian;
        const char* english;
    };
    const Row rows[] = {
        {&stat->allGame, "بازی‌ها", "Games"},
        {&stat->allMoney, "سکه‌های برده", "Coins won"},
        {&stat->win2, "برد دو نفره", "Two-player wins"},
        {&stat->win4, "برد چهار نفره", "Four-player wins"},
        {&stat->win6, "برد شش نفره", "Six-player wins"},
        {&stat->trueAnswer, "حدس درست", "Right guesses"},
        {&stat->falseAnswer, "حدس غلط", "Wrong guesses"},
        {&stat->kickPlayer, "بیرون انداختن", "Kicks"},
        {&stat->doubleDice, "تاس جفت", "Doubles"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Even indices go in the column on the reading side, odd ones in the other. In Persian i =
        // 0 gives -1 * 1 * -130 = 130, the right column, and i = 1 gives -130; English mirrors
        // this. The integer i / 2 is the row, so entries 0 and 1 share y = -10 and entry 8 sits at
        // -146.
        const float x = (i % 2 == 0 ? -1.f : 1.f) * side * -130.f;
        const float y = -10.f - 34.f * static_cast<float>(i / 2);
        Label(t, std::string("Caption") + std::to_string(i), Say(rows[i].persian, rows[i].english),
              {x + side * 50, y}, {150, 30}, 16, engine::Color{0.85f, 0.85f, 0.85f, 1});
        *rows[i].label = Label(t, std::string("Value") + std::to_string(i), "0", {x - side * 60, y},
                               {110, 30}, 18);
    }

    {
        // The ninth statistic leaves its row's second cell free.
        const std::size_t i = std::size(rows);
        // With nine rows i is 9: odd, so it takes the second column, and 9 / 2 = 4 puts it at y =
        // -146 beside entry 8. A tenth statistic would take this cell and move the bar to the
        // first cell of a new row.
        const float x = (i % 2 == 0 ? -1.f : 1.f) * side * -130.f;
        BuildLevelBar(t, {x, -10.f - 34.f * static_cast<float>(i / 2)}, side, o);
    }
    BuildChangeName(page->gameObject(), stat, o);
    BuildRandomAvatar(parent, stat, o);
    // The callback captures this pointer alone, as o is a local that is gone after the return.
    GameObject* randomScreen = o.randomAvatar;
    // The button's top edge, 22 + 20 = 42, meets the bottom of the avatar, 90 - 48 = 42, so moving
    // or resizing one calls for a look at the other.
    ButtonObject(t, "RandomAvatarButton", Say("آواتار تصادفی", "Random avatar"), {side * 180, 22},
                 [randomScreen] { randomScreen->SetActive(true); }, {176, 40});
    return o;
}

}  // namespace forest
