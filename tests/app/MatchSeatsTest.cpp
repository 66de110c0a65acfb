// The match scene's other seats on bare scene objects: the hub's seat ports move the seat
// records on the pool pawns, and the in-match profile card fills from the hub's users lookup and
// sends its report to the scene's report panel.
#include "app/scenes/MatchSeats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/MatchBoardView.h"
#include "app/scenes/MatchPanels.h"
#include "app/scenes/MatchScene.h"
#include "board/GameManager.h"
#include "board/PathManager.h"
#include "board/PlayerProfileInGame.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "match/MatchOpCode.h"
#include "match/MatchStateSocket.h"
#include "offline/AiManager.h"
#include "social/ReportManager.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/SentMatchStates.h"

namespace forest {
namespace {

// Builds the online match scene for the local user "me" without a server. Tests feed match states
// straight into the hub and then run the harness clock so that timed work such as the intro, walks
// and rolls can finish before they look at the result.
class MatchSeatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        // core is replaced as a whole, so the user name function must be set after this line. The
        // name decides which seat in a Start state is the own one.
        hub->core = {};
        hub->core.ownUserName = [] { return std::string("me"); };
        engine::GameObject* root = engine::GameObject::Create("root");
        engine::GameObject* menu = engine::GameObject::Create("menu", root->transform());
        engine::GameObject* mode = engine::GameObject::Create("mode", root->transform());
        objects = scenes::BuildMatchScene(*hub, *game, nullptr, root->transform(), menu,
                                          mode->transform());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // objects.screen without checking it again.
        ASSERT_NE(objects.screen, nullptr) << "the online board did not load";
        scenes::BuildMatchPanels(*hub, root->transform());
        hub->game->SetActive(true);
        harness.RunFrames(1);
    }

    // A running match of "me" and `other` (seat 1), the bots played by `handler`, the board's
    // intro over.
    void StartMeAndBob(const std::string& other = "bob", const std::string& handler = "") {
        // The names are spliced in unescaped, so they must not hold quotes or backslashes. With
        // the defaults, Pos becomes ["me","bob"], Turn "bob" and BotUserHandle an empty string.
        Receive(MatchOpCode::Start, R"({"Table":"city1","Coin":0,"Pos":["me",")" + other +
                                        R"("],"Turn":")" + other + R"(","BotUserHandle":")" +
                                        handler + R"(","allTurnNumber":1})");
        // A fatal assertion leaves only this helper, not the test that called it. That is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(hub->imInGame);
        harness.RunFor(14);  // the board starts 2 s later, then its intro drops the seats
        engine::GameObject* pawn = hub->allPlayer.at(1).TryGet();
        ASSERT_TRUE(pawn && pawn->activeInHierarchy()) << other << "'s pawn was not dropped";
    }

    // A running three-seat match of "me", "bob" and "cat" (shown as "Player <name>"), bob's
    // turn, the intro over.
    void StartThreeSeats() {
        // Answers the account lookup inside the call itself by passing made-up users to
        // PlaceSeats: "bob" becomes id "id-bob" with the display name "Player bob". It is
        // installed before the Start state so that the lookup is ready when the seats are filled.
        hub->core.GetUserAccount = [this](std::vector<std::string> names) {
            backend::Users users;
            for (const std::string& name : names) {
                backend::User user;
                user.id = "id-" + name;
                user.username = name;
                user.displayName = "Player " + name;
                users.users.push_back(user);
            }
            hub->PlaceSeats(users);
        };
        // The Image list begins with 4, the same number that the Guess state in the panel test
        // sends as ImageNumber.
        Receive(MatchOpCode::Start,
                R"({"Table":"city3","Coin":0,"Image":[4,0,1,2,3,5,6,7,8,9,10,11,12],)"
                R"("Box":[0,1,2,3,4,5,6,7,8,9,10,11,12],"Pos":["me","bob","cat"],"Turn":"bob",)"
                R"("CurrentImageNumber":0,"BotUserHandle":"","allTurnNumber":1})");
        ASSERT_TRUE(hub->imInGame);
        harness.RunFor(14);
    }

    // Calls the hub's handler directly on the test's thread, so no socket or queue takes part.
    // Effects that need time still wait for the harness to run.
    void Receive(std::int64_t op, const std::string& body) {
        backend::MatchState state;
        state.opCode = op;
        state.state = body;
        hub->GetEvenetExecutedOnTheMainThread(state);
    }

    // Returns the live board model by reference, so later changes to the board show through it. It
    // needs the screen that SetUp checks for.
    const BoardModel& Model() const { return objects.screen->view->screen.board->model(); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    testkit::Harness harness;
    GameManager* game = nullptr;
    NakamaManager* hub = nullptr;
    scenes::MatchSceneObjects objects;
};

// Every case puts the seat record on tile 12, calls one port with the pawn and checks both the
// tile and the world position it ends on. A second pool pawn is then checked to show that the
// ports touched only the pawn they were given.
TEST_F(MatchSeatsTest, TheHubsSeatPortsMoveTheSeatRecordOfThePawnTheyName) {
    ASSERT_EQ(hub->player.size(), 5u);
    engine::Ref<engine::GameObject> pawn = hub->player[2];
    // No match starts in this test, so nothing else brings the pool pawn into play.
    pawn->SetActive(true);
    Ai::AiManager* brain = scenes::SeatBrain(pawn);
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(pawn->GetComponent<ClientMove>(), nullptr);
    const BoardModel& b = Model();
    // StartTile gives an index into the model, while the states and ports name tiles by id. Ids
    // must go through IndexOfId before they are compared with CurrentTile or used to index the
    // board.
    const int home = b.StartTile();
    const BoardPoint tile20 = b[b.IndexOfId(20)].position;

    struct Case {
        const char* name;
        std::function<void()> call;
        int tile;  // where the record ends
        engine::Vector3 at;
    };
    // A pawn on a tile stands 0.55 above the tile's own position. Id 999 is on no tile, so that
    // rejoin is expected to end at home, at the brain's first position.
    const Case cases[] = {
        {"walk home", [&] { hub->ports().GoToStart(pawn); }, home, brain->firstPosition},
        {"rejoin on tile 20",
         [&] { hub->ports().SetPlayerBackToGame(pawn, 20); },
         b.IndexOfId(20),
         {tile20.x, tile20.y + 0.55f, tile20.z}},
        {"rejoin off the board", [&] { hub->ports().SetPlayerBackToGame(pawn, 999); }, home,
         brain->firstPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving home first gives each case something to undo. Without it "walk home" would pass
        // even if the port did nothing.
        brain->SetPlayerBackToGame(12);
        ASSERT_EQ(brain->CurrentTile(), b.IndexOfId(12));
        c.call();
        harness.RunFor(5);
        EXPECT_EQ(brain->CurrentTile(), c.tile);
        const engine::Vector3 at = pawn->transform()->position();
        EXPECT_NEAR(at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(at.y, c.at.y, 1e-3f);
        EXPECT_NEAR(at.z, c.at.z, 1e-3f);
    }
    // The other pool pawns stayed where they were built.
    Ai::AiManager* other = scenes::SeatBrain(hub->player[1]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->CurrentTile(), home);
}

// The own pawn is driven by the view's controller and the other seat's by an AiManager, so one
// Move state from bob has to reach both: it takes bob's pawn to tile 20 and sends the own pawn
// back to the start.
TEST_F(MatchSeatsTest, AnotherSeatsEchoWalksItsPawnAndItsCaptureSendsTheOwnPawnHome) {
    ASSERT_NO_FATAL_FAILURE(StartMeAndBob());
    engine::Ref<engine::GameObject> pawn = hub->allPlayer.at(1);
    Ai::AiManager* brain = scenes::SeatBrain(pawn);
    ASSERT_NE(brain, nullptr);
    const BoardModel& b = Model();
    move& own = *objects.screen->view->controller;
    // The own pawn must stand on the target tile beforehand, or the last check would find it at
    // home without any capture.
    own.SetPlayerBackToGame(20);
    ASSERT_EQ(own.currentPosition(), b.IndexOfId(20));

    // A jump onto the own pawn's tile that captures it.
    Receive(MatchOpCode::Move,
            R"({"Position":20,"Turn":"bob","Sender":"bob","Kick":true,"KickName":"me",)"
            R"("Dice1":0,"Dice2":0,"TurnTime":0,"allTurnNumber":2})");
    harness.RunFor(12);
    EXPECT_EQ(brain->CurrentTile(), b.IndexOfId(20));
    const BoardPoint tile = b[b.IndexOfId(20)].position;
    EXPECT_NEAR(pawn->transform()->position().x, tile.x, 1e-3f);
    EXPECT_NEAR(pawn->transform()->position().z, tile.z, 1e-3f);
    EXPECT_EQ(own.currentPosition(), b.StartTile()) << "the captured own pawn stayed";
}

// The panels of a three-seat match: each seated player's panel shows with their name, the rest
// stay hidden; a right guess of another seat marks the won card and its count on that seat's
// panel only.
TEST_F(MatchSeatsTest, SeatedPanelsShowTheirPlayersAndAWonCardMarksTheWinnersPanel) {
    ASSERT_NO_FATAL_FAILURE(StartThreeSeats());
    MatchBoardView& view = *objects.screen->view;
    ASSERT_EQ(hub->avatarInGame.size(), 3u);
    // Gives null for a seat whose panel object is gone or has no Profile, so the caller can assert
    // on it.
    auto panelOf = [this](std::size_t seat) {
        engine::GameObject* o = hub->avatarInGame.at(seat).TryGet();
        return o ? o->GetComponent<Profile>() : nullptr;
    };
    // Looks the text up by its child path under the panel. A renamed or moved child gives null
    // here, so the paths below must match the built hierarchy.
    auto drawn = [](Profile* panel, const char* path) {
        engine::Transform* t = panel->transform()->Find(path);
        return t ? t->GetComponent<engine::RtlText>() : nullptr;
    };
    for (const auto& [seat, name] : {std::pair{1u, "Player bob"}, std::pair{2u, "Player cat"}}) {
        SCOPED_TRACE(name);
        Profile* panel = panelOf(seat);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
        ASSERT_NE(drawn(panel, "Name/Text"), nullptr);
        EXPECT_EQ(drawn(panel, "Name/Text")->text(), name);
    }
    // Counts over the view's whole panel list, not just the hub's three, so a panel left showing
    // for an empty seat raises the total. The expected 3 are "me", "bob" and "cat".
    int shown = 0;
    for (Profile* p : view.panels) shown += p->gameObject()->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 3) << "an empty seat's panel shows";

    Receive(MatchOpCode::Guess,
            R"({"CurrentImageNumber":1,"Guess":true,"ImageNumber":4,"TrueAnswer":1,)"
            R"("Sender":"cat"})");
    harness.RunFor(3);
    // The guess came from cat with TrueAnswer 1, so seat 2 must read "1" with its card mark on,
    // and seat 1 must still read "0" with the mark off.
    for (const auto& [seat, count] : {std::pair{1u, "0"}, std::pair{2u, "1"}}) {
        SCOPED_TRACE(seat);
        Profile* panel = panelOf(seat);
        EXPECT_EQ(drawn(panel, "Cards/CardCount/Text")->text(), count);
        engine::Transform* mark = panel->transform()->Find("Cards/Card");
        ASSERT_NE(mark, nullptr);
        // The count is wrapped in a std::string so that the characters are compared; two char
        // pointers would compare addresses.
        EXPECT_EQ(mark->gameObject()->activeSelf(), std::string(count) == "1");
    }
}

// Each seated player's name rides over their pawn as their panel names them, and follows the
// pawn's walk; a player who leaves gets the placement label over their pawn, the others none.
// Whose pawn is dimmed: another seat's roll dims the own pawn and leaves the roller's bright;
// the own turn dims the others, the lit tiles dim every pawn and their reset (the next turn
// state's first step) brightens them again.
// The drawn bodies carry the looks' tints.
TEST_F(MatchSeatsTest, PawnsDimWhileAnotherRollsAndWhileTheOwnTilesAreLit) {
    ASSERT_NO_FATAL_FAILURE(StartMeAndBob());
    move& own = *objects.screen->view->controller;
    engine::GameObject* bob = hub->allPlayer.at(1).TryGet();
    ASSERT_NE(bob, nullptr);
    // Runs one frame first so that the drawn colour catches up with the look's tint, then checks
    // that both agree in the red channel. Below 1 counts as dimmed. Each call therefore also moves
    // the scene on by a frame.
    const auto dimmed = [this](engine::GameObject* pawn) {
        harness.RunFrames(1);
        const float tint = pawn->GetComponent<PlayerFace>()->renderer.tint.r;
        EXPECT_EQ(pawn->GetComponent<engine::SpriteRenderer>()->color.r, tint) << pawn->name();
        return tint < 1.f;
    };
    // The state hands the turn from "me" to bob with dice 2 and 3. The check comes after 1.5 s,
    // while bob's turn is still going on.
    Receive(MatchOpCode::Turn, R"({"Turn":"bob","Dice1":2,"Dice2":3,"Sender":"me",)"
                               R"("TurnPass":3,"allTurnNumber":2})");
    harness.RunFor(1.5);
    EXPECT_TRUE(dimmed(own.gameObject()));
    EXPECT_FALSE(dimmed(bob));

    harness.RunFor(20);  // bob's walk and turn end
    Receive(MatchOpCode::Turn, R"({"Turn":"me","Dice1":3,"Dice2":5,"Sender":"bob",)"
                               R"("TurnPass":3,"allTurnNumber":3})");
    harness.RunFrames(1);
    EXPECT_TRUE(dimmed(bob));
    own.DiceRoll();
    harness.RunFor(3.1);
    const BoardModel& b = Model();
    // Finds the first tile lit for the first die that is not a key location. kNoTile both marks
    // "none found" and keeps the loop going, so the search stops at the first hit.
    int lit = kNoTile;
    for (int i = 0; i < b.size() && lit == kNoTile; ++i)
        if (b[i].pathActivate && b[i].dice1 && !b[i].keyLocation) lit = i;
    ASSERT_NE(lit, kNoTile);
    EXPECT_TRUE(dimmed(own.gameObject()));
    EXPECT_TRUE(dimmed(bob));
    // The move is made on a tile known to be lit. OffUi is then called directly, so the pawns can
    // be checked for brightness without receiving another turn state.
    own.Move(lit);
    own.OffUi();
    EXPECT_FALSE(dimmed(own.gameObject()));
    EXPECT_FALSE(dimmed(bob));
}

TEST_F(MatchSeatsTest, ASeatsNameRidesOverItsPawnAndALeaversLabelAboveIt) {
    // The label is compared with the English word "Out" further down, so the language is set
    // before any label is written.
    engine::Localization::SetLanguage("English");
    ASSERT_NO_FATAL_FAILURE(StartThreeSeats());
    // Finds the "Text" child under the named part of the pawn, and gives null if either level is
    // missing.
    auto words = [](engine::GameObject* pawn, const char* path) -> engine::RtlText* {
        engine::Transform* t = pawn->transform()->Find(path);
        t = t ? t->Find("Text") : nullptr;
        return t ? t->GetComponent<engine::RtlText>() : nullptr;
    };
    // Over the head means centred on the pawn to within 0.001 in x, more than 0.31 above it, and
    // active in the scene. A text that is placed well but hidden fails.
    auto overHead = [](engine::GameObject* pawn, engine::RtlText* text) {
        const engine::Vector3 p = pawn->transform()->position();
        const engine::Vector3 t = text->transform()->position();
        return std::abs(t.x - p.x) < 1e-3f && t.y > p.y + 0.31f &&
               text->gameObject()->activeInHierarchy();
    };
    for (const auto& [seat, name] : {std::pair{1u, "Player bob"}, std::pair{2u, "Player cat"}}) {
        SCOPED_TRACE(name);
        engine::GameObject* pawn = hub->allPlayer.at(seat).TryGet();
        ASSERT_NE(pawn, nullptr);
        engine::RtlText* text = words(pawn, "Name");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), name);
        EXPECT_TRUE(overHead(pawn, text));
        EXPECT_FALSE(pawn->transform()->Find("PlacementLabel")->gameObject()->activeSelf());
    }
    // At home the pawns stand side by side: their names stack, none over another.
    objects.screen->view->panels[0]->SetName("Player me", "me", "id-me");
    // The own panel has just been given a name, so the own pawn needs a plate too. The frames let
    // the three plates settle before they are measured.
    harness.RunFrames(2);
    std::vector<std::pair<engine::Vector3, engine::Vector3>> plates;
    for (engine::GameObject* pawn : {objects.screen->view->controller->gameObject(),
                                     hub->allPlayer.at(1).Get(), hub->allPlayer.at(2).Get()}) {
        engine::Transform* plate = pawn->transform()->Find("Name/Plate");
        ASSERT_TRUE(plate && plate->gameObject()->activeInHierarchy()) << pawn->name();
        // Corners 0 and 2 are opposite each other. The overlap check reads them as the low and the
        // high corner of an upright box.
        engine::Vector3 c[4];
        plate->GetComponent<engine::SpriteRenderer>()->GetWorldCorners(c);
        plates.emplace_back(c[0], c[2]);
    }
    // Starting j after i compares each pair once and no plate with itself: 0-1, 0-2 and 1-2 for
    // three plates.
    for (std::size_t i = 0; i < plates.size(); ++i) {
        for (std::size_t j = i + 1; j < plates.size(); ++j) {
            const auto& a = plates[i];
            const auto& b = plates[j];
            // Two boxes are apart when one ends before the other begins on either axis. Touching
            // edges pass: a plate spanning x 0 to 1 and one spanning 1 to 2 meet 1 <= 1.
            const bool apart = a.second.x <= b.first.x || b.second.x <= a.first.x ||
                               a.second.y <= b.first.y || b.second.y <= a.first.y;
            EXPECT_TRUE(apart) << "name " << i << " over name " << j;
        }
    }

    engine::GameObject* bob = hub->allPlayer.at(1).TryGet();
    // Moves bob away from home without a capture, so the name check that follows shows that the
    // text went with the pawn.
    Receive(MatchOpCode::Move, R"({"Position":20,"Turn":"bob","Sender":"bob","Kick":false,)"
                               R"("Dice1":0,"Dice2":0,"TurnTime":0,"allTurnNumber":2})");
    harness.RunFor(12);
    const BoardPoint tile20 = Model()[Model().IndexOfId(20)].position;
    ASSERT_NEAR(bob->transform()->position().x, tile20.x, 1e-3f);
    EXPECT_TRUE(overHead(bob, words(bob, "Name")));

    // Unlike the other states here, the body is the bare user name and not JSON.
    Receive(MatchOpCode::PlayerLeft, "bob");
    harness.RunFor(1);
    ASSERT_TRUE(bob->transform()->Find("PlacementLabel")->gameObject()->activeInHierarchy());
    EXPECT_EQ(words(bob, "PlacementLabel")->text(), "Out");
    engine::GameObject* cat = hub->allPlayer.at(2).TryGet();
    EXPECT_FALSE(cat->transform()->Find("PlacementLabel")->gameObject()->activeSelf());
    // The language is set through a static call and not held by the fixture, so it is put to
    // Persian before the test ends.
    engine::Localization::SetLanguage("Persian");
}

TEST_F(MatchSeatsTest, TheProfileCardFillsFromTheHubAndReportsAnotherPlayerOnly) {
    // Answers every lookup with a finished task that echoes the asked name as username. Metadata
    // is itself JSON held in a string: 4 games played and 3 won must come out on the card as the
    // texts "4" and "3".
    hub->server.users = [](std::string name) -> engine::Task<std::optional<backend::Users>> {
        backend::Users users;
        backend::User user;
        user.id = "id-" + name;
        user.username = name;
        user.displayName = "Bob";
        user.metadata = R"({"GamesPlayed2":4,"GamesWin2":3})";
        users.users.push_back(user);
        return engine::FromResult(std::optional<backend::Users>(users));
    };
    auto* report = engine::GameObject::Create("report")->AddComponent<ReportManager>();
    report->reportPanel = engine::GameObject::Create("reportPanel");
    // The panel starts closed, so finding it open later can only come from a report.
    report->reportPanel->SetActive(false);
    PlayerProfileInGame* card = PlayerProfileInGame::Instance();
    ASSERT_NE(card, nullptr) << "the match scene built no profile card";
    ASSERT_TRUE(card->profilePanel);
    EXPECT_FALSE(card->profilePanel->activeSelf());

    // The own name has to be tried first. Reporting bob opens the panel and nothing here closes it
    // again, so the reverse order could not show that the own report was refused.
    card->ShowProfilePlayer("me");
    harness.RunFrames(2);
    card->SendReport();
    EXPECT_FALSE(report->reportPanel->activeSelf()) << "the own name was reported";

    card->ShowProfilePlayer("bob");
    harness.RunFrames(2);
    EXPECT_TRUE(card->profilePanel->activeSelf());
    EXPECT_EQ(card->playerName, "Bob");
    EXPECT_EQ(card->allGame, "4");
    EXPECT_EQ(card->win2, "3");
    card->SendReport();
    EXPECT_TRUE(report->reportPanel->activeSelf());
    // The report carries the username "bob", not the display name "Bob" that the card shows.
    EXPECT_EQ(report->reportUsername, "bob");
}

// Taps the same pawn twice, once at the head and once at the feet where it overlaps the home tile.
// Only the first may open the card.
TEST_F(MatchSeatsTest, ATapOnASeatsPawnOpensItsPlayersCardWhileTilesKeepTheirTaps) {
    ASSERT_NO_FATAL_FAILURE(StartMeAndBob());
    PlayerProfileInGame* card = PlayerProfileInGame::Instance();
    ASSERT_NE(card, nullptr);
    engine::GameObject* pawn = hub->allPlayer.at(1).TryGet();
    engine::Camera* cam = objects.screen->view->screen.camera;
    // The tap points are projected with this camera, so it must also be the main one for them to
    // match what is on screen.
    ASSERT_EQ(engine::Camera::main(), cam);
    testkit::InputDriver input(harness);
    // Projects a world point to the screen and drops the depth, which a tap does not need.
    auto screenAt = [&](engine::Vector3 at) {
        const engine::Vector3 s = cam->WorldToScreenPoint(at);
        return engine::Vector2{s.x, s.y};
    };

    // The pawn's head, above its tile: the card opens for its player.
    const engine::Vector3 at = pawn->transform()->position();
    input.Tap(screenAt({at.x, at.y + 0.25f, at.z}));
    harness.RunFrames(2);
    EXPECT_TRUE(card->profilePanel->activeSelf());
    EXPECT_EQ(card->username, "bob");

    // The pawn's feet over the home tile: the tile takes the tap.
    card->profilePanel->SetActive(false);
    // The first tap left "bob" here. Emptying it makes any name found after the second tap proof
    // that a card was opened.
    card->username.clear();
    const BoardModel& b = Model();
    const BoardPoint home = b[b.StartTile()].position;
    // These two checks fix the geometry the second tap relies on. The pawn's centre is 0.55 above
    // the tile, so a tap at 0.35 lies 0.2 below that centre, while the head tap was at 0.55 + 0.25
    // = 0.80.
    ASSERT_NEAR(at.y, home.y + 0.55f, 1e-3f);
    ASSERT_LT(std::abs(at.x - home.x), 0.4f);
    input.Tap(screenAt({at.x, home.y + 0.35f, at.z}));
    harness.RunFrames(2);
    EXPECT_TRUE(card->username.empty()) << "a tap on a tile opened a card";
}

using SentStates = testkit::SentMatchStates;

struct BotTurnCase {
    const char* name;
    std::int64_t op;  // the state that hands the bot its dice
    const char* handler;
    // True when the handler is the local user "me", so this client is the one that must play the
    // bot.
    bool decidesHere;
};

// Reuses the fixture's scene and helpers, and adds one BotTurnCase for each run.
class MatchSeatsBotTurnTest : public MatchSeatsTest,
                              public ::testing::WithParamInterface<BotTurnCase> {};

// Seats a bot, hands it dice 2 and 3 through the case's state and records what the hub sends. The
// handling client must send exactly one Move, and any other client none.
TEST_P(MatchSeatsBotTurnTest, OnlyTheBotHandlerDecidesTheBotsTurnAndSendsItsMove) {
    const BotTurnCase& c = GetParam();
    auto socket = std::make_shared<SentStates>();
    // The recording socket and a match id are in place before the match starts, since no real join
    // has provided them.
    hub->SetSocket(socket);
    hub->match = backend::Match{};
    hub->match->matchId = "m.1";
    ASSERT_NO_FATAL_FAILURE(StartMeAndBob("bot_1", c.handler));
    // Drops whatever the start of the match sent, so only messages from the bot's turn are
    // counted.
    socket->sent.clear();

    // A shared piece of the body without its braces; each branch below adds the fields of its own
    // state and closes the object.
    const std::string dice = R"("Turn":"bot_1","Dice1":2,"Dice2":3,"BotUserHandle":")" +
                             std::string(c.handler) + R"(","allTurnNumber":2)";
    if (c.op == MatchOpCode::BotTurn) {
        Receive(c.op, "{" + dice + R"(,"Memories":[],"Sender":"me","TurnPass":3})");
    } else {
        Receive(c.op, "{" + dice + R"(,"TurnTime":15,"CurrentImageNumber":0,"MemoriesBot":[]})");
    }
    harness.RunFor(6);

    std::vector<std::string> moves;
    for (const auto& [op, body] : socket->sent) {
        if (op == MatchOpCode::Move) moves.push_back(body);
    }
    if (!c.decidesHere) {
        // The streamed text is evaluated only when the check fails, and then moves has an entry,
        // so front() is not called on an empty vector.
        EXPECT_TRUE(moves.empty()) << moves.front();
        return;
    }
    ASSERT_EQ(moves.size(), 1u) << "one die's move, the second waits for the echo";
    const auto move = nlohmann::json::parse(moves[0]);
    // A missing Dice reads as 0, which is neither 2 nor 3 and so fails the next check.
    const int die = move.value("Dice", 0);
    EXPECT_TRUE(die == 2 || die == 3) << moves[0];
    EXPECT_NE(Model().IndexOfId(move.value("Position", 0)), kNoTile) << moves[0];
    ASSERT_TRUE(move.contains("IdPos")) << moves[0];
    // The path must hold one entry for each step of the die played: two for a 2, three for a 3.
    EXPECT_EQ(move["IdPos"].size(), static_cast<std::size_t>(die)) << moves[0];
}

// The last argument names each run after its case, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , MatchSeatsBotTurnTest,
    ::testing::Values(BotTurnCase{"BotTurnHere", MatchOpCode::BotTurn, "me", true},
                      BotTurnCase{"BotTurnElsewhere", MatchOpCode::BotTurn, "bob", false},
                      BotTurnCase{"ResyncInTheBotsTurnHere", MatchOpCode::Resync, "me", true}),
    [](const ::testing::TestParamInfo<BotTurnCase>& info) { return info.param.name; });

}  // namespace
}  // namespace forest
