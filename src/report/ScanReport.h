#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FrameList.h"
#include "ScanFrames.h"
#include "ScanSummary.h"
#include "TerminalText.h"

// The scan's report as text, one function per form and part. Each line ends
// in a newline.

// "74.8%", or "n/a (no frame read)" when there is no rate.
std::string RateText(std::optional<double> rate);

// The table for people: one aligned line per frame, then the summary.
std::size_t FileColumnWidth(const std::vector<FrameSource>& sources);
std::string TableHeader(std::size_t fileWidth);
std::string TableLine(const ScanRow& row, std::size_t fileWidth);
std::string SummaryText(const ScanSummary& summary, double tolerance);

// CSV (RFC 4180) for spreadsheets: a header, then one line per frame.
std::string CsvHeader();
std::string CsvLine(const ScanRow& row);

// JSON lines: one object per frame, then one {"summary": {...}}.
std::string JsonLine(const ScanRow& row);
std::string JsonSummary(const ScanSummary& summary, double tolerance);
