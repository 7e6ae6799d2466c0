#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Text put into HTML or XML: &, <, >, " and ' become references, so a file
// name can never close an element or an attribute. A file name need not be
// UTF-8 and may hold control characters, which XML forbids even as
// references: a byte that is no part of valid UTF-8 becomes U+FFFD and a
// control character the visible \xNN, so the name stays readable.
std::string EscapeMarkup(std::string_view text);

// `bytes` in Base64 (RFC 4648, with padding), as a data URI wants them.
std::string Base64(std::span<const std::uint8_t> bytes);

// `value` with `decimals` digits after the point, e.g. "2.24".
std::string FixedText(double value, int decimals);

// The shortest text that reads back as exactly `value`, e.g. "0.748".
std::string ExactText(double value);
