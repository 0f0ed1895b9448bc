// Numbers read from JSON files are taken only when they fit the type they are read as.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/services/JsonNumber.h"

namespace {

using nlohmann::json;

// One row of the table. The text is parsed as JSON, and the two optionals hold what each reader
// must give back; nullopt means the reader must refuse the value.
struct NumberCase {
    // Becomes the last part of the test's name, so it must differ from row to row and hold nothing
    // but letters and digits.
    const char* name;
    const char* text;                 // as it stands in the file
    std::optional<int> asInt;
    std::optional<float> asFloat;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Comparing optionals checks both that a value is present and what it is. The float comparison is
// exact, with no tolerance.
TEST_P(JsonNumberTest, TakesOnlyWhatFitsTheType) {
    const NumberCase c = GetParam();
    const json v = json::parse(c.text);
    EXPECT_EQ(vk::json_number::Int(v), c.asInt);
    EXPECT_EQ(vk::json_number::Float(v), c.asFloat);
}

// The FloatMax row writes this same number out as a double, so it sits on the last value that
// still fits.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// A whole number that a float cannot hold exactly is still taken, rounded to the nearest float:
// 2147483647 is expected as 2147483648.0f.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNumberTest,
    ::testing::Values(NumberCase{"Zero", "0", 0, 0.0f}, NumberCase{"Negative", "-3", -3, -3.0f},
                      NumberCase{"IntMax", "2147483647", 2147483647, 2147483647.0f},
                      NumberCase{"IntMin", "-2147483648", -2147483647 - 1, -2147483648.0f},
                      NumberCase{"AboveIntMax", "2147483648", std::nullopt, 2147483648.0f},
                      NumberCase{"BelowIntMin", "-2147483649", std::nullopt, -2147483649.0f},
                      // The largest unsigned 64-bit number wraps to -1 when read as a signed one.
                      NumberCase{"Uint64Max", "18446744073709551615", std::nullopt, 18446744073709551615.0f},
                      NumberCase{"Int64Min", "-9223372036854775808", std::nullopt, -9223372036854775808.0f},
                      NumberCase{"Fraction", "1.5", std::nullopt, 1.5f},
                      NumberCase{"WholeWrittenAsFloat", "2.0", std::nullopt, 2.0f},
                      NumberCase{"FloatMax", "3.4028234663852886e38", std::nullopt, kFloatMax},
                      NumberCase{"BeyondFloat", "1e39", std::nullopt, std::nullopt},
                      NumberCase{"FarBeyondFloat", "-1e308", std::nullopt, std::nullopt},
                      NumberCase{"Text", "\"7\"", std::nullopt, std::nullopt},
                      NumberCase{"Bool", "true", std::nullopt, std::nullopt},
                      NumberCase{"Null", "null", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
