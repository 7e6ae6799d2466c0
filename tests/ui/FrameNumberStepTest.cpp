/*
 * Checks that StepFrameNumber moves a typed decimal number up or down by one, keeps its zero
 * padding, stops at zero and returns other text unchanged.
 */
#include "FrameNumberStep.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char16_t* typed;
    int step;
    const char16_t* expected;
};

// Padding holds the width only where there was a leading zero: "010" steps down to "009", but
// "100" to "99". Signs, spaces and digits outside ASCII make the text no number. The 20-digit case
// exceeds 64 bits, so a step through a built-in integer would fail it.
constexpr StepCase StepCases[] = {
    {u"001", 1, u"002"},       {u"009", 1, u"010"},
    {u"099", 1, u"100"},       {u"999", 1, u"1000"},
    {u"9", 1, u"10"},          {u"0", 1, u"1"},
    {u"010", -1, u"009"},      {u"100", -1, u"99"},
    {u"10", -1, u"9"},         {u"1000", -1, u"999"},
    {u"001", -1, u"000"},      {u"000", -1, u"000"},
    {u"0", -1, u"0"},          {u"0100", -1, u"0099"},
    {u"abc", 1, u"abc"},       {u"", 1, u""},
    {u"1a", -1, u"1a"},        {u" 7", 1, u" 7"},
    {u"-1", 1, u"-1"},         {u"+1", -1, u"+1"},
    {u"\u0663", 1, u"\u0663"}, {u"99999999999999999999", 1, u"100000000000000000000"},
};

TEST(StepFrameNumber, StepsDecimalNumbersAndKeepsTheirPadding)
{
    for (const StepCase& c : StepCases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString() + (c.step > 0 ? " up" : " down"));
        EXPECT_EQ(StepFrameNumber(typed, c.step).toStdString(), QString::fromUtf16(c.expected).toStdString());
    }
}

}  // namespace
