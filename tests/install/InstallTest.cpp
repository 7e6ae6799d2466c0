/*
 * Installs the build into a temporary root and then works only with what landed there. The install
 * has to succeed first, since the later checks run the installed programs and look up the
 * installed files. The programs are checked by their version line, and the frame tool also by a
 * real frame; the remaining files by presence or content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestFrames.h"

namespace {

using installtest::ProgramRun;
using installtest::ReadText;
using installtest::RunProgram;
namespace fs = std::filesystem;

// DESTDIR is put in front of this prefix, so the files land in root/usr and the system's own /usr
// is not touched.
constexpr const char* Prefix = "/usr";

TEST(Install, PutsWorkingProgramsTheirDesktopEntryIconAndDocumentsInPlace)
{
    const testframes::TempDir dir;
    const fs::path root = dir.Path() / "root";
    const ProgramRun install = RunProgram({CMAKE_COMMAND_PATH, "--install", BUILD_FOLDER, "--prefix", Prefix}, dir.Path(),
                                   {"DESTDIR=" + root.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out;

    const fs::path usr = root / "usr";
    const std::string frameTool = (usr / "bin" / "kalun-frame").string();
    EXPECT_EQ(RunProgram({frameTool, "--version"}, dir.Path()).out, std::string("kalun-frame ") + KALUN_VERSION + "\n");
    EXPECT_EQ(RunProgram({(usr / "bin" / "kalun-cog").string(), "--version"}, dir.Path()).out,
              std::string("kalun-cog ") + KALUN_VERSION + "\n");

    FrameData frame = testframes::FrameWithGroups(30, 39, 10, 15);
    frame[CircleXOffset] = 25;
    frame[CircleYOffset] = 34;
    frame[CircleROffset] = 5;
    dir.Write("kalun001.bin", testframes::Bytes(frame));
    const ProgramRun cog = RunProgram({frameTool, "cog", "kalun001.bin"}, dir.Path());
    EXPECT_EQ(cog.exitCode, 0);
    // rfind from position 0 matches only at the start of the output. The cog's values after "cog X
    // " are left open; the circle must repeat the trailer bytes 25, 34 and 5.
    EXPECT_EQ(cog.out.rfind("kalun001.bin: circle X 25 Y 34 R 5, cog X ", 0), 0U) << cog.out;

    const std::string entry = ReadText(usr / "share" / "applications" / "kalun-cog.desktop");
    // The line breaks on both sides make this match a whole line, not part of a longer one.
    EXPECT_NE(entry.find("\nExec=kalun-cog %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=kalun-cog\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::is_regular_file(usr / "share" / "icons" / "hicolor" / "scalable" / "apps" / "kalun-cog.svg"));
    for (const char* page : {"kalun-cog.1.gz", "kalun-frame.1.gz"})
        EXPECT_TRUE(fs::is_regular_file(usr / "share" / "man" / "man1" / page)) << page;
    for (const char* document : {"copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(usr / "share" / "doc" / "kalun-cog" / document)) << document;
}

}  // namespace
