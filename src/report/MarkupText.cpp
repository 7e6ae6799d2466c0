/*
 * Turns arbitrary bytes into text fit for HTML or XML in one pass from front to back. Each step
 * measures the character at the front of the view, appends a replacement or the character itself,
 * then drops it, so a reference just written is never escaped again.
 */
#include "MarkupText.h"

#include <algorithm>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when
// it starts with no valid sequence (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed range of the second byte rules out overlong forms after E0 and F0,
        // surrogates after ED and values above U+10FFFF after F4.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so no byte past the end is read; a sequence cut short counts as
    // invalid.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

std::string_view Reference(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
    }
}

}  // namespace

std::string EscapeMarkup(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8Length(text);
        const auto byte = static_cast<unsigned char>(text.front());
        if (length == 0) {
            escaped += "\xEF\xBF\xBD";  // U+FFFD
        } else if (const std::string_view reference = Reference(text.front()); !reference.empty()) {
            escaped += reference;
        } else if (byte < 0x20 || byte == 0x7F) {
            char visible[8];
            std::snprintf(visible, sizeof visible, "\\x%02X", byte);
            escaped += visible;
        } else {
            escaped += text.substr(0, length);
        }
        // An invalid byte has length 0 but must still be dropped, or the loop would never end: E2
        // 82 at the end of a name gives two U+FFFD.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return escaped;
}
