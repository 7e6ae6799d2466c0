#pragma once

#include <string>

// Numbers as the reports and the tool print them.

// `value` with `decimals` digits after the point, e.g. "2.24".
std::string FixedText(double value, int decimals);

// The shortest text that reads back as exactly `value`, e.g. "0.748".
std::string ExactText(double value);

// A rate of 0 to 1 as every output shows it: a percentage to one decimal,
// e.g. "74.8%" for 0.748.
std::string PercentText(double rate);
