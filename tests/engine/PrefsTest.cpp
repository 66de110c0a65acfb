/*
 * Checks that preferences keep their exact values in memory and in an SQLite file, across
 * reopening, deletion, unusable paths and a killed writer. WriteSample and ExpectSample are a pair
 * used against each kind of store. Prefs is static, so calling UseFile or UseMemory replaces the
 * store for everything that follows, and reopening the same path shows what reached the file. The
 * permission test also covers the log files that SQLite keeps beside the database.
 */
#include "engine/Prefs.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

class PrefsTest : public ::testing::Test {
  protected:
    // Each test gets a new directory. mkdtemp writes the final name into the string, which is why
    // it is copied afterwards.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Gives the permission bits alone, or -1 if the file cannot be read by stat, which matches no
    // expected mode.
    static int Mode(const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }

    fs::path dir_;
    std::string path_;
};

// The explicit length keeps the part after the zero byte. Without it the string would end at
// "nul".
const std::string kBinary("nul\0inside", 10);
const std::vector<int> kBoxList = {3, 0, 12, 7, 1, 9, 4, 11, 2, 8, 6, 10, 5};

// Covers the edges of each kind: the int limits, empty values, non-ASCII text and an embedded zero
// byte. Any change here needs the same change in ExpectSample.
void WriteSample() {
    Prefs::SetInt("Tutorial", 4);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetFloat("volume", 0.75f);
    Prefs::SetFloat("negative", -1e-7f);
    Prefs::SetString("nakama.authToken", "eyJhbGciOi.payload.sig");
    Prefs::SetString("empty", "");
    Prefs::SetString("fa", "بازیکن قرمز");
    Prefs::SetString("binary", kBinary);
    Prefs::SetIntArray("boxList", kBoxList);
    Prefs::SetIntArray("noInts", {});
    Prefs::SetIntArray("signs", {INT_MIN, -1, 0, INT_MAX});
    Prefs::SetStringArray("historyDM", {"ali", "", "سارا", kBinary});
    Prefs::SetStringArray("noNames", {});
}

void ExpectSample() {
    EXPECT_EQ(Prefs::GetInt("Tutorial"), 4);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::GetFloat("negative"), -1e-7f);
    EXPECT_EQ(Prefs::GetString("nakama.authToken"), "eyJhbGciOi.payload.sig");
    // The default differs from the stored value, so an empty string mistaken for a missing key
    // would show up. The empty arrays below are checked in the same way.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("fa"), "بازیکن قرمز");
    EXPECT_EQ(Prefs::GetString("binary"), kBinary);
    EXPECT_EQ(Prefs::GetIntArray("boxList"), kBoxList);
    EXPECT_EQ(Prefs::GetIntArray("noInts", {1}), std::vector<int>{});
    EXPECT_EQ(Prefs::GetIntArray("signs"), (std::vector<int>{INT_MIN, -1, 0, INT_MAX}));
    EXPECT_EQ(Prefs::GetStringArray("historyDM"),
              (std::vector<std::string>{"ali", "", "سارا", kBinary}));
    EXPECT_EQ(Prefs::GetStringArray("noNames", {"x"}), std::vector<std::string>{});
}

TEST_F(PrefsTest, ValuesRoundTripInMemoryAndAcrossReopen) {
    Prefs::UseMemory();
    WriteSample();
    ExpectSample();
    EXPECT_EQ(Prefs::CurrentPath(), "");

    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_FALSE(Prefs::HasKey("Tutorial"));  // memory values do not leak into the file
    WriteSample();
    ExpectSample();
    Prefs::Save();
    Prefs::UseMemory();
    // Switching to memory starts an empty store. The sample written to memory earlier does not
    // come back.
    EXPECT_FALSE(Prefs::HasKey("Tutorial"));
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_EQ(Prefs::CurrentPath(), path_);
    ExpectSample();
}

TEST_F(PrefsTest, MissingKeysAndOtherKindsReadTheDefault) {
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_EQ(Prefs::GetInt("absent"), 0);
    EXPECT_EQ(Prefs::GetInt("absent", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("absent"), "");
    EXPECT_EQ(Prefs::GetString("boy", "boy"), "boy");
    EXPECT_EQ(Prefs::GetIntArray("absent"), std::vector<int>{});
    EXPECT_EQ(Prefs::GetStringArray("absent", {"d"}), std::vector<std::string>{"d"});
    EXPECT_FALSE(Prefs::HasKey("absent"));

    Prefs::SetInt("k", 7);
    // A value of another kind is not converted: the stored 7 reads as 1.5 when asked for as a
    // float, because that is the default given.
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetIntArray("k"), std::vector<int>{});
    // Writing another kind replaces the value, in the file too.
    Prefs::SetString("k", "seven");
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "seven");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    ASSERT_TRUE(Prefs::UseFile(path_));
    WriteSample();
    Prefs::DeleteKey("Tutorial");
    // Deleting a key that does not exist must do no harm.
    Prefs::DeleteKey("never-set");
    // Reopened without a call to Save, so the deletion must already have reached the file.
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_FALSE(Prefs::HasKey("Tutorial"));
    EXPECT_TRUE(Prefs::HasKey("boxList"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("boxList"));
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_FALSE(Prefs::HasKey("boxList"));
    EXPECT_FALSE(Prefs::HasKey("nakama.authToken"));
    Prefs::SetInt("after", 1);  // the store still works after a wipe
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_EQ(Prefs::GetInt("after"), 1);

    Prefs::UseMemory();
    WriteSample();
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("fa"));
}

TEST_F(PrefsTest, FilesArePrivateWhateverTheUmask) {
    // With a zero umask nothing is masked out, so the private modes have to come from Prefs
    // itself.
    const mode_t old = ::umask(0);
    const std::string nested = (dir_ / "new" / "folder" / "prefs.sqlite").string();
    // The result is asserted after the umask is restored, since a failing ASSERT_TRUE returns at
    // once and would leave the process with a zero umask.
    const bool opened = Prefs::UseFile(nested);
    Prefs::SetString("nakama.authToken", "secret");
    ::umask(old);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Mode(nested), 0600);
    EXPECT_EQ(Mode(nested + "-wal"), 0600);
    EXPECT_EQ(Mode(nested + "-shm"), 0600);
    EXPECT_EQ(Mode((dir_ / "new" / "folder").string()), 0700);

    // A file and log left readable by someone else are made private on open.
    Prefs::UseMemory();
    ASSERT_EQ(::chmod(nested.c_str(), 0644), 0);
    // SQLite normally removes the log when the last connection closes, so it may not exist here.
    if (fs::exists(nested + "-wal")) {
        ASSERT_EQ(::chmod((nested + "-wal").c_str(), 0666), 0);
    }
    ASSERT_TRUE(Prefs::UseFile(nested));
    EXPECT_EQ(Mode(nested), 0600);
    if (fs::exists(nested + "-wal")) {
        EXPECT_EQ(Mode(nested + "-wal"), 0600);
    }
    EXPECT_EQ(Prefs::GetString("nakama.authToken"), "secret");
}

TEST_F(PrefsTest, UnusableFileFallsBackToMemoryAndIsLeftAlone) {
    const std::string garbage = (dir_ / "garbage.sqlite").string();
    const std::string content(4096, 'x');
    std::ofstream(garbage, std::ios::binary) << content;
    // A file that is no database, a directory, and a path that cannot be created.
    const std::string cases[] = {garbage, dir_.string(), "/proc/forest-cannot-create/prefs"};
    for (const auto& p : cases) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(Prefs::UseFile(p));
        EXPECT_EQ(Prefs::CurrentPath(), "");
        // A refused file still leaves a working store, held in memory.
        Prefs::SetInt("k", 3);
        EXPECT_EQ(Prefs::GetInt("k"), 3);
    }
    std::ifstream in(garbage, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    // The rejected file must keep its bytes, as it may belong to something else.
    EXPECT_EQ(after, content);
}

// Writes rounds of values until killed; every key of round r gets values derived from r.
[[noreturn]] void WriterChild(const std::string& path, int pipeFd) {
    ::umask(0);
    if (!Prefs::UseFile(path)) ::_exit(2);
    for (int round = 0;; ++round) {
        for (int k = 0; k < 8; ++k) {
            const std::string n = std::to_string(k);
            Prefs::SetInt("i" + n, round);
            // Length and letter both follow from the round: round 27 gives 227 times 'b'. A string
            // mixing two rounds would match neither.
            Prefs::SetString("s" + n, std::string(200 + round % 50, char('a' + round % 26)));
            Prefs::SetIntArray("a" + n, std::vector<int>(13, round));
        }
        // Sent after all 24 writes of the round. Rounds count from 0, so n ticks mean that rounds
        // 0 to n - 1 are complete.
        const char tick = 1;
        if (::write(pipeFd, &tick, 1) != 1) ::_exit(3);
    }
}

TEST_F(PrefsTest, KilledWriterLeavesEachKeyWithItsOldOrNewValue) {
    // Leaves any file store before the fork, so the child opens its own.
    Prefs::UseMemory();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::string path = (dir_ / ("killed" + std::to_string(attempt) + ".sqlite")).string();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriterChild(path, fds[1]);
        }
        ::close(fds[1]);
        // Let the child finish a few rounds (more each attempt), then kill it mid-write.
        int rounds = 0;
        // The targets are 3, 10 and 17 ticks. The loop also ends if the child dies early, because
        // the parent has closed its own write end.
        char tick = 0;
        while (rounds < 3 + attempt * 7 && ::read(fds[0], &tick, 1) == 1) ++rounds;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        // A child that stopped by itself shows its code: 2 if the file did not open, 3 if the pipe
        // write failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early: " << WEXITSTATUS(status);

        ASSERT_TRUE(Prefs::UseFile(path));
        EXPECT_EQ(Mode(path), 0600);
        // Keys are written in order, so the int keys step down by at most one round, once.
        const int first = Prefs::GetInt("i0", -1);
        // Three ticks mean round 2 is complete, so i0 holds at least 2.
        EXPECT_GE(first, rounds - 1);
        int previous = first;
        for (int k = 0; k < 8; ++k) {
            const std::string n = std::to_string(k);
            const int round = Prefs::GetInt("i" + n, -1);
            // If the kill comes in round 12 after i3, the keys read 12, 12, 12, 12, 11, 11, 11,
            // 11. Having dropped to 11 they may not return to 12, since previous is then 11 as
            // well.
            EXPECT_TRUE(round == previous || round == first - 1) << "i" << n << "=" << round;
            previous = round;
            const std::string s = Prefs::GetString("s" + n);
            const std::vector<int> a = Prefs::GetIntArray("a" + n);
            // Each value is whole: one of the two rounds around the kill, never a mix.
            bool stringWhole = false;
            bool arrayWhole = false;
            // Each key is a write of its own, so s3 may still hold round 11 when i3 holds 12. No
            // key can be ahead of i0, which is written first in each round.
            for (int r : {first - 1, first}) {
                stringWhole |= s == std::string(200 + r % 50, char('a' + r % 26));
                arrayWhole |= a == std::vector<int>(13, r);
            }
            EXPECT_TRUE(stringWhole) << "s" << n << " has " << s.size() << " bytes";
            EXPECT_TRUE(arrayWhole) << "a" << n;
        }
        Prefs::UseMemory();
    }
}

}  // namespace
