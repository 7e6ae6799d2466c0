/*
 * Runs the detector for one set of rules and keeps its latest result. Setting the rules rebuilds
 * the lookup tables, counting overwrites the stored result, and finding counts first, then draws
 * from that result.
 */
#include "Cog06.h"

#include <utility>

#include "CountCog.h"
#include "DrawCog.h"

namespace {

const ColourTables& DeviceTables()
{
    static const ColourTables tables(DeviceColourRules());
    return tables;
}

}  // namespace

// m_tables reads m_rules, not the moved-from parameter; this relies on m_rules being declared
// first.
Cog06::Cog06(ColourRules rules) : m_rules(std::move(rules)), m_tables(m_rules) {}

void Cog06::SetRules(ColourRules rules)
{
    m_rules = std::move(rules);
    m_tables = ColourTables(m_rules);
}

bool Cog06::Matches(std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    // Stays on the device's rules even after SetRules.
    return DeviceTables().Matches(luma, u, v);
}

const CogResult& Cog06::Count(const FrameData& frame, std::uint8_t width, std::uint8_t height)
{
    CountCog(frame, width, height, m_rules, m_tables, m_result);
    return m_result;
}

void Cog06::FindCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, std::uint8_t& cogX,
                    std::uint8_t& cogY, std::uint8_t& cogR, PictureSurface& markSurface,
                    PictureSurface& columnPlot, PictureSurface& rowPlot)
{
    Count(frame, width, height);
    DrawCog(m_result, markSurface, columnPlot, rowPlot);
    cogX = m_result.CogX;
    cogY = m_result.CogY;
    cogR = m_result.CogR;
}
