#include "FrameArrivals.h"

#include <algorithm>

#include "FrameConstants.h"
#include "FrameList.h"

void FrameArrivals::Look(const std::string& name, const std::optional<FileStamp>& stamp, Clock::time_point now,
                         bool putInPlace)
{
    if (!stamp) {
        m_arrivals.erase(name);
        return;
    }
    const auto found = m_arrivals.find(name);
    if (found == m_arrivals.end()) {
        // A file first seen may have stopped growing long before (a frame
        // left over from an earlier session): its quiet time counts.
        const auto quiet = std::min<Clock::duration>(QuietFor(*stamp), m_settle);
        m_arrivals.emplace(name, Arrival{*stamp, false, true, now + m_settle - quiet, now});
        return;
    }
    Arrival& arrival = found->second;
    if (arrival.judged)
        LookAtJudged(arrival, *stamp, now, putInPlace);
    else if (*stamp != arrival.stamp || putInPlace)
        Changed(arrival, *stamp, now, putInPlace);
}

void FrameArrivals::LookAtJudged(Arrival& arrival, const FileStamp& stamp, Clock::time_point now, bool putInPlace)
{
    arrival.lastSeen = now;
    // A late event of writes the judged version already held.
    if (stamp == arrival.stamp)
        return;
    const bool appendedPastFrame = !putInPlace && stamp.SameFile(arrival.stamp) && arrival.stamp.size >= FrameBytes &&
                                   stamp.size > arrival.stamp.size;
    if (appendedPastFrame) {
        arrival.stamp = stamp;
        return;
    }
    arrival.judged = false;
    arrival.grewToFrame = false;
    Changed(arrival, stamp, now, putInPlace);
}

void FrameArrivals::Changed(Arrival& arrival, const FileStamp& stamp, Clock::time_point now, bool putInPlace)
{
    if (putInPlace || !stamp.SameFile(arrival.stamp) || stamp.size < FrameBytes)
        arrival.grewToFrame = true;
    arrival.stamp = stamp;
    arrival.settleAt = now + m_settle;
}

bool FrameArrivals::IsWhole(const Arrival& arrival, Clock::time_point now) const
{
    if (arrival.judged)
        return false;
    return (arrival.grewToFrame && arrival.stamp.size == FrameBytes) || now >= arrival.settleAt;
}

std::vector<FrameArrivals::Whole> FrameArrivals::WholeBy(Clock::time_point now) const
{
    std::vector<Whole> whole;
    for (const auto& [name, arrival] : m_arrivals) {
        if (IsWhole(arrival, now))
            whole.push_back({name, arrival.stamp});
    }
    std::sort(whole.begin(), whole.end(), [](const Whole& a, const Whole& b) { return ByFrameNumber(a.name, b.name); });
    return whole;
}

void FrameArrivals::Judged(const std::string& name, Clock::time_point now)
{
    ForgetQuietJudged(now);
    const auto found = m_arrivals.find(name);
    if (found == m_arrivals.end())
        return;
    found->second.judged = true;
    found->second.lastSeen = now;
}

void FrameArrivals::ForgetQuietJudged(Clock::time_point now)
{
    if (now < m_nextForget)
        return;
    m_nextForget = now + std::chrono::seconds(1);
    std::erase_if(m_arrivals, [now](const auto& entry) {
        return entry.second.judged && now - entry.second.lastSeen > JudgedMemory;
    });
}

std::optional<FrameArrivals::Clock::time_point> FrameArrivals::NextSettle() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [name, arrival] : m_arrivals) {
        if (!arrival.judged && (!next || arrival.settleAt < *next))
            next = arrival.settleAt;
    }
    return next;
}

std::vector<std::string> FrameArrivals::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, arrival] : m_arrivals)
        names.push_back(name);
    return names;
}
