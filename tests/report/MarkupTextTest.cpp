/*
 * Checks the text helpers that a report is built from against tables of input and expected output.
 * Markup escaping must leave nothing that breaks an attribute or the encoding, Base64 must match
 * known encodings, and numbers must survive being written and read back.
 */
#include "MarkupText.h"

#include "Base64.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EscapeMarkup, MakesEveryNameSafeAndReadable)
{
    // Some literals are cut in two because a hex escape takes every hex digit after it: "\x01b"
    // would be one character, not 0x01 and a 'b'.
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"kalun1.bin", "kalun1.bin"},
        {"a<b>&\"c'.bin", "a&lt;b&gt;&amp;&quot;c&#39;.bin"},
        {"été 日本.bin", "été 日本.bin"},                    // valid UTF-8 stays as it is
        {"a\x01" "b\x7F", "a\\x01b\\x7F"},                   // control characters are shown, not sent
        {"tab\there", "tab\\x09here"},
        {"bad\xFF" "byte", "bad\xEF\xBF\xBD" "byte"},        // no UTF-8: U+FFFD
        {"over\xC0\xAF", "over\xEF\xBF\xBD\xEF\xBF\xBD"},   // an overlong '/'
        {"sur\xED\xA0\x80", "sur\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"cut\xE6\x97", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},      // a sequence cut short
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeMarkup(c.text), c.escaped) << c.text;
}

TEST(Base64, EncodesTheStandardVectors)
{
    // Lengths one to six go through each padding case twice; the last entry has bytes above 0x7F
    // and reaches the '/' of the alphabet.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& [text, encoded] : vectors) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(Base64(bytes), encoded) << text;
    }
}

TEST(ExactText, ReadsBackAsTheSameNumber)
{
    // Equality is exact on purpose: 1.0 / 3 comes back only if enough digits are written.
    for (const double value : {0.0, 0.748, 1.0 / 3, 2.23606797749979, 1e-9, 100000.0})
        EXPECT_EQ(std::stod(ExactText(value)), value);
    EXPECT_EQ(ExactText(0.748), "0.748");
    EXPECT_EQ(FixedText(2.236, 2), "2.24");
}

}  // namespace
