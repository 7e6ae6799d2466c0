/*
 * Escapes bytes below 0x20 and 0x7F and copies the rest, so a tab becomes \x09.
 */
#include "TerminalText.h"

#include <cstdio>

std::string ShownOnTerminal(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}
