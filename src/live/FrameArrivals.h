#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "FileStamp.h"
#include "FolderWatch.h"

// A frame at its full length that stays unchanged this long, its writer not
// having closed it, is whole: longer than a capture's pause between two
// pieces of a frame (a frame set to its length first and then filled in,
// as mmap-based captures and network clients do, is full length all along).
inline constexpr std::chrono::milliseconds DefaultSettle{1000};
// A short file that stays unchanged this long, its writer not having closed
// it, is judged as short. A writer's close is the usual word, and the system
// closes the files of a writer that dies, so this only ends the wait for a
// writer that stalls with the file open: longer than a memory card's
// write stalls and two network retransmissions (1 s, then 2 s), so a slow
// writer's pause is not taken for its end.
inline constexpr std::chrono::milliseconds ShortFileSettle{5000};

// Decides, from what the follower itself observed of the frame files of a
// followed folder, when a version of a frame is whole, so that each version
// is judged once and never half-written. It does no I/O and reads no clock:
// the follower looks at the files and says what it saw and when.
//
// A version is whole when
// - its writer closed it after its last write, or renamed it into place;
// - or it stayed the same (FileStamp) on two looks a settle time apart:
//   `settle` for a file at least FrameBytes long, `shortSettle` for a
//   shorter one, which is then judged as short.
// What a file says of itself (its mtime's age, its length) never counts.
// An entry that is no regular file (a pipe, a folder named as a frame, a
// link to nothing) is whole at once, to be judged as the error a scan gives.
// A judged version is remembered by its stamp, so a late event on an
// unchanged file judges nothing; a new stamp is a new version, judged once
// whole. At most `judgedMemory` judged versions are remembered, the longest
// judged forgotten first (an eighth of them at a time, so the search for
// them costs little a frame), so memory follows the frames being written,
// not the length of the session.
class FrameArrivals {
public:
    using Clock = std::chrono::steady_clock;

    // About an hour of frames at 30 a second, at about 100 bytes each.
    static constexpr std::size_t JudgedMemory = 100'000;

    explicit FrameArrivals(std::chrono::milliseconds settle = DefaultSettle,
                           std::chrono::milliseconds shortSettle = ShortFileSettle,
                           std::size_t judgedMemory = JudgedMemory);

    // What a look at frame `name` at `now` found: its stamp, or none when it
    // is gone; `events`: what the system said of it since the last look.
    void Look(const std::string& name, const std::optional<FileStamp>& stamp, Clock::time_point now,
              const NameEvents& events = {});

    struct Whole {
        std::string name;
        FileStamp stamp;     // the version found whole
        bool again = false;  // judged before, and whole again only for other rules (JudgeAllAgain)
    };
    // The versions whole by the looks so far and not yet judged, by frame number.
    std::vector<Whole> WholeVersions() const;
    // `name` was judged, in the version WholeVersions gave.
    void Judged(const std::string& name);
    // Every judged version is whole again, to be judged anew (other rules).
    void JudgeAllAgain();
    // `name` was judged as `stamp` before these looks began (by an earlier
    // follower): when the last look found that very version, it counts as
    // judged. Whether it did.
    bool JudgedBefore(const std::string& name, const FileStamp& stamp);

    // The versions judged and remembered, by frame name: what a later
    // follower with the same rules need not judge again.
    std::map<std::string, FileStamp> JudgedVersions() const;

    // Whether frame `name`, not judged yet, was at its full length at the
    // last look: it is whole by the settle time at the latest.
    bool FullLengthAtLastLook(const std::string& name) const;

    // When the next frame being written is due a second look, if any is.
    std::optional<Clock::time_point> NextLook() const;
    // The frames due a second look by `now`.
    std::vector<std::string> DueBy(Clock::time_point now) const;
    // Every frame name being followed, by frame number, for a fresh look at each.
    std::vector<std::string> Names() const;

private:
    struct Arrival {
        FileStamp stamp;                   // as last seen
        Clock::time_point unchangedSince;  // the first look that saw `stamp`
        Clock::time_point lastLook;
        bool finished = false;  // closed after its last write or renamed in, as `stamp`
        bool again = false;     // `stamp` was judged before (JudgeAllAgain)
    };
    struct Judgement {
        FileStamp stamp;
        std::uint64_t order = 0;  // the how-manieth judged: the lowest are forgotten first
    };

    Clock::time_point DueAt(const Arrival& arrival) const;
    bool IsWhole(const Arrival& arrival) const;
    void ForgetLongestJudged();

    Clock::duration m_settle;
    Clock::duration m_shortSettle;
    std::size_t m_judgedMemory;
    std::map<std::string, Arrival> m_writing;  // versions not judged yet
    std::unordered_map<std::string, Judgement> m_judged;
    std::uint64_t m_judgedCount = 0;
};
