/*
 * Copies the path byte by byte, so text after a NUL is kept.
 */
#include "ShownName.h"

std::string ShownName(const std::string& path)
{
    std::string shown;
    for (const char c : path)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}
