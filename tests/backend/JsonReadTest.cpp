/*
 * Checks how wire::Int64 and wire::Int read a member given as a number, a numeric string or
 * something else. A value outside the target type throws wire::ParseError, a fraction is cut off,
 * and text that is no number or a wrong type reads as 0.
 */
#include "backend/JsonRead.h"

#include <gtest/gtest.h>

#include <optional>

namespace backendtest {
namespace {

using nlohmann::json;
using namespace backend;

// Each text is read at both widths. 2147483648 is one past the int32 maximum, so it has an int64
// result but a parse error for int32.
struct NumberCase {
    const char* name;
    const char* member;                 // the JSON text of the member "n"
    std::optional<std::int64_t> int64;  // nullopt: a parse error
    std::optional<int> int32;
};

class JsonReadNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonReadNumbers, OutOfRangeIsAParseErrorNotAWrappedValue) {
    const auto& c = GetParam();
    // The text is pasted in as it stands, so the parser picks the type: 9223372036854775808
    // becomes unsigned, 2E51 a double, and a quoted number a string.
    const json j = json::parse(std::string("{\"n\":") + c.member + "}");
    if (c.int64) {
        EXPECT_EQ(wire::Int64(j, "n"), *c.int64);
    } else {
        EXPECT_THROW(wire::Int64(j, "n"), wire::ParseError);
    }
    if (c.int32) {
        EXPECT_EQ(wire::Int(j, "n"), *c.int32);
    } else {
        EXPECT_THROW(wire::Int(j, "n"), wire::ParseError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadNumbers,
    ::testing::Values(
        NumberCase{"small", "7", 7, 7}, NumberCase{"string", "\"-12\"", -12, -12},
        NumberCase{"fraction", "2.75", 2, 2},
        NumberCase{"int64_max", "9223372036854775807", INT64_MAX, std::nullopt},
        NumberCase{"int64_min", "-9223372036854775808", INT64_MIN, std::nullopt},
        NumberCase{"int64_max_plus_one", "9223372036854775808", std::nullopt, std::nullopt},
        NumberCase{"uint64_max", "18446744073709551615", std::nullopt, std::nullopt},
        NumberCase{"exponent_2E51", "2E51", std::nullopt, std::nullopt},
        NumberCase{"exponent_1e300", "1e300", std::nullopt, std::nullopt},
        NumberCase{"negative_1e300", "-1e300", std::nullopt, std::nullopt},
        NumberCase{"two_to_the_63_as_float", "9.223372036854775808e18", std::nullopt, std::nullopt},
        NumberCase{"string_past_int64", "\"99999999999999999999\"", std::nullopt, std::nullopt},
        NumberCase{"int32_max_plus_one", "2147483648", 2147483648, std::nullopt},
        NumberCase{"not_a_number_string", "\"soon\"", 0, 0},
        NumberCase{"wrong_type", "true", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace backendtest
