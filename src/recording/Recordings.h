#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "FrameList.h"

// Which recording each source belongs to, 0 for the first seen: frames of
// one folder are one recording, made in one session under one light, however
// the folder is spelled ("lab", "./lab/." and "lab/" are one).
std::vector<std::size_t> RecordingOfEach(const std::vector<FrameSource>& sources);

// The folder to name a recording by: that of its frame `source` as given,
// "." for a bare file name.
std::string RecordingFolder(const FrameSource& source);

// How many recordings the sources come from.
std::size_t CountRecordings(const std::vector<FrameSource>& sources);

// The same, from RecordingOfEach's answer.
std::size_t RecordingCount(const std::vector<std::size_t>& recordingOf);
