/*
 * Checks that a batch of preference writes is applied as a whole or not at all. One part commits
 * and drops batches in one process and reopens the file. The other kills a child process that
 * keeps committing, then reads what it left behind. The store is static, so each test chooses its
 * own and TearDown returns to memory.
 */
#include "engine/Prefs.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

class PrefsBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs-batch-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the buffer must be writable and is read back
        // afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Leaves the file store before its directory is removed.
        Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(PrefsBatchTest, NothingIsWrittenBeforeCommitAndEverythingAfter) {
    ASSERT_TRUE(Prefs::UseFile(Path("p.sqlite")));
    Prefs::SetInt("turn", 1);
    {
        // Goes out of scope without Commit, so both of its writes vanish.
        Prefs::Batch dropped;
        dropped.SetInt("turn", 9).SetString("name", "x");
    }
    EXPECT_EQ(Prefs::GetInt("turn"), 1);
    EXPECT_FALSE(Prefs::HasKey("name"));

    Prefs::Batch batch;
    batch.SetInt("turn", 2)
        .SetInt("turn", 3)  // a later write of the same key wins
        .SetFloat("f", 0.5f)
        .SetString("fa", "بازیکن قرمز")
        .SetIntArray("boxList", {3, 0, 12});
    // Queued writes are invisible to reads until Commit.
    EXPECT_EQ(Prefs::GetInt("turn"), 1);
    EXPECT_TRUE(batch.Commit());
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(Prefs::GetInt("turn"), 3);

    ASSERT_TRUE(Prefs::UseFile(Path("p.sqlite")));  // reopened from the file
    EXPECT_EQ(Prefs::GetInt("turn"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(Prefs::GetString("fa"), "بازیکن قرمز");
    EXPECT_EQ(Prefs::GetIntArray("boxList"), (std::vector<int>{3, 0, 12}));
}

TEST_F(PrefsBatchTest, InMemoryStoreTakesTheBatchToo) {
    Prefs::UseMemory();
    EXPECT_TRUE(Prefs::Batch().SetInt("a", 1).SetInt("b", 2).Commit());
    EXPECT_EQ(Prefs::GetInt("a") + Prefs::GetInt("b"), 3);
}

// Commits rounds of batches until killed: every key of round r holds r.
[[noreturn]] void BatchChild(const std::string& path, int pipeFd) {
    if (!Prefs::UseFile(path)) ::_exit(2);
    for (int round = 1;; ++round) {
        Prefs::Batch batch;
        for (int k = 0; k < 16; ++k) batch.SetInt("k" + std::to_string(k), round);
        batch.SetIntArray("arr", std::vector<int>(13, round));
        if (!batch.Commit()) ::_exit(3);
        const char tick = 1;
        // The tick follows the commit, so the parent counts finished rounds.
        if (::write(pipeFd, &tick, 1) != 1) ::_exit(4);
    }
}

TEST_F(PrefsBatchTest, KilledWriterLeavesAWholeBatchNeverPartOfOne) {
    // Leaves any file store before forking, so the child does not inherit an open one.
    Prefs::UseMemory();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::string path = Path("killed" + std::to_string(attempt) + ".sqlite");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, and it leaves through _exit or the kill, so the child never runs
            // the rest of the test or its TearDown.
            BatchChild(path, fds[1]);
        }
        ::close(fds[1]);
        // Waits for 2, 7 and 12 ticks in turn. With the write end closed here, a dead child ends
        // the loop instead of blocking it.
        int rounds = 0;
        char tick = 0;
        while (rounds < 2 + attempt * 5 && ::read(fds[0], &tick, 1) == 1) ++rounds;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early: " << WEXITSTATUS(status);

        ASSERT_TRUE(Prefs::UseFile(path));
        const int round = Prefs::GetInt("k0", -1);
        // The child may have committed more rounds before the kill reached it.
        EXPECT_GE(round, rounds);
        // A batch applied in part would leave keys from different rounds. The default -1 exposes a
        // missing key.
        for (int k = 1; k < 16; ++k) EXPECT_EQ(Prefs::GetInt("k" + std::to_string(k), -1), round);
        EXPECT_EQ(Prefs::GetIntArray("arr"), std::vector<int>(13, round));
        Prefs::UseMemory();
    }
}

}  // namespace
