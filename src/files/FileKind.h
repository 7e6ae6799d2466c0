#pragma once

#include <sys/types.h>

#include <string>

// Why a file of type `mode` (st_mode) is neither read whole nor replaced,
// "it is a folder", "it is a pipe", "it is a device", ..., or "" for a
// regular file.
std::string NotRegularReason(mode_t mode);
