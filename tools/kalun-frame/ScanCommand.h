#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

// Exit code of scan when the agreement rate falls below --fail-over.
inline constexpr int ExitBelowAgreement = 3;

// The rate --fail-over takes: a fraction from 0 to 1 ("0.95") or a
// percentage ("95%"); none for anything else.
std::optional<double> ParseRate(const std::string& text);

// Seconds as --for takes them: above 0, at most about eleven days,
// fractions allowed ("0.5"); none for anything else.
std::optional<double> ParseSeconds(const std::string& text);

// kalun-frame scan DIR|FRAME... [--csv FILE] [--json] [--tolerance PX] [--fail-over RATE] [--junit FILE]
//                  [--follow [--count N] [--for SECONDS]]
void AddScanCommand(CLI::App& app);
