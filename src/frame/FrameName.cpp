/*
 * Builds frame file names from typed text and takes them apart again by the lengths of the prefix
 * and suffix. FrameNumber relies on IsFrameName before it parses, while TypedFrameNumber checks
 * length alone. The views returned point into the caller's text, which must outlive them.
 */
#include "FrameName.h"

#include <algorithm>
#include <charconv>
#include <system_error>

std::string FrameFileName(std::string_view typed)
{
    return std::string(FrameNamePrefix).append(typed).append(FrameNameSuffix);
}

std::string_view FrameNameDigits(const std::string& name)
{
    std::string_view digits(name);
    digits.remove_prefix(FrameNamePrefix.size());
    digits.remove_suffix(FrameNameSuffix.size());
    return digits;
}

bool IsFrameName(const std::string& name)
{
    // The length test demands at least one digit and comes before FrameNameDigits, whose trimming
    // needs room for both ends.
    if (name.size() <= FrameNamePrefix.size() + FrameNameSuffix.size() || !name.starts_with(FrameNamePrefix) ||
        !name.ends_with(FrameNameSuffix))
        return false;
    const std::string_view digits = FrameNameDigits(name);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           FrameFileName(digits) == name;
}

int FrameNumber(const std::string& name)
{
    if (!IsFrameName(name))
        return -1;
    const std::string_view digits = FrameNameDigits(name);
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits too large for an int give -1; kalun007.bin gives 7.
    return error == std::errc() && end == digits.data() + digits.size() ? number : -1;
}

std::string_view TypedFrameNumber(std::string_view path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (name.size() < FrameNamePrefix.size() + FrameNameSuffix.size())
        return {};
    return name.substr(FrameNamePrefix.size(), name.size() - FrameNamePrefix.size() - FrameNameSuffix.size());
}
