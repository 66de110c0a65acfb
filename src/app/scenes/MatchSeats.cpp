/*
 * Builds a fixed pool of hidden seat pawns at the home tile, then carries the turn code's and pawn
 * controllers' calls to them. Build fills the hub's pools; later calls turn a seat number into a
 * pawn through the hub's `allPlayer` list and fetch the pawn's look, controller or brain from it.
 * Camera, deck, key and tree calls go through the view that Build stores, so they do nothing
 * before it has run. Objects are looked up afresh on each call, and a missing one usually turns
 * the call into a no-op.
 */
#include "app/scenes/MatchSeats.h"

#include <iterator>
#include <memory>

#include "app/scenes/EventItemsScene.h"
#include "app/scenes/MatchBoardView.h"
#include "app/scenes/MatchSeatCalls.h"
#include "app/scenes/PawnLook.h"
#include "board/PlayerProfileInGame.h"
#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Collider2D.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "liveops/EventManager.h"
#include "offline/AiManager.h"
#include "social/PartyManager.h"
#include "social/RosterItem.h"

namespace forest::scenes {
namespace {

using engine::GameObject;

constexpr float kPawnHeight = 0.55f;  // over its tile, as the own pawn stands
constexpr float kSpotSpacing = 0.2f;  // the seats' start spots beside the home tile
constexpr float kTapDepth = 0.05f;    // behind the tiles' tap areas

// The sound slots' clips, by slot.
constexpr const char* kSoundClips[] = {"step", "fastStep", "capture", "landing", "walkHome"};
// Clip names pair with the sound slots by position, so a slot added or removed on one side alone
// stops the build here.
static_assert(std::size(kSoundClips) == MatchSeats::kSoundSlots);

// A tap on a seat's pawn opens its player's profile card. The tap area lies just behind the
// tiles, so a tile under the pawn keeps its tap.
class SeatTap : public engine::Behaviour, public engine::MouseHandler {
  public:
    engine::Ref<NakamaManager> hub;
    engine::Ref<GameObject> pawn;
    // The pawn does not know its player, so the name is searched at tap time through the hub's
    // name-to-seat map. A negative seat becomes a huge index in the cast and fails the bounds
    // test. A pawn that no entry leads to opens nothing.
    void OnMouseDown() override {
        NakamaManager* h = hub.TryGet();
        PlayerProfileInGame* card = PlayerProfileInGame::Instance();
        if (!h || !card) return;
        for (const auto& [name, seat] : h->Pos) {
            const auto index = static_cast<std::size_t>(seat);
            if (index < h->allPlayer.size() && h->allPlayer[index] == pawn) {
                card->ShowProfilePlayer(name);
                return;
            }
        }
    }
};

// The voice indicator beside a seat's head: its microphone picture drawn in the board's world,
// and a tap on it presses the mute button while the button is shown. The name takes the place
// over the head.
constexpr float kIndicatorHeight = 0.2f;  // over the pawn's centre
// With a pawn 0.5 wide and an indicator 0.2 wide, the indicator's left edge is at 0.38 - 0.1 =
// 0.28, just past the pawn's edge at 0.25. Widening either one means moving this too.
constexpr float kIndicatorSide = 0.38f;   // right of the pawn, clear of its tap area
constexpr float kIndicatorSize = 0.2f;

class IndicatorSprite : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> drawn;
    // The voice code changes the Image, while the board's world draws the SpriteRenderer, so the
    // picture is polled each frame and copied only when it differs.
    void Update() override {
        engine::Image* i = image.TryGet();
        engine::SpriteRenderer* r = drawn.TryGet();
        if (i && r && r->sprite() != i->sprite()) r->SetSprite(i->sprite());
    }
};

class IndicatorTap : public engine::Behaviour, public engine::MouseHandler {
  public:
    engine::Ref<engine::Button> button;
    void OnMouseDown() override {
        if (engine::Button* b = button.TryGet()) b->Press();
    }
};

// A thin green bar beside the microphone, hidden at first. The two callers pass x = -0.15 and
// 0.15, which leaves 0.025 between the bar's inner edge and the picture's edge at 0.1.
GameObject* IndicatorMark(const std::string& name, engine::Transform* parent, float x) {
    GameObject* mark = GameObject::Create(name, parent);
    mark->transform()->SetLocalPosition({x, 0, 0});
    auto* r = mark->AddComponent<engine::SpriteRenderer>();
    r->size = {0.05f, 0.12f};
    r->sortingOrder = 6;
    r->color = engine::Color::Green();
    mark->SetActive(false);
    return mark;
}

RosterItemSub* SeatIndicator(GameObject& pawn, PlayerFace& face) {
    GameObject* voice = GameObject::Create("Voice", pawn.transform());
    voice->transform()->SetLocalPosition({kIndicatorSide, kIndicatorHeight, kTapDepth});
    auto* sub = voice->AddComponent<RosterItemSub>();
    // The face receives the address of the indicator's own username field, so the indicator has to
    // live as long as the face reads it. It sits on a child of the same pawn.
    face.rosterUsername = &sub->username;
    sub->MicrophoneStatusImage = voice->AddComponent<engine::Image>();
    auto* drawn = voice->AddComponent<engine::SpriteRenderer>();
    drawn->size = {kIndicatorSize, kIndicatorSize};
    drawn->sortingOrder = 6;
    auto* mirror = voice->AddComponent<IndicatorSprite>();
    mirror->image = sub->MicrophoneStatusImage;
    mirror->drawn = drawn;
    sub->animSpeaking2 = IndicatorMark("Speaking2", voice->transform(), -kIndicatorSize * 0.75f);
    sub->animSpeaking3 = IndicatorMark("Speaking3", voice->transform(), kIndicatorSize * 0.75f);
    GameObject* mute = GameObject::Create("Mute", voice->transform());
    sub->muteButton = mute->AddComponent<engine::Button>();
    mute->AddComponent<engine::BoxCollider2D>()->size = {kIndicatorSize, kIndicatorSize};
    mute->AddComponent<IndicatorTap>()->button = sub->muteButton;
    mute->SetActive(false);  // until a party member's voice item binds it
    return sub;
}

// The board's items as the scene wired them; none before the match scene is built.
SceneEventItems* BoardItems() {
    // The cast gives null both when no board is linked and when the linked one is of another kind,
    // so each caller tests the result.
    return dynamic_cast<SceneEventItems*>(EventItemsLinks::Current().board.get());
}

Die* SeatDie(const std::string& name, engine::Transform* parent) {
    GameObject* die = GameObject::Create(name, parent);
    return die->AddComponent<Die>();
}

}  // namespace

Ai::AiManager* SeatBrain(const engine::Ref<engine::GameObject>& pawn) {
    GameObject* p = pawn.TryGet();
    return p ? p->GetComponent<Ai::AiManager>() : nullptr;
}

void SeatGoToStart(const engine::Ref<engine::GameObject>& pawn) {
    if (auto* brain = SeatBrain(pawn)) brain->GoToStart();
}

void SeatCheckForCurrentSee(const engine::Ref<engine::GameObject>& pawn) {
    if (auto* brain = SeatBrain(pawn)) brain->CheckForCurrentSee();
}

void SeatBackToGame(const engine::Ref<engine::GameObject>& pawn, int tile) {
    if (auto* brain = SeatBrain(pawn)) brain->SetPlayerBackToGame(tile);
}

// Run once per hub: the seats are appended to its pools, so a second run would add another set.
// The view, match state and turn view are kept or passed on by address and must outlive the seats.
void MatchSeats::Build(MatchBoardView& view, BoardState& match, MatchTurnView& turn,
                       engine::Transform* parent) {
    view_ = &view;
    NakamaManager* hub = hub_.TryGet();
    PathManager* board = view.screen.board;
    if (!hub || !board || !view.controller) return;
    const BoardModel& model = board->model();
    const BoardPoint home = model[model.StartTile()].position;
    engine::Ref<Key> key(view.key);
    // Counting starts at 1 because panel 0 belongs to the own player. The panel count also limits
    // the pool: six panels give seats 1 to 5, four panels give only 1 to 3.
    for (int n = 1; n <= kPoolSize && static_cast<std::size_t>(n) < view.panels.size(); ++n) {
        const std::string k = std::to_string(n);
        // Spots spread to the right of the home tile so that waiting pawns do not coincide: seat 3
        // stands 0.6 beside it.
        const float x = home.x + kSpotSpacing * static_cast<float>(n);
        GameObject* pawn = GameObject::Create("Seat" + k, parent);
        pawn->transform()->SetPosition({x, home.y + kPawnHeight, home.z});
        auto* body = pawn->AddComponent<engine::SpriteRenderer>();
        body->size = {0.5f, 0.62f};
        body->sortingOrder = 4;
        body->SetSpriteAddress("BoyJean");
        auto* face = pawn->AddComponent<PlayerFace>();
        face->catalogue = view.looks.get();
        face->SetPic("BoyJean");
        // The party's voice items bind the indicators by the seat's username.
        RosterItemSub* indicator = SeatIndicator(*pawn, *face);
        // Registration happens only if the party manager already exists when the pool is built.
        if (auto* party = PartyManager::Instance()) party->rosterItemSubSub.emplace_back(indicator);

        // The tap area is a child object so that it can lie deeper than the pawn's picture while
        // following the pawn and sharing its size.
        GameObject* tapArea = GameObject::Create("Tap", pawn->transform());
        tapArea->transform()->SetLocalPosition({0, 0, kTapDepth});
        tapArea->AddComponent<engine::BoxCollider2D>()->size = body->size;
        auto* tap = tapArea->AddComponent<SeatTap>();
        tap->hub = hub;
        tap->pawn = pawn;

        auto* client = pawn->AddComponent<ClientMove>();
        client->profile = view.panels[static_cast<std::size_t>(n)];
        DressPawnName(view, *pawn, *face, view.panels[static_cast<std::size_t>(n)]);
        client->playerFace = face;
        client->anim = pawn->AddComponent<engine::Animation>();
        // The pet hangs under `parent`, not under the pawn, so moving or hiding the pawn does not
        // carry it along; it is placed and hidden by itself.
        GameObject* pet = GameObject::Create("SeatPet" + k, parent);
        pet->transform()->SetPosition({x - 0.065f, home.y + 0.18f, home.z});
        pet->SetActive(false);
        client->pet = pet;
        auto* petBody = pet->AddComponent<engine::SpriteRenderer>();
        petBody->size = {0.3f, 0.3f};
        petBody->sortingOrder = 4;
        // Comes after the pet's renderer is made, since the look is tied to both the body and the
        // pet picture.
        DressPawnLook(*body, petBody, *face);
        client->petAnim = pet->AddComponent<engine::Animation>();
        GameObject* dice = GameObject::Create("SeatDice" + k, parent);
        client->dice1 = SeatDie("Die1", dice->transform());
        client->dice2 = SeatDie("Die2", dice->transform());
        dice->SetActive(false);
        client->allDice = dice;
        for (const char* name : kSoundClips) {
            auto* source = GameObject::Create(std::string("Sound.") + name, pawn->transform())
                               ->AddComponent<engine::AudioSource>();
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            clip->length = 0.3f;
            source->clip = clip;
        }
        // Called after the loop, when all the sources with their clips are already under the pawn.
        client->SetSound();

        auto* brain = pawn->AddComponent<Ai::AiManager>();
        brain->client = client;
        brain->playerFace = face;
        // Both start positions are read back from the placed objects, so this has to follow the
        // SetPosition calls. For seat 2 the pawn's is home.x + 0.4, home.y + 0.55, and the pet's
        // home.x + 0.335, home.y + 0.18.
        brain->firstPosition = pawn->transform()->position();
        brain->firstPositionPet = pet->transform()->position();
        // Holds a Ref to the key rather than a pointer, and checks the key and its hint again
        // whenever the brain calls it.
        brain->hideKeyHint = [key] {
            if (Key* live = key.TryGet())
                if (GameObject* hint = live->opponentHint.TryGet()) hint->SetActive(false);
        };
        // The controller gets this object as its links and the brain as its seat record.
        client->Bind(board, &match, &turn, this, brain);
        // Every seat's brain is bound to the own controller's dice, so all seats share one set.
        brain->Bind(board, &match, &view.controller->dice);
        // Hidden until DropSeat shows it.
        pawn->SetActive(false);

        // The seat's won-card marks lie on its panel.
        objectTrue* ticks = view.cardMarks[static_cast<std::size_t>(n)];
        // The three pools grow together, so one index means the same seat in each: starting from
        // empty pools, seat n is at n - 1.
        hub->player.emplace_back(pawn);
        hub->playerTik.emplace_back(ticks);
        hub->avatars.emplace_back(view.panels[static_cast<std::size_t>(n)]->gameObject());
    }
}

// Dims (HidePlayer) or undims (ShowPlayer) a pawn's look.
static void Look(GameObject* pawn, bool shown) {
    // A null pawn or one without a face is skipped, so callers can pass lookup results straight
    // in.
    PlayerFace* face = pawn ? pawn->GetComponent<PlayerFace>() : nullptr;
    if (!face) return;
    if (shown) {
        face->ShowPlayer();
    } else {
        face->HidePlayer();
    }
}

void MatchSeats::LookSeats(bool shown) {
    NakamaManager* hub = hub_.TryGet();
    if (!hub) return;
    // Walks the hub's `allPlayerFace` list, not the `allPlayer` list that seat numbers index.
    for (const auto& pawn : hub->allPlayerFace) Look(pawn.TryGet(), shown);
}

void MatchSeats::LookOwn(bool shown) {
    move* own = view_ ? view_->controller : nullptr;
    if (own) Look(own->gameObject(), shown);
}

void MatchSeats::UndimSeat(int seat) {
    Look(Pawn(seat), true);
}

// The common lookup behind the calls that take a seat number. With two entries in `allPlayer`,
// seats 0 and 1 resolve, while -1, 2 and an entry whose object is gone give null.
GameObject* MatchSeats::Pawn(int seat) const {
    NakamaManager* hub = hub_.TryGet();
    const auto index = static_cast<std::size_t>(seat);
    return hub && seat >= 0 && index < hub->allPlayer.size() ? hub->allPlayer[index].TryGet()
                                                             : nullptr;
}

ClientMove* MatchSeats::Client(int seat) const {
    GameObject* p = Pawn(seat);
    return p ? p->GetComponent<ClientMove>() : nullptr;
}

Ai::AiManager* MatchSeats::Brain(int seat) const {
    GameObject* p = Pawn(seat);
    return p ? p->GetComponent<Ai::AiManager>() : nullptr;
}

// Walks the whole pool instead of `allPlayer`, so pawns without a seat number are cleared as well.
// Each pawn is hidden last, after its brain and panel are reset.
void MatchSeats::ResetSeats() {
    NakamaManager* hub = hub_.TryGet();
    if (!hub) return;
    for (const auto& pawn : hub->player) {
        GameObject* p = pawn.TryGet();
        if (!p) continue;
        if (auto* brain = p->GetComponent<Ai::AiManager>()) brain->ResetPlayer();
        if (auto* client = p->GetComponent<ClientMove>())
            if (auto* panel = client->profile.TryGet()) panel->ProfileManagerReset();
        p->SetActive(false);
    }
}

void MatchSeats::FillSeatMemories() {
    NakamaManager* hub = hub_.TryGet();
    if (!hub) return;
    for (std::size_t seat = 0; seat < hub->allPlayer.size(); ++seat)
        if (auto* brain = Brain(static_cast<int>(seat))) brain->SetMemories();
}

// Brings a seat into play. The pawn is switched on before its brain places it, undoing the hiding
// done by Build or ResetSeats. The pet falls only if the face holds a pet sprite.
void MatchSeats::DropSeat(int seat) {
    GameObject* p = Pawn(seat);
    if (!p) return;
    p->SetActive(true);
    if (auto* brain = p->GetComponent<Ai::AiManager>()) brain->SetStartPosition();
    auto* face = p->GetComponent<PlayerFace>();
    if (auto* client = p->GetComponent<ClientMove>(); client && face) {
        client->SetDiceTexture();
        if (!face->rendererPet.sprite.empty()) client->PetFall();
    }
}

void MatchSeats::ShowSeatPets() {
    NakamaManager* hub = hub_.TryGet();
    if (!hub) return;
    for (std::size_t seat = 0; seat < hub->allPlayer.size(); ++seat) {
        GameObject* p = Pawn(static_cast<int>(seat));
        auto* face = p ? p->GetComponent<PlayerFace>() : nullptr;
        auto* client = p ? p->GetComponent<ClientMove>() : nullptr;
        if (face && client && !face->rendererPet.sprite.empty()) client->PetActive();
    }
}

// An empty result means either no such seat or a seat without a dice skin; callers cannot tell the
// two apart.
std::optional<DiceSkin> MatchSeats::SeatDiceSkin(int seat) const {
    GameObject* p = Pawn(seat);
    auto* face = p ? p->GetComponent<PlayerFace>() : nullptr;
    return face ? face->diceSkin : std::nullopt;
}

bool MatchSeats::SeatGuessArmed(int seat) const {
    const Ai::AiManager* brain = Brain(seat);
    return brain && brain->seat.keyPositionActivate;
}

void MatchSeats::SeatPlayIdle(int seat) {
    if (ClientMove* client = Client(seat)) client->Play(client->anim, "Idle");
}

void MatchSeats::SetSeatDice(int seat, int dice1, int dice2, int seconds) {
    if (ClientMove* client = Client(seat)) client->SetDice(dice1, dice2, seconds);
}

// The name is set before the walk starts, so the brain already has it when ActivePathFirst runs. A
// missing seat is logged here, unlike in the neighbouring calls, because the bot's turn then does
// not start.
void MatchSeats::StartBotTurn(int seat, const std::string& botName,
                              const std::vector<int>& memorise) {
    Ai::AiManager* brain = Brain(seat);
    if (!brain) {
        engine::log().warn("bot turn for seat {} without a seat record", seat);
        return;
    }
    brain->botName = botName;
    brain->ActivePathFirst(memorise);
}

void MatchSeats::SendSeatHome(int seat) {
    if (Ai::AiManager* brain = Brain(seat)) brain->GoToStart();
}

void MatchSeats::SeatTrueAnswer(int seat, int count) {
    NakamaManager* hub = hub_.TryGet();
    if (!hub) return;
    // An exception from the hub ends as a log line, so a card mark that fails does not break off
    // the caller's turn.
    try {
        hub->TrueAnswer(seat, count);
    } catch (const std::exception& e) {
        engine::log().warn("Won card not marked: {}", e.what());
    }
}

void MatchSeats::ShowCardTrue(int deckIndex, int seat) {
    NakamaManager* hub = hub_.TryGet();
    if (!hub || !view_ || !view_->deck) return;
    const auto index = static_cast<std::size_t>(seat);
    // A seat out of range, including a negative one after the cast, or a missing avatar does not
    // stop the card: it is shown with a default position instead.
    GameObject* avatar =
        index < hub->avatarInGame.size() ? hub->avatarInGame[index].TryGet() : nullptr;
    view_->deck->ShowCardTrue(avatar ? avatar->transform()->position() : engine::Vector3{},
                              deckIndex);
}

void MatchSeats::ZoomOut() {
    if (view_ && view_->camera) view_->camera->ZoomOut();
}

void MatchSeats::ShakeCamera() {
    if (view_ && view_->camera) view_->camera->ShakeCamera();
}

// Only zooms; the flag is ignored, and shaking goes through ShakeCamera.
void MatchSeats::ZoomCamera(const BoardPoint& at, bool) {
    if (view_ && view_->camera) view_->camera->ZoomIn(at);
}

void MatchSeats::SendOwnPawnHome() {
    if (view_ && view_->controller) view_->controller->GoToStart();
}

void MatchSeats::ShowOpponentHint() {
    if (view_ && view_->key)
        if (GameObject* hint = view_->key->opponentHint.TryGet()) hint->SetActive(true);
}

void MatchSeats::UpTree(int tree) {
    // Negative numbers are turned away before the cast to an unsigned index; the size test below
    // handles the upper end, so with four boxes tree 4 does nothing.
    if (!view_ || !view_->controller || tree < 0) return;
    const auto index = static_cast<std::size_t>(tree);
    if (index >= view_->controller->box.size()) return;
    if (box* b = view_->controller->box[index].TryGet()) b->UpTree();
}

bool MatchSeats::EventActive() const {
    auto* screen = EventManagerVer2::Instance();
    return screen && screen->activeEvent;
}

void MatchSeats::ClearEventItems() {
    if (SceneEventItems* items = BoardItems()) items->Clear();
}

bool MatchSeats::PlaceEventItem(int i) {
    SceneEventItems* items = BoardItems();
    return items && items->PlaceEntry(i);
}

// Reports no item while the event is off, even if one still lies on the tile.
bool MatchSeats::ItemOn(int tile) const {
    SceneEventItems* items = BoardItems();
    return items && EventActive() && items->ItemOn(tile);
}

// The own pawn's form: the item is credited to panel 0, or to no panel before Build has run. Other
// seats' controllers pass their own panel to the overload below.
void MatchSeats::CollectItem(int tile) {
    CollectItem(tile, view_ ? view_->panels[0] : nullptr);
}

void MatchSeats::CollectItem(int tile, Profile* panel) {
    if (SceneEventItems* items = BoardItems()) items->CollectOn(tile, panel);
}

}  // namespace forest::scenes
