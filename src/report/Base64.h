#pragma once

#include <cstdint>
#include <span>
#include <string>

// `bytes` in Base64 (RFC 4648, with padding), as a data URI wants them.
std::string Base64(std::span<const std::uint8_t> bytes);
