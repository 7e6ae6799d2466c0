/*
 * Saves bytes or an image through QSaveFile, which collects the output in a temporary file until
 * it is committed. Each save opens, writes and commits in that order; an exception on the way
 * skips the commit, and the unfinished output is discarded with the QSaveFile object. Comparing
 * the output with the input is a separate step, which a caller has to take before saving.
 */
#include "OutputFile.h"

#include <QImage>
#include <QSaveFile>
#include <QString>

#include <filesystem>

#include "ToolError.h"

namespace {

QString LocalPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

[[noreturn]] void CannotWrite(const std::string& path, const QSaveFile& file)
{
    throw ToolError("cannot write " + path + ": " + file.errorString().toStdString());
}

// A save puts a new file in place of the one the name resolves to, following
// links. A device, pipe or folder reached that way must never be replaced.
void OpenForSaving(QSaveFile& file, const std::string& path)
{
    std::error_code error;
    // With an error_code this does not throw. A path that is missing or cannot be examined counts
    // as not existing, and open() below then creates the file or gives the reason it cannot.
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw ToolError("cannot write " + path + ": not a regular file");
    if (!file.open(QIODevice::WriteOnly))
        CannotWrite(path, file);
}

void Commit(QSaveFile& file, const std::string& path)
{
    // Buffered bytes may reach the disk only now, so a write error can first show here.
    if (!file.commit())
        CannotWrite(path, file);
}

}  // namespace

void RefuseOverwritingInput(const std::string& input, const std::string& output)
{
    std::error_code error;
    // Compares the files themselves, so another spelling of the path or a link to the input is
    // caught. An output that does not exist yet gives false, as does a failed comparison.
    if (std::filesystem::equivalent(input, output, error))
        throw ToolError(output + " is the input file; choose another output", ExitBadArguments);
}

void SaveBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    QSaveFile file(LocalPath(path));
    OpenForSaving(file, path);
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        CannotWrite(path, file);
    Commit(file, path);
}

void SaveImage(const QImage& image, const std::string& path, const char* format)
{
    QSaveFile file(LocalPath(path));
    OpenForSaving(file, path);
    if (!image.save(&file, format))
        throw ToolError("cannot write " + path + ": the image could not be encoded as " + format);
    Commit(file, path);
}
