#include "ToolError.h"

#include <iostream>

void ReportError(std::string_view message)
{
    std::cerr << "kalun-frame: " << message << '\n';
}
