/*
 * Saves files through SaveFile and OutputFile and checks the result, the target's content and the
 * names left in its folder. OutputFile is used in the order Open, then Write; a file dropped after
 * that, without a commit, must leave nothing behind. Tests that need a resource limit or a fatal
 * signal do their writing in a forked child, and the parent judges the folder after waiting for
 * it.
 */
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestFrames.h"

namespace {

namespace fs = std::filesystem;
using testframes::TempDir;

// A file that is empty and one that cannot be opened both give an empty string, so a missing file
// shows up as a text mismatch.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lists every entry, including hidden ones, so a leftover temporary file shows. Directory order is
// unspecified, hence the sort before lists are compared.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Passes the characters as bytes without a terminating NUL, so the file should hold exactly
// text.size() bytes.
FileWriteResult SaveText(const fs::path& path, std::string_view text)
{
    return SaveFile(path.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(OutputFile, WritesANewFileAndReplacesAnEarlierOneKeepingItsPermissions)
{
    const TempDir dir;
    EXPECT_TRUE(SaveText(dir.Path() / "new.txt", "fresh").ok);
    EXPECT_EQ(ReadText(dir.Path() / "new.txt"), "fresh");

    const fs::path earlier = dir.Write("old.txt", {'o', 'l', 'd'});
    // This is mode 0640, which differs from 0644 and 0600, the modes new files commonly get, so a
    // replacement that lost the earlier mode would show.
    fs::permissions(earlier, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(SaveText(earlier, "replaced").ok);
    EXPECT_EQ(ReadText(earlier), "replaced");
    EXPECT_EQ(fs::status(earlier).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"new.txt", "old.txt"}));
}

TEST(OutputFile, FollowsALinkToARegularFileAndKeepsTheLink)
{
    const TempDir dir;
    dir.Write("target.txt", {'o', 'l', 'd'});
    // The link's target is relative, so it resolves against the folder the link is in, not the
    // working directory.
    fs::create_symlink("target.txt", dir.Path() / "link.txt");
    EXPECT_TRUE(SaveText(dir.Path() / "link.txt", "through").ok);
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.txt"));
    EXPECT_EQ(ReadText(dir.Path() / "target.txt"), "through");
}

// What the name reaches is left as it was, and the reason says what it is.
TEST(OutputFile, RefusesPipesFoldersAndLinksToThemOrToNothing)
{
    const TempDir dir;
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir.Path() / "folder");
    fs::create_symlink("pipe", dir.Path() / "link-to-pipe");
    fs::create_symlink("folder", dir.Path() / "link-to-folder");
    fs::create_symlink("missing", dir.Path() / "link-to-nothing");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe", "it is a pipe"},
        {"link-to-pipe", "it is a pipe"},
        {"folder", "it is a folder"},
        {"link-to-folder", "it is a folder"},
        {"link-to-nothing", "it is a link to a missing file"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir.Path() / c.name).string();
        const FileWriteResult result = SaveText(path, "x");
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, "cannot write " + path + ": " + c.reason);
    }
    // symlink_status does not follow links, so this also fails if the pipe was swapped for a link
    // to one.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.Path() / "pipe")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir.Path() / "folder")));
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{"folder", "link-to-folder", "link-to-nothing", "link-to-pipe", "pipe"}));
}

TEST(OutputFile, AFileNeverCommittedLeavesNothingBehind)
{
    const TempDir dir;
    {
        // The inner block ends the file's life before the folder is listed; half a report has been
        // written by then, but nothing committed it.
        OutputFile file((dir.Path() / "report.csv").string());
        ASSERT_TRUE(file.Open().ok);
        ASSERT_TRUE(file.Write(std::string_view("half a report")).ok);
    }
    EXPECT_TRUE(Names(dir.Path()).empty());
    const FileWriteResult missingFolder = SaveText(dir.Path() / "no-such-folder" / "out.txt", "x");
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_EQ(missingFolder.error,
              "cannot write " + (dir.Path() / "no-such-folder" / "out.txt").string() + ": No such file or directory");
}

// A write that fails part way (here the file size limit, which holds for root
// too) is reported, and the earlier file and the folder are as they were.
TEST(OutputFile, AFailedWriteLeavesTheEarlierFileWhole)
{
    const TempDir dir;
    const fs::path earlier = dir.Write("keep.bin", {1, 2, 3});
    constexpr rlim_t Limit = 16;
    // The limit and the ignored signal apply to the whole process, so they are set in a child and
    // end with it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ would by default end the child at the limit; when it is ignored, the write fails
        // with EFBIG, "File too large", which can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Limit, Limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Four times the limit is 64 bytes against 16 allowed, so the save cannot finish. The
        // child passes its verdict back as exit code 0 or 1, since a failed expectation there
        // would not reach the parent.
        const FileWriteResult result = SaveFile(earlier.string(), std::vector<std::uint8_t>(4 * Limit, 7));
        const bool reported = !result.ok && result.error == "cannot write " + earlier.string() + ": File too large";
        ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not reported as expected";
    EXPECT_EQ(ReadText(earlier), std::string("\x01\x02\x03"));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"keep.bin"}));
}

}  // namespace

namespace {

// A process ended by a signal while it writes leaves no temporary file, and
// the earlier file of that name stays as it was; the process still ends as
// the signal ends it.
TEST(TemporaryFiles, ASignalRemovesTheFilesBeingWritten)
{
    // Each signal gets its own folder and child, because the signal is expected to end the process
    // that receives it.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        const TempDir dir;
        const fs::path target = dir.Path() / "rows.csv";
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // the fork.
        std::ofstream(target) << "earlier";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Called in the child only, which leaves the signal handling of the test process
            // unchanged.
            RemoveTemporaryFilesOnSignals();
            OutputFile file(target.string());
            if (!file.Open().ok || !file.Write(std::string_view("half")).ok)
                ::_exit(3);
            ::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit code 3 means the file could not be opened or written, and 4 means the child
        // outlived the signal; either one fails here and is printed as part of the raw status.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        // The one entry left is the target itself; a second would be the temporary file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
        EXPECT_EQ(ReadText(target), "earlier");
    }
}

}  // namespace
