#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestFrames.h"

namespace {

using installtest::ReadText;
using installtest::RunProgram;
using Options = std::set<std::string>;
// Options by command path ("" for the program itself, "rules fit", ...).
using OptionsByCommand = std::map<std::string, Options>;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The long options and the subcommands a --help text lists, --help left out
// (every command has it, and the pages say so once).
struct HelpText {
    Options options;
    std::vector<std::string> subcommands;
};

HelpText ParseHelp(const std::string& text)
{
    static const std::regex option(R"(^\s+(?:-\w,\s?)?--([a-z0-9-]+))");
    static const std::regex subcommand(R"(^\s+([a-z0-9-]+)\s)");
    HelpText help;
    std::string heading;
    for (const std::string& line : Lines(text)) {
        std::smatch match;
        if (!line.empty() && line[0] != ' ')
            heading = line;
        else if (heading == "Options:" && std::regex_search(line, match, option) && match[1] != "help")
            help.options.insert(match[1]);
        else if (heading == "Subcommands:" && std::regex_search(line, match, subcommand))
            help.subcommands.push_back(match[1]);
    }
    return help;
}

// What `program [path...] --help` lists for every command down the tree.
void CollectHelp(const std::string& program, const std::vector<std::string>& path, OptionsByCommand& out)
{
    const testframes::TempDir dir;
    std::vector<std::string> words{program};
    words.insert(words.end(), path.begin(), path.end());
    words.push_back("--help");
    const auto run = RunProgram(words, dir.Path(), {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_EQ(run.exitCode, 0) << words.back();
    const HelpText help = ParseHelp(run.out);
    std::string name;
    for (const std::string& word : path)
        name += (name.empty() ? "" : " ") + word;
    if (help.subcommands.empty() || !help.options.empty())
        out[name] = help.options;
    for (const std::string& subcommand : help.subcommands) {
        std::vector<std::string> deeper = path;
        deeper.push_back(subcommand);
        CollectHelp(program, deeper, out);
    }
}

// A page's options: the program's under .SH OPTIONS, each command's under its
// .SS heading (the heading's lowercase words name the command); an option is
// the tag line after .TP.
OptionsByCommand ParseManPage(const std::string& page)
{
    static const std::regex option(R"(\\-\\-((?:[a-z0-9]|\\-)+))");
    static const std::regex commandWords(R"(^\.SS "((?:[a-z0-9-]+ ?)+?)(?: [A-Z]|"))");
    OptionsByCommand pages;
    std::string section;
    bool tag = false;
    for (const std::string& line : Lines(page)) {
        std::smatch match;
        if (line.starts_with(".SH"))
            section = line == ".SH OPTIONS" ? "" : "-";
        if (line.starts_with(".SS") && std::regex_search(line, match, commandWords))
            section = match[1];
        if (section != "-" && !pages.contains(section))
            pages[section] = {};
        if (tag && section != "-" && std::regex_search(line, match, option)) {
            const std::string name = std::regex_replace(match[1].str(), std::regex(R"(\\-)"), "-");
            if (name != "help")
                pages[section].insert(name);
        }
        tag = line == ".TP";
    }
    return pages;
}

struct Program {
    const char* executable;
    const char* page;
};

// Every option of every command is on the page, and the page names no option
// the program does not have.
TEST(ManPage, ListsExactlyTheOptionsOfHelp)
{
    for (const Program program : {Program{KALUN_COG_EXE, "kalun-cog.1"}, Program{KALUN_FRAME_EXE, "kalun-frame.1"}}) {
        OptionsByCommand help;
        CollectHelp(program.executable, {}, help);
        const OptionsByCommand page = ParseManPage(ReadText(std::string(MAN_FOLDER) + "/" + program.page));
        EXPECT_EQ(page, help) << program.page;
    }
}

}  // namespace
