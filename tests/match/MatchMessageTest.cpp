/*
 * Checks the JSON form of the match records in both directions, using tables of named cases and a
 * few direct tests. WriteCases pairs a filled record with its exact text; one test compares the
 * written output, and another parses that text and writes it again. ReadCases and LongReadCases
 * hold bodies as they could arrive, each with a check that either inspects the parsed record or
 * demands a MatchParseError. The Write, Reads and Fails templates hide the record type behind
 * std::function, which lets one table mix many types. The last two tests cover the error text and
 * the accessors that take a seat index.
 */
#include "match/MatchMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/MatchMessageArray.h"
#include "match/MatchMessageBackToGame.h"
#include "match/MatchMessageBackToGamePing.h"
#include "match/MatchMessageBotInfo.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageGuess.h"
#include "match/MatchMessageMove.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageRank.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageStartMatch.h"
#include "match/MatchMessageText.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessageWining.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MessagePartyMatch.h"
#include "match/MessagePartySkins.h"
#include "match/MessagePartyUsers.h"
#include "match/MessageUse.h"

namespace forest {
namespace {

using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

// Hides the record type, so that records of different classes fit in one vector. Both functions
// can be called repeatedly and depend on nothing outside themselves.
struct Written {
    std::function<std::string()> write;
    // Parses a body as the same record type and writes it again.
    std::function<std::string(std::string_view)> rewrite;
};

// The expected text serves twice: as the result of write and as the input of rewrite. It must
// therefore be exact in member order, spacing and escapes.
struct WriteCase {
    const char* name;
    Written record;
    std::string expected;
};

// Takes a finished record and deduces its type. This suits records whose constructor can set
// everything the case needs.
template <class T>
Written Write(T record) {
    // The record is captured by value, because the functions run long after this call has
    // returned. The second function captures nothing and builds its record from the text it is
    // given.
    return {[record] { return T::ToJson(record); },
            [](std::string_view json) { return T::ToJson(T::Parse(json)); }};
}

// For records that are easier to fill member by member. The type must be named at the call, as in
// Write<MatchMessageTurn>(...), because it cannot be deduced from a lambda; the lambda's auto&
// then becomes that type.
template <class T>
Written Write(std::function<void(T&)> fill) {
    // Members the callback leaves alone keep their defaults, and the expected texts show those:
    // zero numbers are written out, absent optionals are not.
    T record;
    fill(record);
    // Passing a record selects the overload above, which copies it into the returned functions.
    return Write(record);
}

// Every record type, with present and absent optional members, the named escapes and Persian text.
std::vector<WriteCase> WriteCases() {
    // Three states of an optional list are kept apart in the move cases: a filled route is written
    // as numbers, an empty one as [], and std::nullopt leaves the member out altogether. Numbers
    // and bools have no absent state, so they appear even when zero or false. Each expected text
    // also fixes the member order.
    return {
        {"empty", Write(MatchMessageEmpty{}), "{}"},
        {"start match", Write(MatchMessageStartMatch(true, "ali", false)),
         R"({"Ready":true,"OwnerId":"ali","Host":false})"},
        {"start match without owner", Write(MatchMessageStartMatch(true, std::nullopt, false)),
         R"({"Ready":true,"Host":false})"},
        {"move", Write(MatchMessageMove(12, 3, Ints{10, 11, 12}, -1, 3)),
         R"({"Position":12,"Dice":3,"IdPos":[10,11,12],"TreeSee":-1,"Steps":3})"},
        {"doubles jump has no route", Write(MatchMessageMove(30, 0, std::nullopt, -1, 7)),
         R"({"Position":30,"Dice":0,"TreeSee":-1,"Steps":7})"},
        {"doubles-lit key tile has an empty route", Write(MatchMessageMove(46, 0, Ints{}, -1, 0)),
         R"({"Position":46,"Dice":0,"IdPos":[],"TreeSee":-1,"Steps":0})"},
        {"extreme ints", Write(MatchMessageMove(-2147483647 - 1, 2147483647, Ints{0}, -1, 0)),
         R"({"Position":-2147483648,"Dice":2147483647,"IdPos":[0],"TreeSee":-1,"Steps":0})"},
        {"guess", Write(MatchMessageGuess(7)), R"({"Guess":7})"},
        {"emoji without sender", Write(MatchMessageEmoji(2, 5, 1)),
         R"({"Pack":2,"index":5,"Counter":1})"},
        {"emoji with sender", Write<MatchMessageEmoji>([](auto& r) {
             // The constructor takes the three numbers, and the sender is added afterwards.
             // Without the second step the Sender member would be missing from the text, as in the
             // case above.
             r = MatchMessageEmoji(0, 1, 0);
             r.Sender = "sara";
         }),
         R"({"Pack":0,"index":1,"Counter":0,"Sender":"sara"})"},
        {"text: Persian goes out as UTF-8", Write(MatchMessageText("سلام دوست")),
         "{\"Text\":\"سلام دوست\"}"},
        {"text: named escapes", Write(MatchMessageText("a\"b\\c\nd\re\tf\bg\fh")),
         R"({"Text":"a\"b\\c\nd\re\tf\bg\fh"})"},
        {"text: other controls as upper-case \\u, slash and DEL unchanged",
         Write(MatchMessageText(std::string("\x01\x1f/\x7f", 4) + std::string(1, '\0'))),
         "{\"Text\":\"\\u0001\\u001F/\x7f\\u0000\"}"},
        {"text: each malformed UTF-8 byte goes out as U+FFFD",
         Write(MatchMessageText("a\xC3(\xED\xA0\x80\xF0\x9F\x98\xC0\x80\xFF\xE2\x82")),
         "{\"Text\":\"a\uFFFD("
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\"}"},
        {"text: well-formed sequences of every length pass unchanged",
         Write(MatchMessageText("\xC2\x80\xE0\xA0\x80\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80")),
         "{\"Text\":\"\xC2\x80\xE0\xA0\x80\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80\"}"},
        {"text: empty is not absent", Write(MatchMessageText("")), R"({"Text":""})"},
        {"start game", Write<MatchMessageStartGame>([](auto& r) {
             // A skin is JSON kept inside a text, not a nested object. On the wire its quotes are
             // therefore escaped once more: {"name" turns into {\"name\" within the outer string.
             r.Skin1 = R"({"name":"ali","skin":{"Dice":"d1"}})";
             r.Table = "city1";
             r.Coin = 500;
             r.Image = Ints{3, 1, 2};
             // Set but empty, so it is written as "Box":[]. Items is left unset in this case and
             // does not appear in the expected text.
             r.Box = Ints{};
             r.Pos = Texts{"ali", "بات"};
             r.Turn = "ali";
             r.CurrentImageNumber = 1;
             r.Dice1 = 4;
             r.Dice2 = 6;
             r.allTurnNumber = 9;
         }),
         R"({"Skin1":"{\"name\":\"ali\",\"skin\":{\"Dice\":\"d1\"}}","Table":"city1","Coin":500,)"
         R"("Image":[3,1,2],"Box":[],"Pos":["ali","بات"],"Turn":"ali","CurrentImageNumber":1,)"
         R"("Dice1":4,"Dice2":6,"allTurnNumber":9})"},
        {"move back", Write<MatchMessageMoveBack>([](auto& r) {
             // Only some members are set. Dice, TurnTime, the two dice and Steps still appear as
             // 0, so a reader of the text cannot tell an unset number from a real zero.
             r.Position = 5;
             r.Turn = "a";
             r.Kick = true;
             r.KickName = "b";
             r.IdPos = Ints{4, 5};
         }),
         R"({"Position":5,"Dice":0,"TurnTime":0,"Turn":"a","Kick":true,"KickName":"b","Dice1":0,)"
         R"("Dice2":0,"IdPos":[4,5],"Steps":0,"allTurnNumber":0})"},
        {"turn", Write<MatchMessageTurn>([](auto& r) {
             // Turn and Sender differ, so swapping the two members would change the text and fail
             // the case.
             r.Turn = "a";
             r.Sender = "b";
             r.TurnPass = 2;
         }),
         R"({"Turn":"a","Dice1":0,"Dice2":0,"Sender":"b","TurnPass":2,"allTurnNumber":0})"},
        {"key handler", Write<MatchMessagekeyHandler>([](auto& r) { r.Guess = true; }),
         R"({"CurrentImageNumber":0,"Guess":true,"ImageNumber":0,"TrueAnswer":0})"},
        {"wining without third place", Write<MatchMessageWining>([](auto& r) {
             // The third winner stays unset and is left out, while Reward2 is a plain number and
             // is written as 0.
             r.WinerId1 = "a";
             r.WinerId2 = "b";
             r.LoserId1 = "c";
             r.Reward = 100;
         }),
         R"({"WinerId1":"a","WinerId2":"b","LoserId1":"c","Reward":100,"Reward2":0})"},
        {"array", Write<MatchMessageArray>([](auto& r) {
             // Bytes are written as a list of numbers, not as encoded text; 0 and 255 are the two
             // ends of the range.
             r.Array = std::vector<std::uint8_t>{0, 255};
             // 1.5 has an exact binary form, so the expected text does not depend on how a float
             // is rounded for printing.
             r.Time = 1.5f;
         }),
         R"({"Array":[0,255],"Time":1.5})"},
        {"back to game: groups in number order", Write<MatchMessageBackToGame>([](auto& r) {
             // The text follows the record's own order, not the order of these assignments: all
             // six TurnPass members come first, then the TrueAnswer group, and so on. Users 3 to 6
             // are unset and left out.
             r.User1 = "a";
             r.User2 = "b";
             r.TurnPass1 = 3;
             r.ExitPlayer2 = 1;
             r.Pos = Texts{"a", "b"};
             // An empty list, which must show up as [] in the middle of members that are plain
             // zeros.
             r.MemoriesMe = Ints{};
         }),
         R"({"User1":"a","User2":"b","TurnPass1":3,"TurnPass2":0,"TurnPass3":0,"TurnPass4":0,)"
         R"("TurnPass5":0,"TurnPass6":0,"TrueAnswer1":0,"TrueAnswer2":0,"TrueAnswer3":0,)"
         R"("TrueAnswer4":0,"TrueAnswer5":0,"TrueAnswer6":0,"PlayerPosition1":0,)"
         R"("PlayerPosition2":0,"PlayerPosition3":0,"PlayerPosition4":0,"PlayerPosition5":0,)"
         R"("PlayerPosition6":0,"ExitPlayer1":0,"ExitPlayer2":1,"ExitPlayer3":0,"ExitPlayer4":0,)"
         R"("ExitPlayer5":0,"ExitPlayer6":0,"Coin":0,"Pos":["a","b"],"TurnTime":0,)"
         R"("CurrentImageNumber":0,"Dice1":0,"Dice2":0,"MemoriesMe":[],"allTurnNumber":0})"},
        {"turn bot", Write<MatchMessageTurnBot>([](auto& r) {
             // The bot's name and the handle are separate members with different values, so a
             // mix-up between them would show.
             r.Turn = "bot";
             r.Memories = Ints{1, 2};
             r.BotUserHandle = "a";
             r.TurnPass = 1;
         }),
         R"({"Turn":"bot","Dice1":0,"Dice2":0,"Memories":[1,2],"BotUserHandle":"a",)"
         R"("TurnPass":1,"allTurnNumber":0})"},
        {"rank", Write<MatchMessageRank>([](auto& r) {
             // One user and one counter are enough here: DoubleDice1 has to land in the fourth
             // group of counters, after the kicks, the true answers and the false answers.
             r.User1 = "a";
             r.DoubleDice1 = 2;
         }),
         R"({"User1":"a","PlayerKick1":0,"PlayerKick2":0,"PlayerKick3":0,"PlayerKick4":0,)"
         R"("PlayerKick5":0,"PlayerKick6":0,"TrueAnswer1":0,"TrueAnswer2":0,"TrueAnswer3":0,)"
         R"("TrueAnswer4":0,"TrueAnswer5":0,"TrueAnswer6":0,"FalseAnswer1":0,"FalseAnswer2":0,)"
         R"("FalseAnswer3":0,"FalseAnswer4":0,"FalseAnswer5":0,"FalseAnswer6":0,"DoubleDice1":2,)"
         R"("DoubleDice2":0,"DoubleDice3":0,"DoubleDice4":0,"DoubleDice5":0,"DoubleDice6":0,)"
         R"("ExitPlayer1":0,"ExitPlayer2":0,"ExitPlayer3":0,"ExitPlayer4":0,"ExitPlayer5":0,)"
         R"("ExitPlayer6":0})"},
        {"back to game ping", Write<MatchMessageBackToGamePing>([](auto& r) {
             // Sets the last user without the first five. User6 must keep its own name in the text
             // instead of moving up to the first free number.
             r.User6 = "f";
             r.MemoriesBot = Ints{4};
             r.Turn = "f";
         }),
         R"({"User6":"f","TurnPass1":0,"TurnPass2":0,"TurnPass3":0,"TurnPass4":0,"TurnPass5":0,)"
         R"("TurnPass6":0,"TrueAnswer1":0,"TrueAnswer2":0,"TrueAnswer3":0,"TrueAnswer4":0,)"
         R"("TrueAnswer5":0,"TrueAnswer6":0,"PlayerPosition1":0,"PlayerPosition2":0,)"
         R"("PlayerPosition3":0,"PlayerPosition4":0,"PlayerPosition5":0,"PlayerPosition6":0,)"
         R"("ExitPlayer1":0,"ExitPlayer2":0,"ExitPlayer3":0,"ExitPlayer4":0,"ExitPlayer5":0,)"
         R"("ExitPlayer6":0,"Turn":"f","TurnTime":0,"CurrentImageNumber":0,"Dice1":0,"Dice2":0,)"
         R"("MemoriesBot":[4],"allTurnNumber":0})"},
        {"bot info", Write<MatchMessageBotInfo>([](auto& r) {
             // Leaves a gap at bot2. The member is left out, not written as null, and bot3 keeps
             // its number.
             r.bot1 = "x";
             r.bot3 = "z";
         }),
         R"({"bot1":"x","bot3":"z"})"},
        {"party users", Write(MessagePartyUsers(Texts{"u1", "u2"})), R"({"users":["u1","u2"]})"},
        {"party users: a list of texts escapes each", Write(MessagePartyUsers(Texts{"a\"b"})),
         R"({"users":["a\"b"]})"},
        {"party match", Write(MessagePartyMatch("m.1")), R"({"matchId":"m.1"})"},
        {"party skins", Write(MessagePartySkins("u", "s", std::nullopt, "p")),
         R"({"userId":"u","skin":"s","pet":"p"})"},
        {"use", Write(MessageUse("", true)), R"({"itemName":"","vip":true})"},
    };
}

// Compares whole strings, so a changed order, an extra space or a different escape fails even
// where the JSON would mean the same.
TEST(MatchMessageWrite, RecordsWriteExactJson) {
    for (const WriteCase& c : WriteCases()) {
        // A non-fatal check, so one wrong record does not hide the cases after it; the case name
        // in the message tells them apart.
        EXPECT_EQ(c.record.write(), c.expected) << c.name;
    }
}

// Whatever ToJson writes, Parse reads back to the same record.
TEST(MatchMessageWrite, EveryWrittenRecordParsesBackUnchanged) {
    // Starts from the expected text and not from the output of write, so this test does not depend
    // on the one above.
    for (const WriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.name);
        // A member that Parse lost would come back as zero or absent, so the rewritten text would
        // differ wherever the case gives it another value. For the malformed UTF-8 case the text
        // already holds U+FFFD, so it is the replacement that survives the trip, not the original
        // bytes.
        EXPECT_EQ(c.record.rewrite(c.expected), c.expected);
    }
}

// The record type is hidden inside check, which lets accepted and rejected bodies of many types
// share one table.
struct ReadCase {
    const char* name;
    std::string json;
    // Parses `json` and checks the outcome; reports failures through gtest.
    std::function<void(const std::string&)> check;
};

// Builds a check for a body that must be accepted. T has to be named at the call, since a lambda
// does not reveal it.
template <class T>
std::function<void(const std::string&)> Reads(std::function<void(const T&)> expect) {
    return [expect](const std::string& json) {
        // Turns a parse error into a reported failure of this one case. Left uncaught, it would
        // end the test and skip the remaining cases.
        try {
            expect(T::Parse(json));
        } catch (const MatchParseError& e) {
            ADD_FAILURE() << "unexpected parse error: " << e.what();
        }
    };
}

// Builds a check for a body that must be rejected. Returning normally fails it, and so does
// throwing some type not derived from MatchParseError.
template <class T>
std::function<void(const std::string&)> Fails() {
    return [](const std::string& json) { EXPECT_THROW(T::Parse(json), MatchParseError); };
}

std::vector<ReadCase> ReadCases() {
    using Turn = MatchMessageTurn;
    using Start = MatchMessageStartGame;
    // The cases fix a strict reader. Names must match exactly, members may not repeat at the top
    // level even when the values agree, and an unknown member is skipped but must still be valid
    // JSON. Null means absent for texts and lists, but is an error for numbers, bools and list
    // elements. Numbers are not converted: an int rejects 3.0, 1e2 and "3" alike.
    return {
        // Shape and names.
        {"whitespace outside strings is ignored", " {\n\t\"Turn\" : \"a\" ,\r\"TurnPass\":\n2 } ",
         Reads<Turn>([](const Turn& r) {
             // The body uses the four whitespace characters JSON allows: space, line feed, tab and
             // carriage return. One stands between a colon and its number.
             EXPECT_EQ(r.Turn, "a");
             EXPECT_EQ(r.TurnPass, 2);
         })},
        {"missing members keep zero values", "{}", Reads<Turn>([](const Turn& r) {
             // An optional text without a value differs from an empty one, so these checks use
             // has_value and not a comparison with "".
             EXPECT_FALSE(r.Turn.has_value());
             EXPECT_FALSE(r.Sender.has_value());
             EXPECT_EQ(r.TurnPass, 0);
             EXPECT_EQ(r.allTurnNumber, 0);
         })},
        {"unknown members are ignored, nested ones too",
         R"({"Extra":{"a":[1,{"b":null}],"Turn":"x"},"More":[[1],[2,[3]]],"Turn":"a","Z":1.5})",
         Reads<Turn>([](const Turn& r) { EXPECT_EQ(r.Turn, "a"); })},
        {"a name differing only in case is ignored", R"({"turn":"a","sender":"b","TurnPass":1})",
         Reads<Turn>([](const Turn& r) {
             // The lower-case names count as unknown members, so they are skipped without an
             // error. TurnPass has the right spelling in the same body and is still read.
             EXPECT_FALSE(r.Turn.has_value());
             EXPECT_FALSE(r.Sender.has_value());
             EXPECT_EQ(r.TurnPass, 1);
         })},
        {"a repeated member fails the body", R"({"Pos":["a"],"Pos":["b","c"],"Coin":1})",
         Fails<Start>()},
        {"a repeated member fails the body even when both readings agree",
         R"({"Coin":1,"Table":"t","Coin":1})", Fails<Start>()},
        {"a repeated member of another type fails the body", R"({"Steps":"","Steps":1})",
         Fails<MatchMessageMove>()},
        {"a repeated member spelt with an escape fails the body", R"({"Coin":1,"Coin":2})",
         Fails<Start>()},
        {"a repeated unknown member fails the body", R"({"x":1,"Coin":1,"x":[2]})", Fails<Start>()},
        {"names repeated inside an unknown member are its own affair",
         R"({"x":{"a":1,"a":2},"y":{"a":3},"Coin":4})",
         Reads<Start>([](const Start& r) { EXPECT_EQ(r.Coin, 4); })},
        {"empty text", "", Fails<Turn>()},
        {"bare word", "hello", Fails<Turn>()},
        {"bare user name as sent with op 87", "ali", Fails<MatchMessageEmpty>()},
        {"top-level array", "[]", Fails<MatchMessageEmpty>()},
        {"top-level string", R"("{}")", Fails<MatchMessageEmpty>()},
        {"top-level null", "null", Fails<MatchMessageEmpty>()},
        {"truncated object", R"({"Turn":"a")", Fails<Turn>()},
        {"trailing text", R"({"Turn":"a"} x)", Fails<Turn>()},
        {"two objects", "{}{}", Fails<MatchMessageEmpty>()},
        {"comments are not JSON", "{/*x*/}", Fails<MatchMessageEmpty>()},
        {"a NUL byte after the object", std::string("{}\0", 3), Fails<MatchMessageEmpty>()},
        {"an unknown member beyond a double's range", R"({"Extra":1e400})",
         Fails<MatchMessageEmpty>()},
        {"an unknown member too small for a double is zero", R"({"Extra":1e-400,"Turn":"a"})",
         Reads<Turn>([](const Turn& r) { EXPECT_EQ(r.Turn, "a"); })},
        {"empty record accepts any object", R"({"a":1})",
         Reads<MatchMessageEmpty>([](const MatchMessageEmpty&) {})},

        // Ints.
        {"negative int", R"({"TurnPass":-1})",
         Reads<Turn>([](const Turn& r) { EXPECT_EQ(r.TurnPass, -1); })},
        {"int bounds", R"({"Dice1":2147483647,"Dice2":-2147483648})",
         Reads<Turn>([](const Turn& r) {
             // These are the last values that fit; the cases below go one step past each end.
             // 4294967297 is 2^32 + 1, which would come out as 1 if its upper bits were dropped.
             EXPECT_EQ(r.Dice1, 2147483647);
             // Written as a subtraction because 2147483648 does not fit an int, so the literal
             // would take a wider type before the minus is applied.
             EXPECT_EQ(r.Dice2, -2147483647 - 1);
         })},
        {"int beyond 32 bits", R"({"Dice1":2147483648})", Fails<Turn>()},
        {"int below 32 bits", R"({"Dice1":-2147483649})", Fails<Turn>()},
        {"int of 2^32 + 1 does not wrap to 1", R"({"Dice1":4294967297})", Fails<Turn>()},
        {"int beyond 64 bits", R"({"Dice1":99999999999999999999999})", Fails<Turn>()},
        {"int with a fraction", R"({"Dice1":3.5})", Fails<Turn>()},
        {"int written as 3.0", R"({"Dice1":3.0})", Fails<Turn>()},
        {"int with an exponent", R"({"Dice1":1e2})", Fails<Turn>()},
        {"int as a string", R"({"Dice1":"3"})", Fails<Turn>()},
        {"int as a bool", R"({"Dice1":true})", Fails<Turn>()},
        {"null int", R"({"Dice1":null})", Fails<Turn>()},
        {"int as an object", R"({"Dice1":{}})", Fails<Turn>()},
        {"int as an array", R"({"Dice1":[1]})", Fails<Turn>()},

        // Bools and floats.
        {"bool", R"({"Guess":true})",
         Reads<MatchMessagekeyHandler>([](const auto& r) { EXPECT_TRUE(r.Guess); })},
        {"bool as a number", R"({"Guess":1})", Fails<MatchMessagekeyHandler>()},
        {"null bool", R"({"Guess":null})", Fails<MatchMessagekeyHandler>()},
        {"float from integer and fraction", R"({"Time":-2})",
         Reads<MatchMessageArray>([](const auto& r) { EXPECT_EQ(r.Time, -2.0f); })},
        {"float with exponent", R"({"Time":2.5e-1})",
         Reads<MatchMessageArray>([](const auto& r) { EXPECT_EQ(r.Time, 0.25f); })},
        {"float beyond 32 bits", R"({"Time":1e39})", Fails<MatchMessageArray>()},
        {"null float", R"({"Time":null})", Fails<MatchMessageArray>()},

        // Texts.
        {"null text reads as absent", R"({"Turn":null,"Sender":"b"})",
         Reads<Turn>([](const Turn& r) {
             // Null clears the text without failing the body, and reading goes on to the next
             // member.
             EXPECT_FALSE(r.Turn.has_value());
             EXPECT_EQ(r.Sender, "b");
         })},
        {"empty text stays present", R"({"Turn":""})",
         Reads<Turn>([](const Turn& r) { EXPECT_EQ(r.Turn, ""); })},
        {"escapes are decoded", R"({"Text":"q\"b\\s\/n\nr\rt\tb\bf\fu\u0041\u06a9"})",
         Reads<MatchMessageText>(
             [](const auto& r) { EXPECT_EQ(r.Text, "q\"b\\s/n\nr\rt\tb\bf\fuAک"); })},
        {"Persian text", "{\"Text\":\"بازی جنگل\"}",
         Reads<MatchMessageText>([](const auto& r) { EXPECT_EQ(r.Text, "بازی جنگل"); })},
        {"surrogate pair escape gives one code point", R"({"Text":"\ud83d\ude00"})",
         Reads<MatchMessageText>([](const auto& r) { EXPECT_EQ(r.Text, "\xF0\x9F\x98\x80"); })},
        {"lone high surrogate escape", R"({"Text":"a\ud83d"})", Fails<MatchMessageText>()},
        {"lone low surrogate escape", R"({"Text":"\ude00b"})", Fails<MatchMessageText>()},
        {"invalid UTF-8", "{\"Text\":\"\xC3\x28\"}", Fails<MatchMessageText>()},
        {"raw control character in a string", "{\"Text\":\"a\nb\"}", Fails<MatchMessageText>()},
        {"unknown escape", R"({"Text":"\x"})", Fails<MatchMessageText>()},
        {"text as a number", R"({"Turn":5})", Fails<Turn>()},
        {"text as an object", R"({"Skin1":{"name":"a"}})", Fails<Start>()},

        // Lists.
        {"lists of ints and texts", R"({"Image":[3,-1],"Box":[],"Pos":["a","b"]})",
         Reads<Start>([](const Start& r) {
             // The extra parentheses keep the comma inside the braces from being taken by the
             // preprocessor as a separator between macro arguments.
             EXPECT_EQ(r.Image, (Ints{3, -1}));
             // Compares an optional with a list, so it passes only if the member is present and
             // empty. An absent list would not be equal to Ints{}.
             EXPECT_EQ(r.Box, Ints{});
             // Items does not occur in the body, which sets it apart from the empty Box beside it.
             EXPECT_FALSE(r.Items.has_value());
             EXPECT_EQ(r.Pos, (Texts{"a", "b"}));
         })},
        {"null lists read as absent", R"({"Image":null,"Pos":null})",
         Reads<Start>([](const Start& r) {
             // Null and a missing member end in the same state for a list, unlike [], which leaves
             // a present but empty one.
             EXPECT_FALSE(r.Image.has_value());
             EXPECT_FALSE(r.Pos.has_value());
         })},
        {"a doubles jump comes without a route", R"({"Position":30,"Dice":0,"TreeSee":-1})",
         Reads<MatchMessageMove>([](const auto& r) { EXPECT_FALSE(r.IdPos.has_value()); })},
        {"an empty route stays empty", R"({"IdPos":[]})",
         Reads<MatchMessageMove>([](const auto& r) { EXPECT_EQ(r.IdPos, Ints{}); })},
        {"null list element", R"({"Image":[1,null]})", Fails<Start>()},
        {"text in an int list", R"({"Image":[1,"2"]})", Fails<Start>()},
        {"int in a text list", R"({"Pos":["a",1]})", Fails<Start>()},
        {"nested array in a list", R"({"Image":[[1]]})", Fails<Start>()},
        {"object in a list", R"({"Pos":[{}]})", Fails<Start>()},
        {"list element beyond 32 bits", R"({"Image":[4294967297]})", Fails<Start>()},
        {"list as an object", R"({"Image":{}})", Fails<Start>()},
        {"list as a string", R"({"Pos":"a"})", Fails<Start>()},
        {"bytes", R"({"Array":[0,255]})", Reads<MatchMessageArray>([](const auto& r) {
             // Both ends of the byte range are accepted. The two cases below, 256 and -1, must
             // fail instead of wrapping to 0 and 255.
             EXPECT_EQ(r.Array, (std::vector<std::uint8_t>{0, 255}));
         })},
        {"byte above 255", R"({"Array":[256]})", Fails<MatchMessageArray>()},
        {"negative byte", R"({"Array":[-1]})", Fails<MatchMessageArray>()},

        // Whole server bodies.
        {"a result without third place", R"({"WinerId1":"a","WinerId2":"b","Reward":50})",
         Reads<MatchMessageWining>([](const auto& r) {
             EXPECT_EQ(r.WinerId1, "a");
             EXPECT_EQ(r.WinerId2, "b");
             // A result without a third place is normal input, so code that uses this member has
             // to allow for its absence.
             EXPECT_FALSE(r.WinerId3.has_value());
             EXPECT_EQ(r.Reward, 50);
         })},
        {"a turn without TurnPass reads 0", R"({"Turn":"a","Sender":"b","allTurnNumber":4})",
         Reads<Turn>([](const Turn& r) {
             // TurnPass is a plain number, so after parsing a missing member cannot be told from
             // one sent as 0.
             EXPECT_EQ(r.TurnPass, 0);
             EXPECT_EQ(r.allTurnNumber, 4);
         })},
        {"the server's copy of a chat carries the sender",
         R"({"Pack":1,"index":2,"Counter":3,"Sender":"sara"})",
         Reads<MatchMessageEmoji>([](const auto& r) {
             EXPECT_EQ(r.Pack, 1);
             EXPECT_EQ(r.index, 2);
             EXPECT_EQ(r.Counter, 3);
             // In the write cases the sender is optional: a chat without one is valid too and
             // leaves this member empty.
             EXPECT_EQ(r.Sender, "sara");
         })},
        {"bot info with a gap", R"({"bot1":"x","bot3":"z"})",
         Reads<MatchMessageBotInfo>([](const auto& r) {
             EXPECT_EQ(r.bot1, "x");
             // The gap stays where it is; bot3 is not moved down into bot2.
             EXPECT_FALSE(r.bot2.has_value());
             EXPECT_EQ(r.bot3, "z");
         })},
        {"start game as the server writes it",
         R"({"Skin1":"{\"name\":\"ali\",\"skin\":{\"Pet\":\"cat\"}}","Table":"city2","Coin":250,)"
         R"("Image":[0,1,2,3,4,5,6,7,8,9,10,11,12],"Box":[5,3],"Items":[7],"Pos":["ali","bot"],)"
         R"("Turn":"bot","CurrentImageNumber":2,"Dice1":1,"Dice2":6,"BotUserHandle":"ali",)"
         R"("allTurnNumber":1,"ServerOnly":true})",
         Reads<Start>([](const Start& r) {
             // Parsing removes one level of escaping and leaves the inner JSON as plain text. It
             // is not parsed any further, so its user of the text has to do that.
             EXPECT_EQ(r.Skin1, R"({"name":"ali","skin":{"Pet":"cat"}})");
             EXPECT_FALSE(r.Skin2.has_value());
             EXPECT_EQ(r.Table, "city2");
             EXPECT_EQ(r.Coin, 250);
             // Uses -> on an optional, so the list must be present; the body lists 0 to 12, which
             // makes 13 entries.
             EXPECT_EQ(r.Image->size(), 13u);
             // Braces make this a list holding the single value 7, not a list of seven zeros.
             EXPECT_EQ(r.Items, Ints{7});
             EXPECT_EQ(r.Turn, "bot");
             EXPECT_EQ(r.Dice2, 6);
             EXPECT_EQ(r.BotUserHandle, "ali");
             // The body ends with ServerOnly, which this record does not know. The members read
             // before it must be kept all the same.
             EXPECT_EQ(r.allTurnNumber, 1);
         })},
        {"a type error late in the body still fails the whole body",
         R"({"Table":"city1","Coin":1,"Pos":["a"],"allTurnNumber":"x"})", Fails<Start>()},
    };
}

// Runs the whole table, accepted and rejected bodies alike. The case's own check decides what
// counts as success.
TEST(MatchMessageRead, BodiesReadAsDescribed) {
    for (const ReadCase& c : ReadCases()) {
        // The checks report failures without knowing their case, so the trace supplies its name.
        SCOPED_TRACE(c.name);
        c.check(c.json);
    }
}

// Strings past the reader's 16-byte blocks, integers around its short-integer path and lists
// around its stack buffer of 64.
std::vector<ReadCase> LongReadCases() {
    using Turn = MatchMessageTurn;
    using Start = MatchMessageStartGame;
    using Text = MatchMessageText;
    // Inserts the body as it stands, without escaping. Callers write the JSON escapes themselves,
    // which also lets them pass raw control bytes and broken UTF-8.
    auto text = [](const std::string& body) { return "{\"Text\":\"" + body + "\"}"; };
    // Keeps its own copy of the expected text, because the check runs after the table has been
    // built and the locals are gone.
    auto reads = [](std::string expected) {
        return Reads<Text>([expected](const Text& r) { EXPECT_EQ(r.Text, expected); });
    };
    // Makes a list of a chosen length together with the values it should read as. Text and
    // expectation come from the same loop, so they cannot disagree.
    auto box = [](const char* name, int count) {
        std::string json = "{\"Box\":[";
        Ints expected;
        for (int i = 0; i < count; ++i) {
            // Puts the comma before every element but the first, so the list has no trailing
            // comma.
            if (i) json += ',';
            // Gives each position its own value and mixes signs and lengths: -100 at index 0, -2
            // at 14, 5 at 15 and 341 at 63. A lost, doubled or swapped element therefore changes
            // the result.
            json += std::to_string(i * 7 - 100);
            expected.push_back(i * 7 - 100);
        }
        return ReadCase{name, json + "]}",
                        Reads<Start>([expected](const Start& r) { EXPECT_EQ(r.Box, expected); })};
    };
    std::string everyPosition, everyPositionRead;
    for (int i = 0; i < 12; ++i) {
        everyPosition += "ab\\\"";
        everyPositionRead += "ab\"";
    }
    // Twenty bytes are more than one 16-byte block, so whatever follows this run lies past the
    // first block. Parentheses matter here: with braces the string would hold just two characters.
    const std::string a20(20, 'a');
    return {
        {"a quote escaped past the first block", text(a20 + "\\\"" + a20), reads(a20 + "\"" + a20)},
        {"escapes at every offset of a block", text(everyPosition), reads(everyPositionRead)},
        {"Persian text after an escape and a block", text(a20 + "\\n" + "بازی جنگل بازی جنگل"),
         reads(a20 + "\n" + "بازی جنگل بازی جنگل")},
        {"a raw control byte past the first block of a plain string", text(a20 + "\x1f" + a20),
         Fails<Text>()},
        {"a raw control byte past the first block of an escaped string",
         text("a\\t" + a20 + "\x01" + a20), Fails<Text>()},
        {"invalid UTF-8 past the first block", text("a\\t" + a20 + "\xC3\x28" + a20),
         Fails<Text>()},
        {"an escaped string without its closing quote", "{\"Text\":\"a\\t" + a20 + a20,
         Fails<Text>()},
        {"ints of nine and ten digits",
         R"({"Dice1":999999999,"Dice2":1000000000,"TurnPass":-999999999})",
         Reads<Turn>([](const Turn& r) {
             // Nine digits fit an int whatever they are. Ten may not, but 1000000000 is still
             // below 2147483647 and has to be accepted.
             EXPECT_EQ(r.Dice1, 999999999);
             EXPECT_EQ(r.Dice2, 1000000000);
             // The minus sign is not a digit, so this is again a nine-digit value although it
             // takes ten characters.
             EXPECT_EQ(r.TurnPass, -999999999);
         })},
        {"minus zero and zero", R"({"Dice1":-0,"Dice2":0})", Reads<Turn>([](const Turn& r) {
             // An int has no negative zero, so "-0" reads as plain 0 and is not an error. Leading
             // zeros, as in 01 and 00, are rejected below.
             EXPECT_EQ(r.Dice1, 0);
             EXPECT_EQ(r.Dice2, 0);
         })},
        {"an int with a leading zero", R"({"Dice1":01})", Fails<Turn>()},
        {"an int of two zeros", R"({"Dice1":00})", Fails<Turn>()},
        {"a lone minus", R"({"Dice1":-})", Fails<Turn>()},
        {"an int with an upper-case exponent", R"({"Dice1":12E1})", Fails<Turn>()},
        {"an int with a fraction in a list", R"({"Box":[1,2.5]})", Fails<Start>()},
        box("a list of 64 ints", 64),
        box("a list of 65 ints", 65),
        box("a list of 200 ints", 200),
    };
}

// Kept apart from the shorter table but run in the same way, with part of the body added to the
// trace.
TEST(MatchMessageRead, LongBodiesReadAsDescribed) {
    for (const ReadCase& c : LongReadCases()) {
        // The first 40 characters identify a body without printing a list of 200 numbers. A
        // shorter body is shown whole, since substr stops at the end.
        SCOPED_TRACE(std::string(c.name) + ": " + c.json.substr(0, 40));
        c.check(c.json);
    }
}

TEST(MatchMessageRead, ParseErrorNamesTheMember) {
    try {
        // Turn is valid and comes first, so the error has to name the member that failed and not
        // simply the first one.
        MatchMessageTurn::Parse(R"({"Turn":"a","Dice1":4294967297})");
        // Reached if Parse accepts the body. FAIL returns from the test and throws nothing by
        // default, so the handler below does not swallow it.
        FAIL() << "expected a parse error";
    } catch (const MatchParseError& e) {
        // Looks for the member name alone, which leaves the rest of the wording free to change.
        // The full message is printed if the name is missing.
        EXPECT_NE(std::string(e.what()).find("Dice1"), std::string::npos) << e.what();
    }
}

// Seat n (0-based) reads the members numbered n + 1, in every six-seat record.
TEST(MatchMessageSeats, AccessorsReadTheSeatNumberedMembers) {
    MatchMessageBackToGamePing ping;
    // The tests set members with different numbers and values, so an accessor that is off by one
    // or reads the wrong group returns something else.
    ping.User2 = "b";
    ping.TurnPass6 = 4;
    ping.PlayerPosition3 = 17;
    ping.ExitPlayer1 = 1;
    EXPECT_EQ(ping.User(1), "b");
    // User1 was not set, so the accessor must hand back an absent text, which tests as false.
    EXPECT_FALSE(ping.User(0));
    EXPECT_EQ(ping.TurnPass(5), 4);
    EXPECT_EQ(ping.PlayerPosition(2), 17);
    EXPECT_EQ(ping.ExitPlayer(0), 1);
    EXPECT_EQ(ping.TrueAnswer(3), 0);
    // kSeatCount is the first index past the last seat. The accessor must throw there instead of
    // returning some neighbouring value.
    EXPECT_THROW(ping.User(kSeatCount), std::out_of_range);

    // This record has skins as well as users, and both are read by the same zero-based index:
    // Skin(3) is Skin4 and User(4) is User5.
    MatchMessageBackToGame back;
    back.Skin4 = "s4";
    back.User5 = "e";
    EXPECT_EQ(back.Skin(3), "s4");
    EXPECT_EQ(back.User(4), "e");

    // The three counters belong to different seats, so mixing up either the group or the seat
    // gives 0 or a wrong number.
    MatchMessageRank rank;
    rank.PlayerKick2 = 1;
    rank.FalseAnswer6 = 3;
    rank.DoubleDice4 = 2;
    EXPECT_EQ(rank.PlayerKick(1), 1);
    EXPECT_EQ(rank.FalseAnswer(5), 3);
    EXPECT_EQ(rank.DoubleDice(3), 2);

    // Covers the last seat of the start record: index 5 has to reach Skin6.
    MatchMessageStartGame start;
    start.Skin6 = "s6";
    EXPECT_EQ(start.Skin(5), "s6");
}

}  // namespace
}  // namespace forest
