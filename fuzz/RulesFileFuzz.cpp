// Reading a rules file of any bytes: either the text is refused with a
// message naming the file, or the rules it gives are valid, write back to a
// text that reads as the same rules, and export as a header.
#include <cstdlib>
#include <string_view>

#include "RulesExport.h"
#include "RulesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RulesFileResult read = ParseRules(text, "fuzz.json");
    if (!read.Rules) {
        if (!read.Error.starts_with("fuzz.json: "))
            std::abort();
        return 0;
    }
    if (!read.Error.empty() || !RulesProblem(*read.Rules).empty())
        std::abort();
    const RulesFileResult again = ParseRules(RulesJson(*read.Rules), "again.json");
    if (!again.Rules || !(*again.Rules == *read.Rules))
        std::abort();
    if (RulesCHeader(*read.Rules, "fuzz.json").find("#define KALUN_MATCHES") == std::string::npos)
        std::abort();
    return 0;
}
