// The body of a direct message: written in a fixed member order, read by member name.
#include "core/DirectMessageBody.h"

#include <gtest/gtest.h>

namespace forest {
namespace {

// Checks the message body in both directions: ToJson's text is inspected for its member order and
// read back through FromJson, then a table feeds FromJson incomplete or unusable contents. The
// quotes, line break and Persian letters here show that escaping survives the round trip.
TEST(DirectMessageBody, WritesAvatarNameMessageInOrder) {
    const DirectMessageBody body{"Girl2", "سارا \"S\"", "line one\nline two"};
    const std::string json = body.ToJson();
    EXPECT_EQ(json.find("{\"avatar\":"), 0u);
    // A missing "name" gives npos, the largest value, and fails here; a missing "message" would
    // pass and is caught by the last comparison.
    EXPECT_LT(json.find("\"name\":"), json.find("\"message\":"));
    const auto back = DirectMessageBody::FromJson(json);
    EXPECT_EQ(back.avatar, body.avatar);
    EXPECT_EQ(back.name, body.name);
    EXPECT_EQ(back.message, body.message);
}

TEST(DirectMessageBody, ReadsMissingNullOrOtherMembersAsEmpty) {
    struct Case {
        const char* name;
        const char* content;
        const char* avatar;
        const char* sender;
        const char* message;
    };
    const Case cases[] = {
        {"members in another order", R"({"message":"m","name":"n","avatar":"a"})", "a", "n", "m"},
        {"missing members", R"({"message":"m"})", "", "", "m"},
        {"null and a number", R"({"avatar":null,"name":5,"message":"m"})", "", "", "m"},
        {"not an object", R"(["a","n","m"])", "", "", ""},
        {"not JSON", "hello", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bad member empties only itself: the number 5 as name still leaves the message "m".
        const auto body = DirectMessageBody::FromJson(c.content);
        EXPECT_EQ(body.avatar, c.avatar);
        EXPECT_EQ(body.name, c.sender);
        EXPECT_EQ(body.message, c.message);
    }
}

}  // namespace
}  // namespace forest
