/*
 * Tests the type bits of a mode one kind at a time, with an empty string as the answer that
 * permits use.
 */
#include "FileKind.h"

#include <sys/stat.h>

std::string NotRegularReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}
