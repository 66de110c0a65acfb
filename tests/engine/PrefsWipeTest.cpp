/*
 * Checks that Prefs::DeleteAllExcept removes the unlisted keys and leaves the listed values
 * intact, first on the memory store and then on a file. WriteStore fills the current store, the
 * wipe runs, and ExpectWiped reads the result back. Prefs is reached through static calls, so a
 * test must choose its store with UseMemory or UseFile before it writes. A second test forks a
 * child, kills it around the wipe and inspects the file from the parent.
 */
#include "engine/Prefs.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// These names must match what WriteStore sets and ExpectWiped reads back. They cover two ints, an
// int array and a string array.
const std::vector<std::string> kKept = {"OfflineM", "MyG", "Daily", "Daily2"};

class PrefsWipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing X characters in place, so it needs a writable string,
        // and tmpl holds the real directory name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "prefs-wipe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        // Leaves the file store before its directory is removed.
        Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string path_;
};

// Built by appending: GCC's restrict check trips over "k" + std::to_string(i).
std::string ExtraKey(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

void WriteStore() {
    Prefs::SetString("loginMode", "CafeLogin");
    Prefs::SetString("CafeId", "store-account");
    Prefs::SetInt("Tutorial", 4);
    Prefs::SetInt("OfflineM", 3);
    Prefs::SetInt("MyG", 800);
    Prefs::SetIntArray("Daily", {11, 12});
    Prefs::SetStringArray("Daily2", {"a", "b"});
}

void ExpectWiped() {
    EXPECT_FALSE(Prefs::HasKey("loginMode"));
    EXPECT_FALSE(Prefs::HasKey("CafeId"));
    EXPECT_FALSE(Prefs::HasKey("Tutorial"));
    EXPECT_EQ(Prefs::GetInt("OfflineM"), 3);
    // The default of 1000 differs from the stored 800, so a lost key cannot pass as a kept one.
    EXPECT_EQ(Prefs::GetInt("MyG", 1000), 800);
    EXPECT_EQ(Prefs::GetIntArray("Daily"), (std::vector<int>{11, 12}));
    EXPECT_EQ(Prefs::GetStringArray("Daily2"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PrefsWipeTest, KeepsOnlyTheListedKeysInMemoryAndOnFile) {
    Prefs::UseMemory();
    WriteStore();
    Prefs::DeleteAllExcept(kKept);
    ExpectWiped();

    ASSERT_TRUE(Prefs::UseFile(path_));
    WriteStore();
    // A listed key that is not stored is no error.
    std::vector<std::string> keep = kKept;
    keep.push_back("DailyCoin");
    Prefs::DeleteAllExcept(keep);
    ExpectWiped();
    EXPECT_FALSE(Prefs::HasKey("DailyCoin"));
    ASSERT_TRUE(Prefs::UseFile(path_));
    ExpectWiped();

    // Nothing listed: everything goes.
    Prefs::DeleteAllExcept({});
    EXPECT_FALSE(Prefs::HasKey("OfflineM"));
    ASSERT_TRUE(Prefs::UseFile(path_));
    EXPECT_FALSE(Prefs::HasKey("MyG"));
}

// Many keys make the wipe long enough that the kill usually lands inside it; any outcome the
// store may show is checked, so the test holds wherever the kill lands.
TEST_F(PrefsWipeTest, KilledWipeLeavesTheOldOrTheNewStore) {
    constexpr int kExtra = 4000;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::string path = (dir_ / ("wipe" + std::to_string(attempt) + ".sqlite")).string();
        // Moves the parent off the previous attempt's file before the fork, so the child does not
        // start with that store selected.
        Prefs::UseMemory();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            if (!Prefs::UseFile(path)) ::_exit(2);
            WriteStore();
            for (int i = 0; i < kExtra; ++i) Prefs::SetInt(ExtraKey(i), i);
            const char tick = 1;
            // The byte tells the parent that all 4000 extra keys are written. A kill before that
            // point could leave a partial set that has nothing to do with the wipe.
            if (::write(fds[1], &tick, 1) != 1) ::_exit(3);
            Prefs::DeleteAllExcept(kKept);
            // Keeps the child from running on into the parent's half of the test, and leaves
            // SIGKILL as its expected end.
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char tick = 0;
        // The parent has closed its own write end, so a child that exits early makes read return 0
        // instead of blocking.
        ASSERT_EQ(::read(fds[0], &tick, 1), 1);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early: " << WEXITSTATUS(status);

        ASSERT_TRUE(Prefs::UseFile(path));
        int extras = 0;
        for (int i = 0; i < kExtra; ++i) extras += Prefs::HasKey(ExtraKey(i)) ? 1 : 0;
        EXPECT_TRUE(extras == 0 || extras == kExtra) << extras << " of " << kExtra << " left";
        if (extras == 0) {
            ExpectWiped();
        } else {
            EXPECT_EQ(Prefs::GetString("CafeId"), "store-account");
            EXPECT_EQ(Prefs::GetInt("OfflineM"), 3);
        }
    }
}

}  // namespace
