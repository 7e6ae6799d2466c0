/*
 * Keeps the state of each followed frame in two maps: versions awaiting judgement in m_writing,
 * judged ones in m_judged. Look files what was seen, WholeVersions offers what is ready, and
 * Judged moves a name from the first map to the second; JudgeAllAgain moves names back. A name is
 * in both while a judged frame is being rewritten. Nothing here locks, so calls must not overlap.
 */
#include "FrameArrivals.h"

#include <algorithm>

#include "FrameConstants.h"
#include "FrameList.h"

// A short file never settles sooner than a full-length one: with settle 6000 and shortSettle 5000,
// both wait 6000 ms.
FrameArrivals::FrameArrivals(std::chrono::milliseconds settle, std::chrono::milliseconds shortSettle,
                             std::size_t judgedMemory)
    : m_settle(settle),
      m_shortSettle(std::max(settle, shortSettle)),
      m_judgedMemory(std::max<std::size_t>(judgedMemory, 1))
{
}

void FrameArrivals::Look(const std::string& name, const std::optional<FileStamp>& stamp, Clock::time_point now,
                         const NameEvents& events)
{
    // A vanished frame loses its judged stamp too, so a file that reappears under the name is
    // judged even with the same stamp.
    if (!stamp) {
        m_writing.erase(name);
        m_judged.erase(name);
        return;
    }
    const auto judged = m_judged.find(name);
    if (judged != m_judged.end() && judged->second.stamp == *stamp) {
        // A late event, or a writer back to the judged bytes: nothing new to judge.
        m_writing.erase(name);
        return;
    }
    const bool finished = events.closedAfterWrite || events.renamedIn || !stamp->regular;
    const auto [found, first] = m_writing.try_emplace(name);
    Arrival& arrival = found->second;
    // A new stamp restarts the settle time and discards an earlier close, since that close
    // belonged to a version now overwritten.
    if (first || *stamp != arrival.stamp) {
        arrival.stamp = *stamp;
        arrival.unchangedSince = now;
        arrival.finished = finished;
        arrival.again = false;
    } else {
        // Closed with nothing written since the last look: that version is the writer's last.
        arrival.finished = arrival.finished || finished;
    }
    arrival.lastLook = now;
}

FrameArrivals::Clock::time_point FrameArrivals::DueAt(const Arrival& arrival) const
{
    // With the default times, a version first seen at 10 s is due at 11 s at full length, at 15 s
    // when short.
    return arrival.unchangedSince + (arrival.stamp.size >= FrameBytes ? m_settle : m_shortSettle);
}

bool FrameArrivals::IsWhole(const Arrival& arrival) const
{
    // Compares the last look, not the present time: a version becomes whole only once a look at or
    // after its due time found it unchanged.
    return arrival.finished || arrival.lastLook >= DueAt(arrival);
}

std::vector<FrameArrivals::Whole> FrameArrivals::WholeVersions() const
{
    std::vector<Whole> whole;
    for (const auto& [name, arrival] : m_writing) {
        if (IsWhole(arrival))
            whole.push_back({name, arrival.stamp, arrival.again});
    }
    std::sort(whole.begin(), whole.end(), [](const Whole& a, const Whole& b) { return ByFrameNumber(a.name, b.name); });
    return whole;
}

// Records the stamp of the last look, so no Look at this name may come between WholeVersions and
// this call, or a version nobody judged could be remembered as judged.
void FrameArrivals::Judged(const std::string& name)
{
    const auto found = m_writing.find(name);
    if (found == m_writing.end())
        return;
    const FileStamp stamp = found->second.stamp;
    m_writing.erase(found);
    m_judged.erase(name);
    m_judged.emplace(name, Judgement{stamp, ++m_judgedCount});
    if (m_judged.size() > m_judgedMemory)
        ForgetLongestJudged();
}

void FrameArrivals::ForgetLongestJudged()
{
    std::vector<std::uint64_t> orders;
    orders.reserve(m_judged.size());
    for (const auto& [name, judgement] : m_judged)
        orders.push_back(judgement.order);
    // With a limit of 100000 and 100001 entries this is 1 + 12500 - 1 = 12500: that many of the
    // lowest orders go and 87501 entries stay.
    const std::size_t forgotten = m_judged.size() - m_judgedMemory + std::max<std::size_t>(1, m_judgedMemory / 8) - 1;
    std::nth_element(orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(forgotten), orders.end());
    const std::uint64_t kept = orders[forgotten];  // the oldest order kept
    std::erase_if(m_judged, [kept](const auto& entry) { return entry.second.order < kept; });
}

bool FrameArrivals::JudgedBefore(const std::string& name, const FileStamp& stamp)
{
    const auto found = m_writing.find(name);
    if (found == m_writing.end() || found->second.stamp != stamp)
        return false;
    Judged(name);
    return true;
}

void FrameArrivals::JudgeAllAgain()
{
    for (const auto& [name, judgement] : m_judged) {
        // A version being written there now is judged once whole, as before.
        const auto [found, first] = m_writing.try_emplace(name);
        // Marked finished, so the empty times are never consulted.
        if (first)
            found->second = Arrival{judgement.stamp, {}, {}, true, true};
    }
    m_judged.clear();
}

bool FrameArrivals::FullLengthAtLastLook(const std::string& name) const
{
    const auto found = m_writing.find(name);
    return found != m_writing.end() && found->second.stamp.size >= FrameBytes;
}

std::map<std::string, FileStamp> FrameArrivals::JudgedVersions() const
{
    std::map<std::string, FileStamp> judged;
    for (const auto& [name, judgement] : m_judged)
        judged.emplace_hint(judged.end(), name, judgement.stamp);
    return judged;
}

std::optional<FrameArrivals::Clock::time_point> FrameArrivals::NextLook() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [name, arrival] : m_writing) {
        // Whole versions wait for judgement, not for a look; their past due times would otherwise
        // be returned here again and again.
        if (!IsWhole(arrival) && (!next || DueAt(arrival) < *next))
            next = DueAt(arrival);
    }
    return next;
}

std::vector<std::string> FrameArrivals::DueBy(Clock::time_point now) const
{
    std::vector<std::string> due;
    for (const auto& [name, arrival] : m_writing) {
        // Each name returned needs a Look afterwards: only that moves lastLook on, and until then
        // the same names stay due.
        if (!IsWhole(arrival) && DueAt(arrival) <= now)
            due.push_back(name);
    }
    return due;
}

std::vector<std::string> FrameArrivals::Names() const
{
    std::vector<std::string> names;
    names.reserve(m_writing.size() + m_judged.size());
    for (const auto& [name, arrival] : m_writing)
        names.push_back(name);
    for (const auto& [name, judgement] : m_judged) {
        if (!m_writing.contains(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), ByFrameNumber);
    return names;
}
