// The saved game after the process is killed (fork, kill -9) at the moments it writes: the
// resume shows the seat on turn and the pawns as at the last hand-over, with the cards, the deck
// index and the found pictures last written.
#include "offline/OfflineGame.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OfflineTable.h"

namespace forest {
namespace {

namespace fs = std::filesystem;
using offlinetest::IdTile;
using offlinetest::Table;

// Tile id as SavedGame::pos stores it, one more than the board index; the two guess cases place
// seat 0 here so that it resumes ready to guess.
constexpr int kKeyId = 34;
// Matches no stored position (-1 is home, ids start at 1), so the parent can tell that it must use
// the byte sent by the child.
constexpr int kWhereItStood = -2;

enum class Moment {
    HandOver,
    Capture,
    CaptureHandedOver,
    RightGuess,
    RightGuessHandedOver,
    BotFind
};

struct Case {
    const char* name;
    Moment moment;
    int turn;
    int pos0, pos1;  // tile ids on resume (1: home; kWhereItStood: seat 0's tile at the kill)
    int cards0;
    int deckIndex;
    int diamond0;  // seat 0's found picture
};

// Plays up to the moment, tells the parent and waits to be killed.
[[noreturn]] void Child(const std::string& path, Moment moment, int pipeFd) {
    Table t;
    // _exit skips the exit handlers and buffers inherited over fork; the codes 2 and 3 reach the
    // parent's failure message through WEXITSTATUS.
    if (!engine::Prefs::UseFile(path)) ::_exit(2);
    SavedGame g = Table::Game(2, 0);
    if (moment == Moment::RightGuess || moment == Moment::RightGuessHandedOver) g.pos[0] = kKeyId;
    if (moment == Moment::Capture || moment == Moment::CaptureHandedOver) g.pos[1] = 2;
    if (moment == Moment::BotFind) Table::SetBot(0, true);
    t.Resume(g);
    t.RunToTurn(1);
    // Finds the lit tile for the second die. Trees and the key are passed over because landing
    // there starts a reveal or guess mode, which would hold up the hand-over the case waits for.
    const auto lastDie = [&] {
        const auto& b = t.loop->board().Board();
        for (int i = 0; i < b.size(); ++i)
            if (b[i].pathActivate && b[i].tree < 0 && !b[i].keyLocation) return i;
        return kNoTile;
    };
    switch (moment) {
        case Moment::HandOver:
        case Moment::Capture:
        case Moment::CaptureHandedOver:
            t.Roll(1, 2);
            t.Seat(0).Move(IdTile(2));
            t.RunIdle();
            // Capture stops with die 2 unplayed. Positions are stored at the hand-over, so its
            // resume still has seat 0 at home, seat 1 on tile 2 and the turn at 0.
            if (moment != Moment::Capture) {
                t.Seat(0).Move(lastDie());
                t.RunIdle();
            }
            break;
        case Moment::RightGuess:
        case Moment::RightGuessHandedOver:
            t.loop->TreeTap(t.loop->SoughtPicture());
            // At 0.8 s the card and deck index are stored but the turn is still seat 0's; 3 s goes
            // past the hand-over.
            t.h.RunFor(moment == Moment::RightGuess ? 0.8 : 3);
            break;
        case Moment::BotFind:
            t.bots.next =
                MoveRecord{5, 4, std::vector<int>{2, 3, 4, 5}, 0, 4};  // tree 0: picture 0
            // The first run covers the bot's wait and roll, the second its four-step walk onto
            // tree 0.
            t.h.RunFor(3.05);
            t.h.RunFor(2.5);
            break;
    }
    // Tells where seat 0 stands now, as a tile id.
    const char tick = static_cast<char>(t.TileOf(0) + 1);
    // One byte is both signal and data. It goes out last, so the kill cannot come before the
    // writes under test.
    if (::write(pipeFd, &tick, 1) != 1) ::_exit(3);
    for (;;) ::pause();
}

TEST(OfflineCrash, AKilledGameResumesAsLastWritten) {
    const Case cases[] = {
        {"after a hand-over", Moment::HandOver, 1, kWhereItStood, 1, 0, 0, -1},
        {"after a capture, before its hand-over", Moment::Capture, 0, 1, 2, 0, 0, -1},
        {"after a capture's hand-over: the captured pawn home", Moment::CaptureHandedOver, 1,
         kWhereItStood, 1, 0, 0, -1},
        {"inside a right guess's reveal", Moment::RightGuess, 0, kKeyId, 1, 1, 1, -1},
        {"after a right guess's hand-over", Moment::RightGuessHandedOver, 1, kKeyId, 1, 1, 1, -1},
        {"after a bot found the sought picture", Moment::BotFind, 0, 1, 1, 0, 0, 0},
    };
    std::string tmpl = (fs::temp_directory_path() / "offline-crash-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / ("game" + std::to_string(n++) + ".sqlite")).string();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Child(path, c.moment, fds[1]);
        }
        ::close(fds[1]);
        char tick = 0;
        // If the child ends early its write end closes and read returns 0. That works because the
        // parent closed its own copy of that end first; otherwise read would block for good.
        const bool reached = ::read(fds[0], &tick, 1) == 1;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(reached) << "the child ended early: " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status));

        Table t;
        ASSERT_TRUE(engine::Prefs::UseFile(path));
        const SavedGame g = ReadSavedGame();
        ASSERT_EQ(CheckSavedGame(g, t.loop->BoardTiles()), std::nullopt);
        t.loop->ResumeGame();
        t.RunToTurn(1);
        EXPECT_EQ(t.loop->turn, c.turn);
        const int pos0 = c.pos0 == kWhereItStood ? tick : c.pos0;
        if (c.pos0 == kWhereItStood) {
            EXPECT_GT(pos0, 1);  // it had left home
        }
        EXPECT_EQ(t.TileOf(0), IdTile(pos0 <= 1 ? 1 : pos0));
        EXPECT_EQ(t.TileOf(1), IdTile(c.pos1 <= 1 ? 1 : c.pos1));
        EXPECT_EQ(t.Seat(0).trueAnswer, c.cards0);
        EXPECT_EQ(t.loop->board().View().match.currentImageNumber, c.deckIndex);
        EXPECT_EQ(t.Seat(0).AiManager.currentDiamond, c.diamond0);
        if (c.diamond0 >= 0) {
            // A bot starts with 13 memories; finding the picture dropped one.
            EXPECT_EQ(t.Seat(0).AiManager.memories.size(), 12u);
        }
        // Leaves the case's file before the next fork, so the next child does not start out with
        // it in use.
        engine::Prefs::UseMemory();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace forest
