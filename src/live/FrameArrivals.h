#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FileStamp.h"

// Decides, from looks at the frame files of a followed folder, when a frame
// has been written whole, so that each version of a frame is judged once and
// never half-written. It does no I/O: the follower looks at the files and
// says what it saw.
//
// A version of a frame is whole when
// - it has grown to FrameBytes: the device writes a frame front to back, so a
//   new file, or one seen shorter, is whole at that length;
// - or it has not changed for the settle time: a writer that stopped early
//   leaves a short file, judged as short; a frame overwritten in place at
//   full length, or a long file, shows by its length only that it is there.
// A writer's close says nothing: it may have been the previous writer's, and
// a capture may open the file again to append.
// A judged frame is judged again only as a new version: a file put in its
// place (created, moved in, or another inode), or its bytes changed other
// than by appending past the frame, which are never read. Judged frames are
// forgotten once quiet for a while, so memory follows the frames being
// written, not the length of the session.
class FrameArrivals {
public:
    using Clock = std::chrono::steady_clock;

    // How long a judged frame is remembered after its last event: far longer
    // than an event takes to arrive, so no late event of a judged write makes
    // it look new.
    static constexpr std::chrono::seconds JudgedMemory{5};

    explicit FrameArrivals(std::chrono::milliseconds settle) : m_settle(settle) {}

    // What a look at frame `name` found: its stamp, or none when it is gone.
    // `putInPlace`: the name was created, moved in or removed since the last look.
    void Look(const std::string& name, const std::optional<FileStamp>& stamp, Clock::time_point now,
              bool putInPlace = false);

    struct Whole {
        std::string name;
        FileStamp stamp;  // as it was when found whole
    };
    // The frames whole by `now` and not yet judged, by frame number.
    std::vector<Whole> WholeBy(Clock::time_point now) const;
    // `name` was judged, in the version WholeBy gave.
    void Judged(const std::string& name, Clock::time_point now);
    // When the next frame that stopped growing counts as whole, if any is
    // being written.
    std::optional<Clock::time_point> NextSettle() const;
    // Every frame name being followed, for a fresh look at each.
    std::vector<std::string> Names() const;

private:
    struct Arrival {
        FileStamp stamp;
        bool judged = false;
        // FrameBytes proves this version whole: it is new or was seen shorter.
        bool grewToFrame = true;
        Clock::time_point settleAt;  // being written: whole from then on
        Clock::time_point lastSeen;  // judged: forgotten after JudgedMemory
    };

    void LookAtJudged(Arrival& arrival, const FileStamp& stamp, Clock::time_point now, bool putInPlace);
    void Changed(Arrival& arrival, const FileStamp& stamp, Clock::time_point now, bool putInPlace);
    bool IsWhole(const Arrival& arrival, Clock::time_point now) const;
    void ForgetQuietJudged(Clock::time_point now);

    std::chrono::milliseconds m_settle;
    std::map<std::string, Arrival> m_arrivals;
    Clock::time_point m_nextForget;  // a sweep over all frames at most once a second
};
