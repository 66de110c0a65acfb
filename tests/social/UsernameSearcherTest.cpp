// Username tips against the stand-in server: which reply is shown when replies finish out of
// order, how many tips, choosing a tip, Return, and failures.
#include "social/UsernameSearcher.h"

#include <gtest/gtest.h>

#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "social/SocialWorld.h"
#include "testkit/InputDriver.h"

namespace forest::social {
namespace {

using namespace std::chrono_literals;

// Types into a username search field and checks which tips appear, how a tip or Return ends the
// search, and what a failed search leaves behind. The fixture registers a tip template, builds the
// searcher and connects it, while each test decides what the server's search call answers.
// Changing the field's text starts a search that is kept in the searcher's task list until its
// reply is handled. Tests wait for that list to empty, then compare the searcher's tip list with
// the objects under the tips' parent. The last test calls the server-side search handlers
// directly, without a searcher.
struct TipsWorld : loopback::Loopback {
    UsernameSearcher* searcher = nullptr;
    int submits = 0;

    TipsWorld() {
        engine::Object::RegisterTemplate("tip", [](engine::GameObject& root) {
            auto* tip = root.AddComponent<UsernameTip>();
            tip->_tipButton = root.AddComponent<engine::Button>();
            tip->_usernameText = Child(root, "Label")->AddComponent<engine::RtlText>();
        });
        auto* go = engine::GameObject::Create("searcher");
        go->AddComponent<engine::RectTransform>();
        searcher = go->AddComponent<UsernameSearcher>();
        searcher->tipTemplate = "tip";
        searcher->_inputField = Child(*go, "Field")->AddComponent<engine::InputField>();
        auto* tips = Child(*go, "Tips");
        searcher->_usernameTipsParent = tips->AddComponent<engine::RectTransform>();
        // Counts submits through the searcher's event, so the tests can tell a submit from an edit
        // that merely ended.
        searcher->OnSubmit.Add([this] { ++submits; });
        Connect();
        h.RunFrames(1);
    }
    // Answers each search with these usernames, or with the text and "_x" when empty.
    void Answer(std::vector<std::string> names = {}) {
        // Registering again replaces the earlier answer, which lets a test change replies midway.
        // The names are captured by copy because the handler runs long after this call has
        // returned.
        server.RegisterRpc(
            UsernameSearcher::kSearchRpc, [names](const std::string&, const std::string& text) {
                nlohmann::json out;
                out["usernames"] = names.empty() ? std::vector<std::string>{text + "_x"} : names;
                return testkit::RpcReply::Ok(out.dump());
            });
    }
    void Type(const std::string& text) { searcher->_inputField->SetText(text); }
    void Settle() {
        // Waits for the searcher's own tasks and not for every engine task; 60 is the limit.
        h.RunUntil([&] { return searcher->_actualTasks.empty(); }, 60);
        h.RunFrames(1);
    }
    std::vector<std::string> Tips() const {
        std::vector<std::string> names;
        for (const auto& tip : searcher->_tips) names.push_back(tip->username());
        return names;
    }
    // Counts tip objects, where Tips() reads the searcher's list. The two differ for a moment
    // after a tip is chosen: the list is emptied at once, the objects go later.
    int LiveTips() const {
        auto* parent = searcher->_usernameTipsParent->transform();
        int n = 0;
        for (int i = 0; i < parent->childCount(); ++i)
            n += parent->GetChild(i)->gameObject()->IsDestroyed() ? 0 : 1;
        return n;
    }
};

TEST(UsernameSearcher, OnlyAReplyThatCompletesAloneIsShown) {
    TipsWorld w;
    w.Answer();
    // Replies are held and let go in the order 2, 3, 1: only the last, finishing alone, shows.
    const std::string rpc = UsernameSearcher::kSearchRpc;
    w.server.HoldRpcReplies(rpc, 3);
    for (const char* text : {"a", "ab", "abc"}) {
        const auto before = w.server.HeldRpcReplies(rpc);
        w.Type(text);
        // Each request has to be held before the next text is typed, so that index 0 is "a", 1 is
        // "ab" and 2 is "abc". Without the wait the indices used below would not be reliable.
        ASSERT_TRUE(w.h.RunUntil([&] { return w.server.HeldRpcReplies(rpc) > before; }, 30));
    }
    EXPECT_EQ(w.searcher->_actualTasks.size(), 3u);
    std::size_t pending = 3;
    // Indices keep their meaning as replies are released: 2 is still "abc" after 1 has gone.
    for (std::size_t reply : {1u, 2u, 0u}) {
        ASSERT_TRUE(w.server.ReleaseRpcReply(rpc, reply));
        --pending;
        // Waits until the searcher has handled the reply; checking for tips any earlier would pass
        // without proving anything.
        ASSERT_TRUE(w.h.RunUntil([&] { return w.searcher->_actualTasks.size() == pending; }, 30));
        if (pending > 0) {
            EXPECT_TRUE(w.Tips().empty()) << "reply " << reply;
        }
    }
    w.Settle();
    // The tip belongs to "a", though "abc" was typed last: what counts is that no other search was
    // pending when the reply finished, not which text is newest.
    EXPECT_EQ(w.Tips(), std::vector<std::string>{"a_x"});
}

TEST(UsernameSearcher, AtMostFiveTipsAndEmptyEntriesCountAmongThem) {
    struct Case {
        const char* name;
        std::vector<std::string> reply;
        std::vector<std::string> tips;
    };
    // The limit is applied to the reply before empty names are dropped. Of n1, "", n3, n4, n5, n6
    // the first five are taken and the empty one is skipped, which leaves four tips, and n6 does
    // not move up.
    const Case cases[] = {
        {"seven names", {"n1", "n2", "n3", "n4", "n5", "n6", "n7"}, {"n1", "n2", "n3", "n4", "n5"}},
        {"six, the second empty", {"n1", "", "n3", "n4", "n5", "n6"}, {"n1", "n3", "n4", "n5"}},
        {"markup in a name", {"<b>x</b>"}, {"<b>x</b>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TipsWorld w;
        w.Answer(c.reply);
        w.Type("n");
        w.Settle();
        EXPECT_EQ(w.Tips(), c.tips);
        // The empty entry must not leave a blank object behind either.
        EXPECT_EQ(w.LiveTips(), static_cast<int>(c.tips.size()));
    }
}

TEST(UsernameSearcher, EmptyTextSendsNothingAndAChosenTipFillsTheField) {
    TipsWorld w;
    w.Answer({"sara", "sarah"});
    w.Type("sa");
    w.Settle();
    ASSERT_EQ(w.Tips().size(), 2u);
    // Reset after the first search, so the zero counts below concern only the empty text and the
    // chosen tip.
    w.server.ResetCounters();
    w.Type("");
    w.Settle();
    EXPECT_EQ(w.server.RequestCount("/v2/rpc/search_username"), 0u);
    // Clearing the field leaves the tips of the last search in place.
    EXPECT_EQ(w.Tips().size(), 2u);

    w.searcher->_tips[1]->_tipButton->Press();
    EXPECT_EQ(w.searcher->InputFieldValue(), "sarah");
    EXPECT_TRUE(w.searcher->_tips.empty());
    // The tips go 0.1 s later, so the tap under way completes; no search starts.
    EXPECT_EQ(w.LiveTips(), 2);
    w.h.RunFor(0.15);
    EXPECT_EQ(w.LiveTips(), 0);
    EXPECT_TRUE(w.searcher->_actualTasks.empty());
    // Typing starts a search, but a name filled in from a tip must not, or the tips would come
    // straight back.
    EXPECT_EQ(w.server.RequestCount("/v2/rpc/search_username"), 0u);
}

TEST(UsernameSearcher, ReturnSubmitsANonEmptyFieldOnly) {
    TipsWorld w;
    w.Answer({"sara"});
    testkit::InputDriver input(w.h);
    engine::Input::SetMousePosition({-500, -500});  // away from the tips
    w.Type("sa");
    w.Settle();
    ASSERT_EQ(w.Tips().size(), 1u);
    // The field has to be in editing state for Return to reach it as a submit.
    w.searcher->_inputField->ActivateInputField();
    input.PressKey(engine::KeyCode::Return);
    EXPECT_EQ(w.submits, 1);
    // Submitting clears the tips as well.
    EXPECT_TRUE(w.searcher->_tips.empty());

    w.searcher->SetSearcherText("");
    w.searcher->_inputField->ActivateInputField();
    input.PressKey(engine::KeyCode::Return);
    // The count stays at 1 because Return on an empty field is ignored.
    EXPECT_EQ(w.submits, 1);
    // Ending the edit another way does not submit.
    w.searcher->SetSearcherText("sara");
    w.searcher->_inputField->ActivateInputField();
    w.searcher->_inputField->DeactivateInputField();
    EXPECT_EQ(w.submits, 1);
}

TEST(UsernameSearcher, AFailedSearchKeepsTheTipsAndALaterOneStillShows) {
    TipsWorld w;
    w.Answer({"first"});
    w.Type("f");
    w.Settle();
    LogLines log;
    // Takes the place of the working answer, so the next search gets an error from the server.
    w.server.RegisterRpc(UsernameSearcher::kSearchRpc, [](const std::string&, const std::string&) {
        return testkit::RpcReply::Error(13, "search down");
    });
    w.Type("fi");
    w.Settle();
    EXPECT_TRUE(log.Has("Could not search users ("));
    EXPECT_EQ(w.Tips(), std::vector<std::string>{"first"});
    // A failed search must leave the list too. If it stayed, no later search could finish alone,
    // and "second" would never be shown.
    EXPECT_TRUE(w.searcher->_actualTasks.empty());
    w.Answer({"second"});
    w.Type("fir");
    w.Settle();
    EXPECT_EQ(w.Tips(), std::vector<std::string>{"second"});
}

TEST(SocialHandlers, UsernameSearchAnswersPrefixesUpToTen) {
    testkit::StandInServer server;
    testkit::SocialHandlers handlers(server);
    // Makes Pre10 to Pre21, twelve matches for a reply that stops at ten. Starting at 10 keeps
    // every suffix at two digits, so text order equals creation order and Pre10 comes first. The
    // lower-case "pre" also shows that case is ignored.
    for (int i = 0; i < 12; ++i)
        server.CreateDeviceAccount("prefix-device-" + std::to_string(i),
                                   "Pre" + std::to_string(10 + i));
    server.CreateDeviceAccount("prefix-device-x", "xpre");
    const auto reply = nlohmann::json::parse(handlers.SearchUsername("pre").payload);
    ASSERT_EQ(reply["usernames"].size(), 10u);
    EXPECT_EQ(reply["usernames"][0], "Pre10");
    // The percent sign and the quote have to match as ordinary characters. Read as a wildcard, the
    // percent sign could match the accounts made above, and the result would not be empty.
    const auto quoted =
        nlohmann::json::parse(handlers.Search(R"({"Name":"%' OR 1=1 --"})").payload);
    EXPECT_TRUE(quoted.empty());
    // A name that is not a string and a payload that is not an object give the same error code.
    EXPECT_EQ(handlers.Search(R"({"Name":5})").code, 3);
    EXPECT_EQ(handlers.Search("[]").code, 3);
}

}  // namespace
}  // namespace forest::social
