#pragma once

#include <string>
#include <string_view>

// Text put into HTML or XML: &, <, >, " and ' become references, so a file
// name can never close an element or an attribute. A file name need not be
// UTF-8 and may hold control characters, which XML forbids even as
// references: a byte that is no part of valid UTF-8 becomes U+FFFD and a
// control character the visible \xNN, so the name stays readable.
std::string EscapeMarkup(std::string_view text);

