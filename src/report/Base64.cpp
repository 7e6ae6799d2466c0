/*
 * Encodes bytes three at a time as four characters, filling up a short last group with equals
 * signs.
 */
#include "Base64.h"

#include <algorithm>
#include <string_view>

std::string Base64(std::span<const std::uint8_t> bytes)
{
    static constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1)
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        // A group of count bytes yields count + 1 characters, and absent bytes leave zero bits:
        // the single byte 0x4D gives sextets 19 and 16, hence "TQ==".
        for (std::size_t sextet = 0; sextet < 4; ++sextet)
            text += sextet <= count ? Alphabet[(group >> (18 - 6 * sextet)) & 0x3F] : '=';
    }
    return text;
}
