#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <vector>

// One frame to scan: its path, or why no frame could be taken from an argument.
struct FrameSource {
    std::string path;
    // N of a kalun<N>.bin name when it fits an int, else -1 (any other name).
    int number = -1;
    std::string error;  // set when the argument gave no frame to read
    // Listed from its folder as a regular file, not a link (an argument named
    // one by one is not known to be one).
    bool plainFile = false;
};

// Whether frame name `a` comes before `b`: by the value of N (kalun2 before
// kalun10), equal values by name.
bool ByFrameNumber(const std::string& a, const std::string& b);

// Told the folder entries read so far, after each entry: a folder's entries
// are not known until all are read, and they come at a steady pace.
using ListingProgress = std::function<void(std::size_t entriesRead)>;

// The kalun<N>.bin names (without folder) in `folder`, by ByFrameNumber;
// `error` is set when the folder cannot be listed. A stop request ends the
// listing between two entries, with the names found so far.
std::vector<std::string> FrameNamesIn(const std::filesystem::path& folder, std::error_code& error,
                                      std::stop_token stop = {}, const ListingProgress& progress = {});

// Frames named by the arguments, in order. A folder gives its kalun<N>.bin
// files by the value of N (kalun2 before kalun10; equal values by name) and
// nothing else; a folder without frames, or one that can't be listed, gives a
// source with an error. Anything else is taken as a frame path as given.
// A stop request ends the listing early, with a part of it that the caller
// drops: a folder of a million frames takes seconds to list. `progress`
// counts the entries of every folder listed.
std::vector<FrameSource> ListFrameSources(const std::vector<std::string>& arguments, std::stop_token stop = {},
                                          const ListingProgress& progress = {});

// The frame of `sources` that writing `path` would replace, however it is
// spelled or linked, if any. Outputs are renamed over the file their path
// leads to, so a hard link to a frame under another name is not one.
std::optional<std::string> FrameNamedBy(const std::string& path, const std::vector<FrameSource>& sources);
