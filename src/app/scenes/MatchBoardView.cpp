#include "app/scenes/MatchBoardView.h"

#include <utility>

#include "app/scenes/BoardArt.h"
#include "engine/AssetCatalogue.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace forest {
namespace {

constexpr int kPawnOrder = 4;  // over the highlights
// The deck beside the board, in the camera's space: the pile lands in the margin left of the
// board, the laid-out row spans the view.
const engine::Vector3 kDeckAt{-1.5f, 0, 9};
constexpr float kDeckScale = 1.4f;
constexpr float kLayoutStep = 0.85f;  // camera units between laid-out cards

engine::Ref<engine::GameObject> Hidden(const char* name, engine::Transform* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->SetActive(false);
    return engine::Ref<engine::GameObject>(o);
}

// Draws a pawn look's body layer on the pawn's sprite.
class LookSprite : public engine::Behaviour {
  public:
    engine::Ref<PlayerFace> face;
    engine::Ref<engine::SpriteRenderer> body;
    void Update() override {
        PlayerFace* f = face.TryGet();
        engine::SpriteRenderer* r = body.TryGet();
        if (!f || !r || f->renderer.sprite == shown_) return;
        shown_ = f->renderer.sprite;
        r->SetSpriteAddress(shown_);
    }

  private:
    std::string shown_;
};

}  // namespace

MatchBoardView BuildMatchBoardView(BoardState& match, MatchTurnView& turn, TurnPeers& peers) {
    MatchBoardView view;
    view.screen = BuildBoardScreen("online", 0, 0);
    PathManager* board = view.screen.board;
    if (!board) return view;
    view.looks = std::make_unique<LookCatalogue>(LoadLookCatalogue(LookCataloguePath()));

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
    c->playerPet = engine::Ref<engine::GameObject>(pet);
    c->_startPositionPet = pet->transform()->position();
    engine::GameObject* hud = engine::GameObject::Create("Hud");
    for (auto* ref : {&c->diceRoll, &c->dice3d, &c->yourTurn, &c->yourSecondDice, &c->nameTag,
                      &c->playerSprite, &c->allCanvas, &c->arrowTimer, &c->arrowLose, &c->arrowDice,
                      &c->allDice, &c->doubleDiceText}) {
        *ref = Hidden("HudPart", hud->transform());
    }
    c->anim = engine::Ref<engine::Animation>(pawn->AddComponent<engine::Animation>());
    auto* face = pawn->AddComponent<PlayerFace>();
    face->catalogue = view.looks.get();
    face->myProfile = true;
    face->SetPic("BoyJean");
    c->playerFace = engine::Ref<PlayerFace>(face);
    auto* look = pawn->AddComponent<LookSprite>();
    look->face = engine::Ref<PlayerFace>(face);
    look->body = engine::Ref<engine::SpriteRenderer>(body);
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
            {-8.65f + 0.9f * static_cast<float>(k), -2.6f, 9});
        auto* r = faceObject->AddComponent<engine::SpriteRenderer>();
        r->size = {0.75f, 0.75f};
        r->sortingOrder = kPawnOrder;
        auto* f = faceObject->AddComponent<DieFace>();
        f->die = k == 0 ? c->diceObj1Profile : c->diceObj2Profile;
        f->face = engine::Ref<engine::SpriteRenderer>(r);
        view.dieFaces[static_cast<size_t>(k)] = f;
    }

    // Panels and the score board.
    engine::GameObject* panels = engine::GameObject::Create("Panels");
    for (size_t i = 0; i < view.panels.size(); ++i) {
        engine::GameObject* o = engine::GameObject::Create("Panel", panels->transform());
        Profile* p = o->AddComponent<Profile>();
        for (auto& f : p->fault)
            f = engine::Ref<engine::GameObject>(engine::GameObject::Create("Miss", o->transform()));
        p->textInfoObject = Hidden("Label", o->transform());
        view.panels[i] = p;
    }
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
    {
        // The result banners over the top of the board, above the reveal.
        const engine::Vector3 centre = view.screen.camera->transform()->position();
        keyObject->transform()->SetPosition({centre.x, centre.y, -3});
        const float top = view.screen.camera->orthographicSize - 1.1f;
        for (auto [banner, address] :
             {std::pair{view.key->showBoxTrue.Get(), "board/banner-right"},
              std::pair{view.key->showBoxFalse.Get(), "board/banner-wrong"}}) {
            banner->transform()->SetLocalPosition({0, top, 0});
            auto* r = banner->AddComponent<engine::SpriteRenderer>();
            r->SetSpriteAddress(address);
            r->size = {3.2f, 1.1f};
            r->sortingOrder = kRevealOrder + 5;
        }
    }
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
    engine::GameObject* deckObject =
        engine::GameObject::Create("Deck", view.screen.camera->gameObject()->transform());
    deckObject->transform()->SetLocalPosition(kDeckAt);
    // Raised cards come towards the camera.
    deckObject->transform()->SetLocalScale({kDeckScale, kDeckScale, -kDeckScale});
    view.deck = deckObject->AddComponent<CardManager>();
    view.deck->allCard = Hidden("Pile", deckObject->transform());
    view.deck->boardCamera = engine::Ref<engine::GameObject>(view.screen.camera->gameObject());
    view.deck->Bind(&match);
    // The peek control lies over the pile, the put-back one over the peeked card.
    engine::GameObject* peek = Hidden("Peek", deckObject->transform()).Get();
    peek->transform()->SetLocalPosition({-4.438f, 0.154f, 2});
    peek->AddComponent<engine::BoxCollider2D>()->size = {kCardWidth * kCardPileScale,
                                                         kCardHeight * kCardPileScale};
    peek->AddComponent<CardButton>()->card = engine::Ref<CardManager>(view.deck);
    view.deck->showButton = engine::Ref<engine::GameObject>(peek);
    engine::GameObject* putBack = Hidden("PutBack", deckObject->transform()).Get();
    putBack->transform()->SetLocalPosition({-2, 1, 3});
    putBack->AddComponent<engine::BoxCollider2D>()->size = {kCardWidth * 0.5f, kCardHeight * 0.4f};
    putBack->AddComponent<PutBackButton>()->deck = engine::Ref<CardManager>(view.deck);
    view.deck->hideButton = engine::Ref<engine::GameObject>(putBack);
    for (int i = 0; i < 13; ++i) {
        Card* card = BuildDeckCard(view.deck->allCard->transform());
        card->transform()->SetLocalPosition(
            {(-kDeckAt.x + kLayoutStep * static_cast<float>(i - 6)) / kDeckScale, -0.4f, 0});
        card->transform()->SetLocalScale({kCardLayoutScale, kCardLayoutScale, kCardLayoutScale});
        view.deck->cards.emplace_back(card);
    }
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
    c->Bind(board, &match, services, &peers);
    board->services = c->services();
    return view;
}

}  // namespace forest
