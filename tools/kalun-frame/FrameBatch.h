#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "FrameList.h"

// What the commands that work through many frames (scan, rules fit) share.

// More threads than this gain nothing on any machine the tool runs on.
inline constexpr unsigned MaxFrameThreads = 256;

// The file name that stands for standard output.
inline const std::string StandardOutputName = "-";

// Told how many of how many frames are done.
using FrameProgress = std::function<void(std::size_t done, std::size_t total)>;

// Whether the command writes its report to standard output while it works
// (a progress line on the same terminal would break into it) or only after.
enum class ReportOutput { WhileWorking, AfterWork };

// A progress line "<verb> 40 of 900 <unit>" on standard error, updated about
// a hundred times and erased at the end, for runs of more than a few hundred
// frames when standard error is a terminal the report does not go to; an
// empty function otherwise.
FrameProgress ProgressOnTerminal(std::size_t frames, const std::string& verb, ReportOutput report,
                                 const std::string& unit = "frames");

// Refuses (ToolError, bad arguments) an output file that is one of the frames
// read: writing it would replace the frame. "" and "-" name no file.
void RefuseOverwritingFrames(const std::string& output, const std::vector<FrameSource>& sources);
