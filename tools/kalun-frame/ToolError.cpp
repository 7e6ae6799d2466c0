/*
 * Escapes the message before printing, so only the final newline breaks the line.
 */
#include "ToolError.h"

#include <iostream>

#include "TerminalText.h"

void ReportError(std::string_view message)
{
    std::cerr << "kalun-frame: " << ShownOnTerminal(message) << '\n';
}
