#pragma once

#include <nlohmann/json.hpp>

#include <string>

// A JSON object as every --json output prints it: on one line, ending in a
// newline. File names need not be UTF-8; JSON text must be, so bad bytes
// become U+FFFD.
inline std::string JsonText(const nlohmann::ordered_json& object)
{
    constexpr int OnOneLine = -1;
    return object.dump(OnOneLine, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
