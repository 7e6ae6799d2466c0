/*
 * Runs the kalun-frame tool with bad arguments, unreadable inputs and outputs that cannot be
 * written, and checks its exit code and what it says on stderr. Each test fills its own temporary
 * folder and runs the tool with that folder as second argument, so the relative names in the
 * arguments match the files just written. Tables of argument lists drive the tests, and a trace
 * names the failing entry. Where an output or input file must survive, its content or kind is
 * checked again after the runs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::TempDir;
using toolrunner::RunKalunFrame;

// A message that ends in a newline pins the whole of stderr, because the test also demands exactly
// one line. One without it leaves the rest of the line open, for instance where the system's own
// words follow.
struct ErrorCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;  // the start of the one line on stderr
};

TEST(CommandLineErrors, EachFailureIsOneLineAndANonZeroExit)
{
    const TempDir dir;
    // This one frame serves in several roles: a valid input, an output name with no picture
    // extension, and a file that import cannot decode as a picture.
    dir.Write("f.bin", Bytes(FrameData{}));
    std::filesystem::create_directory(dir.Path() / "folder");
    // ExitFailure goes with files that cannot be read or written, the empty --csv name included;
    // ExitBadArguments goes with words that are wrong in themselves. Numeric limits are tried just
    // outside the range: --scale takes 1 to 32, so 0 and 33 are refused, and the seed
    // 18446744073709551616 is one more than 64 bits hold. The cases share one folder, so a file
    // left by any of them shows up in the check after the loop.
    const ErrorCase cases[] = {
        {{"convert", "missing.bin", "out.png"}, ExitFailure,
         "kalun-frame: cannot read frame missing.bin: No such file or directory"},
        {{"convert", "folder", "out.png"}, ExitFailure, "kalun-frame: cannot read frame folder: Is a directory"},
        {{"convert", "f.bin", "no-such-folder/out.png"}, ExitFailure,
         "kalun-frame: cannot write no-such-folder/out.png: "},
        {{"convert", "f.bin", "out.gif"}, ExitBadArguments, "kalun-frame: out.gif: unknown picture type \".gif\""},
        {{"convert", "f.bin", "f.bin"}, ExitBadArguments, "kalun-frame: f.bin: unknown picture type"},
        {{"convert", "f.bin", "out.png", "--scale", "0"}, ExitBadArguments,
         "kalun-frame: --scale 0: expected a whole number from 1 to 32\n"},
        {{"convert", "f.bin", "out.png", "--scale", "33"}, ExitBadArguments, "kalun-frame: --scale 33: expected"},
        {{"evidence", "f.bin", "out.png", "--scale", "x"}, ExitBadArguments, "kalun-frame: --scale x: expected"},
        {{"synth", "d", "--seed", "-1"}, ExitBadArguments,
         "kalun-frame: --seed -1: expected a whole number from 0 to 18446744073709551615\n"},
        {{"synth", "d", "--seed", "18446744073709551616"}, ExitBadArguments,
         "kalun-frame: --seed 18446744073709551616: "},
        {{"synth", "d", "--count", "1e3"}, ExitBadArguments, "kalun-frame: --count 1e3: expected a whole number"},
        {{"synth", "d", "--kinds", "ball,egg"}, ExitBadArguments,
         "kalun-frame: --kinds ball,egg: expected scene kinds"},
        {{"scan", "f.bin", "--tolerance", "abc"}, ExitBadArguments,
         "kalun-frame: --tolerance abc: expected a number of pixels, 0 or more\n"},
        {{"scan", "f.bin", "--threads", "257"}, ExitBadArguments, "kalun-frame: --threads 257: expected"},
        {{"scan", "f.bin", "--fail-over", "abc"}, ExitBadArguments,
         "kalun-frame: --fail-over abc: expected a rate from 0 to 1 or a percentage such as 95%\n"},
        {{"rules", "fit", "f.bin", "--out", "o.json", "--hold-out-every", "1"}, ExitBadArguments,
         "kalun-frame: --hold-out-every 1: expected 0 (none) or a whole number from 2 to 1000000\n"},
        // An empty rules name is no way to ask for the device's rules.
        {{"cog", "f.bin", "--rules", ""}, ExitBadArguments, "kalun-frame: --rules \"\": expected a file name\n"},
        {{"evidence", "f.bin", "out.png", "--rules", ""}, ExitBadArguments, "kalun-frame: --rules \"\": expected"},
        {{"report", "f.bin", "--html", "out.html", "--against", ""}, ExitBadArguments,
         "kalun-frame: --against \"\": expected a file name\n"},
        {{"rules", "show", ""}, ExitBadArguments, "kalun-frame: FILE \"\": expected a file name\n"},
        {{"rules", "export", "", "--c", "out.h"}, ExitBadArguments, "kalun-frame: FILE \"\": expected a file name\n"},
        {{"scan", "f.bin", "--csv", ""}, ExitFailure, "kalun-frame: cannot write : no file name\n"},
        {{"report", "f.bin", "--html", "out.html", "--junit", "-"}, ExitBadArguments,
         "kalun-frame: --junit -: expected a file name (standard output carries the report)\n"},
        {{"scan", "f.bin", "--csv", "a.csv", "--csv", "b.csv"}, ExitBadArguments,
         "kalun-frame: --csv is given more than once (see kalun-frame scan --help)\n"},
        {{"cog", "f.bin", "--rules"}, ExitBadArguments,
         "kalun-frame: --rules needs a value (see kalun-frame cog --help)\n"},
        {{"scan", "f.bin", "--frob"}, ExitBadArguments,
         "kalun-frame: unknown option \"--frob\" (see kalun-frame scan --help)\n"},
        {{"info", "f.bin", "a", "b"}, ExitBadArguments,
         "kalun-frame: unexpected arguments \"a\" \"b\" (see kalun-frame info --help)\n"},
        {{"info", "f.bin", "--at", "96,0"}, ExitBadArguments, "kalun-frame: --at 96,0: expected X,Y"},
        {{"info", "f.bin", "--at", "3"}, ExitBadArguments, "kalun-frame: --at 3: expected X,Y"},
        {{"info", "missing.bin"}, ExitFailure, "kalun-frame: cannot read frame missing.bin"},
        {{"import", "f.bin", "out.bin"}, ExitFailure, "kalun-frame: cannot read picture f.bin: "},
        {{"import", "missing.png", "out.bin"}, ExitFailure, "kalun-frame: cannot read picture missing.png: "},
        {{"import", "f.bin", "out.bin", "--circle", "1,2"}, ExitBadArguments, "kalun-frame: --circle 1,2: expected"},
        {{"import", "f.bin", "out.bin", "--circle", "1,2,256"}, ExitBadArguments, "kalun-frame: --circle 1,2,256"},
        {{"cog"}, ExitBadArguments, "kalun-frame: FRAME is required (see kalun-frame cog --help)\n"},
        {{"frob"}, ExitBadArguments, "kalun-frame: unknown command \"frob\"; the commands are convert, cog"},
        {{"rules", "frob"}, ExitBadArguments,
         "kalun-frame: unknown command \"frob\"; the commands are show, export, fit, map\n"},
        {{"--frob"}, ExitBadArguments, "kalun-frame: unknown option \"--frob\"; the commands are convert, cog"},
        {{"rules"}, ExitBadArguments, "kalun-frame: rules needs a command; the commands are show, export, fit, map\n"},
        {{}, ExitBadArguments, "kalun-frame: a command is required; the commands are convert, cog"},
    };
    for (const ErrorCase& c : cases) {
        // The joined words label the case in a failure, such as "convert missing.bin out.png ";
        // the case without arguments gets an empty label.
        std::string shown;
        for (const std::string& word : c.arguments)
            shown += word + " ";
        SCOPED_TRACE(shown);
        const auto run = RunKalunFrame(c.arguments, dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that stderr begins with the message.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0U) << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Nothing was written by any of them.
    for (const char* output : {"out.png", "out.bin", "out.h", "out.html", "o.json", "a.csv", "d"})
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / output)) << output;
}

// The file size limit makes the write fail part way, for root as for anyone.
TEST(CommandLineErrors, AFailedWriteLeavesTheEarlierFileWhole)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(FrameData{}));
    std::filesystem::create_directory(dir.Path() / "frames");
    dir.Write("frames/kalun001.bin", Bytes(FrameData{}));
    // Three bytes that are neither a picture nor a table, so replacing, cutting or extending the
    // file would show. None of them is 0, because the strings they are compared with below are
    // built from literals that would end there.
    const std::vector<std::uint8_t> earlier{1, 2, 3};
    dir.Write("keep.png", earlier);
    dir.Write("keep.csv", earlier);
    // The limit in bytes has to lie between two sizes. Both outputs must be longer, or their
    // writes would succeed; the expected error line must fit, and "kalun-frame: cannot write
    // keep.png: File too large" takes 51 bytes with its newline.
    constexpr rlim_t Limit = 64;
    // The output name has to stay the last word of each run, since the expected message is built
    // from it.
    const std::vector<std::string> runs[] = {
        {"convert", "f.bin", "keep.png"},
        {"scan", "frames", "--csv", "keep.csv"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        const auto run = RunKalunFrame(arguments, dir.Path(), {.fileSizeLimit = Limit});
        EXPECT_EQ(run.exitCode, ExitFailure);
        // The scan's standard output, a file here, fails too and is told
        // next, but standard error is a file under the same limit, which
        // cuts what follows the first line.
        EXPECT_TRUE(run.err.starts_with("kalun-frame: cannot write " + arguments.back() + ": File too large\n"))
            << run.err;
    }
    EXPECT_EQ(toolrunner::ReadText(dir.Path() / "keep.png"), std::string("\x01\x02\x03"));
    EXPECT_EQ(toolrunner::ReadText(dir.Path() / "keep.csv"), std::string("\x01\x02\x03"));
}

// The scan's report goes through the same checked write as every output: a
// pipe, or a link to one, is refused and stays a pipe.
TEST(CommandLineErrors, AScanReportIsNeverWrittenOverAPipe)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(FrameData{}));
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.csv").c_str(), 0600), 0);
    // The relative target is resolved from the link's own folder, so link.csv leads to the pipe
    // beside it.
    std::filesystem::create_symlink("pipe.csv", dir.Path() / "link.csv");
    for (const char* output : {"pipe.csv", "link.csv"}) {
        SCOPED_TRACE(output);
        // Nothing reads from the pipe, so a plain open for writing would block here; the refusal
        // has to come before such an open.
        const auto run = RunKalunFrame({"scan", "f.bin", "--csv", output}, dir.Path());
        EXPECT_EQ(run.exitCode, ExitFailure);
        // The message names the output as it was given, so the link is reported as link.csv and
        // not as the pipe behind it.
        EXPECT_EQ(run.err, std::string("kalun-frame: cannot write ") + output + ": it is a pipe\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "pipe.csv"));
    // The link is examined itself here, not followed, so this fails if a save put a regular file
    // in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.csv"));
}

// Output that cannot reach standard output is a failure, one line on stderr.
TEST(CommandLineErrors, AFullStandardOutputFailsTheCommand)
{
    const TempDir dir;
    dir.Write("f.bin", Bytes(FrameData{}));
    // The runs cover plain text, JSON, a command that also writes frame files, and the version,
    // which needs no input.
    const std::vector<std::string> runs[] = {
        {"cog", "f.bin"},
        {"cog", "f.bin", "--json"},
        {"info", "f.bin"},
        {"synth", "frames", "--count", "2"},
        {"scan", "f.bin"},
        {"--version"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        // /dev/full opens normally but fails every write with "no space left". Buffered output may
        // meet that error only when it is flushed, so the tool must check the flush before it
        // chooses its exit code.
        const auto run = RunKalunFrame(arguments, dir.Path(), {.standardOutput = "/dev/full"});
        EXPECT_EQ(run.exitCode, ExitFailure);
        EXPECT_EQ(run.err.rfind("kalun-frame: cannot write", 0), 0U) << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
    }
}

TEST(CommandLineErrors, OutputNamingTheInputIsRefused)
{
    const TempDir dir;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir.Path() / "in.png").string())));
    const auto before = toolrunner::ReadText(dir.Path() / "in.png");
    // The first pair spells one file in two ways, so comparing the names as text would miss it;
    // the second repeats the name exactly. Both end in .png, so convert cannot refuse the output
    // for its picture type instead, as it does for f.bin in the first test.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"import", "in.png", "./in.png"}, {"convert", "in.png", "in.png"}}) {
        const auto run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, ExitBadArguments);
        EXPECT_EQ(run.err, "kalun-frame: " + arguments[2] + " is the input file; choose another output\n");
    }
    // The message alone would not show that the input survived; equal bytes do, after both runs.
    EXPECT_EQ(toolrunner::ReadText(dir.Path() / "in.png"), before);
}

}  // namespace
