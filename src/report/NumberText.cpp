/*
 * Formats doubles as text, either rounded to fixed decimals or in the shortest exact form.
 */
#include "NumberText.h"

#include <array>
#include <charconv>
#include <cstdio>

std::string FixedText(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string PercentText(double rate)
{
    return FixedText(rate * 100, 1) + "%";
}

std::string ExactText(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars writes no terminating zero, so result.ptr alone marks the end.
    return std::string(text.data(), result.ptr);
}
