/*
 * Turns command-line arguments into a flat list of frame files. An argument that is not a folder
 * is taken as it stands, and a folder is replaced by the frames directly inside it, sorted by
 * number. Folder problems do not stop the listing: they become entries that carry a message, in
 * the place where the frames would have been.
 */
#include "FrameList.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view FramePrefix = "kalun";
constexpr std::string_view FrameSuffix = ".bin";

// The digits of a frame name without leading zeros: compared by length and
// then as text, they order by value however many digits there are.
std::string_view Value(const std::string& name)
{
    // The name must have passed IsFrameName, or the cuts below could run past its end.
    std::string_view digits(name);
    digits.remove_prefix(FramePrefix.size());
    digits.remove_suffix(FrameSuffix.size());
    // The last digit stays even if it is 0, so "000" becomes "0" and not an empty text.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

bool ByNumber(const std::string& a, const std::string& b)
{
    const std::string_view valueA = Value(a);
    const std::string_view valueB = Value(b);
    // "9" comes before "10" because it is shorter; as text alone it would come after.
    if (valueA.size() != valueB.size())
        return valueA.size() < valueB.size();
    if (valueA != valueB)
        return valueA < valueB;
    // kalun007.bin and kalun7.bin have the same value, so the full names decide and the order
    // stays fixed.
    return a < b;
}

void AddFolder(const std::filesystem::path& folder, std::vector<FrameSource>& sources)
{
    std::error_code error;
    std::vector<std::string> names;
    // The error_code forms keep a failure from throwing; it ends the loop and is handled below,
    // where names found so far are dropped.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (IsFrameName(name))
            names.push_back(std::move(name));
    }
    if (error) {
        sources.push_back({folder.string(), "cannot list folder " + folder.string() + ": " + error.message()});
        return;
    }
    if (names.empty()) {
        sources.push_back({folder.string(), folder.string() + ": no kalun<N>.bin frames in this folder"});
        return;
    }
    std::sort(names.begin(), names.end(), ByNumber);
    for (const std::string& name : names)
        sources.push_back({(folder / name).string(), {}});
}

}  // namespace

bool IsFrameName(const std::string& name)
{
    // The size test demands at least one digit: "kalun.bin" has 9 characters, exactly prefix plus
    // suffix, and is refused. Without it all_of would accept the empty middle.
    if (name.size() <= FramePrefix.size() + FrameSuffix.size() || !name.starts_with(FramePrefix) ||
        !name.ends_with(FrameSuffix))
        return false;
    const auto digits = std::string_view(name).substr(FramePrefix.size(), name.size() - FramePrefix.size() - FrameSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<FrameSource> ListFrameSources(const std::vector<std::string>& arguments)
{
    std::vector<FrameSource> sources;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // A path that cannot be examined counts as no folder here and is listed like a file.
        if (std::filesystem::is_directory(argument, error))
            AddFolder(argument, sources);
        else
            sources.push_back({argument, {}});
    }
    return sources;
}
