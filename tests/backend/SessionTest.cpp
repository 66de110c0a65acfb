#include <gtest/gtest.h>

#include "backend/Encoding.h"
#include "backend/Session.h"

namespace {

using backend::Session;
using backend::SessionError;

// From a captured authenticate reply: uid e55b..., usn player_a_r1491, vars, exp 1798681551.
const char* kToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
    "eyJ1aWQiOiJlNTViMjg3My0xZjI4LTQ0ZDMtOWFhYy1kYmE4MDNkZjk2YjYiLCJ1c24iOiJwbGF5ZXJfYV9yMTQ5MSIs"
    "InZycyI6eyJhcHBWIjoiMSIsInBsYXRmb3JtIjoiYW5kcm9pZCJ9LCJleHAiOjE3OTg2ODE1NTF9."
    "SHN_Q-vxUeGR-c4ywt90vU_h8Avk-HaQvYCr-UzlFnk";

Session::Clock::time_point At(std::int64_t unix) {
    return Session::Clock::time_point(std::chrono::seconds(unix));
}

TEST(Session, RestoreReadsTheClaimsWithoutANetworkCall) {
    auto s = Session::Restore(kToken);
    EXPECT_EQ(s.UserId(), "e55b2873-1f28-44d3-9aac-dba803df96b6");
    EXPECT_EQ(s.Username(), "player_a_r1491");
    EXPECT_EQ(s.Vars().at("platform"), "android");
    EXPECT_EQ(s.ExpireTime(), 1798681551);
    EXPECT_FALSE(s.HasRefreshToken());
    EXPECT_EQ(s.AuthToken(), kToken);
}

TEST(Session, ExpiresWhenExpIsNoLongerAhead) {
    auto s = Session::Restore(kToken);
    EXPECT_FALSE(s.IsExpired(At(1798681550)));
    EXPECT_TRUE(s.IsExpired(At(1798681551)));
    EXPECT_TRUE(s.IsExpired(At(1798681552)));
    EXPECT_TRUE(Session().IsExpired(At(0)));
}

TEST(Session, UndecodableTokensAreAnErrorTheCallerCanCatch) {
    const char* bad[] = {
        "",
        "not-a-jwt",
        "a.b",
        "a.b.c.d",
        "eyJhbGciOiJIUzI1NiJ9.!!!.sig",
        "eyJhbGciOiJIUzI1NiJ9.bm90IGpzb24.sig",                             // "not json"
        "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJ4In0.sig",                         // {"uid":"x"}: no exp
        "eyJhbGciOiJIUzI1NiJ9.eyJleHAiOiJzb29uIn0.sig",                     // exp is text
        "eyJhbGciOiJIUzI1NiJ9.eyJleHAiOjJFNTF9.sig",                        // exp 2E51: past int64
        "eyJhbGciOiJIUzI1NiJ9.eyJleHAiOi0xZTMwMH0.sig",                     // exp -1e300
        "eyJhbGciOiJIUzI1NiJ9.eyJleHAiOjE4NDQ2NzQ0MDczNzA5NTUxNjE1fQ.sig",  // exp 2^64-1
    };
    for (const char* token : bad) {
        SCOPED_TRACE(token);
        EXPECT_THROW(Session::Restore(token), SessionError);
    }
    EXPECT_THROW(Session::Restore(kToken, "garbage"), SessionError);
}

TEST(Encoding, Base64RoundTripsEveryByteAndRejectsBadText) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
        auto text = backend::Base64Encode(all.substr(0, n));
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(backend::Base64Decode(text), all.substr(0, n));
    }
    EXPECT_EQ(backend::Base64Encode("{\"tile\": 12, \"pawn\": 1}"),
              "eyJ0aWxlIjogMTIsICJwYXduIjogMX0=");
    for (const char* bad : {"abc", "ab$=", "a===", "eyJ0aWxlIjo-_w=="}) {
        EXPECT_FALSE(backend::Base64Decode(bad).has_value()) << bad;
    }
    EXPECT_EQ(backend::Base64UrlDecode("-_8"), std::string("\xfb\xff"));
}

TEST(Encoding, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(backend::PercentEncode("M/+HAw=="), "M%2F%2BHAw%3D%3D");
    EXPECT_EQ(backend::PercentEncode("Clan%"), "Clan%25");
    EXPECT_EQ(backend::PercentEncode("clan oak"), "clan%20oak");
    EXPECT_EQ(backend::PercentEncode("2...forest-lobby_~"), "2...forest-lobby_~");
    EXPECT_EQ(backend::PercentEncode("\xd8\xa7"), "%D8%A7");
}

TEST(Encoding, RedactionHidesCredentialsInTargets) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/ws?lang=en&status=true&token=abc.def.ghi&format=json",
         "/ws?lang=en&status=true&token=<redacted>&format=json"},
        {"/v2/rpc/getServerStatus?http_key=secret", "/v2/rpc/getServerStatus?http_key=<redacted>"},
        {"/v2/friend?cursor_token=keep", "/v2/friend?cursor_token=keep"},
        {"/v2/account", "/v2/account"},
    };
    for (const auto& c : cases) EXPECT_EQ(backend::RedactTarget(c.in), c.out);
}

}  // namespace
