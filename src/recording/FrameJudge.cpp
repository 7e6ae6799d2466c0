/*
 * Judges frames one after another with tables built once from the rules. Each call refills the
 * same m_result, from which the circle, failed checks and reason are then taken, so the outcome's
 * parts describe one detector run.
 */
#include "FrameJudge.h"

#include "CountCog.h"
#include "DescribeRejection.h"

FrameJudge::FrameJudge(const ColourRules& rules, double tolerance)
    : m_rules(rules), m_tables(rules), m_tolerance(tolerance)
{
}

RulesOutcome FrameJudge::Judge(const FrameData& frame)
{
    // Replaces the last frame's result, so a reference from Result() shows the new frame after
    // this call.
    CountCog(frame, static_cast<std::uint8_t>(FrameWidth), static_cast<std::uint8_t>(FrameHeight), m_rules, m_tables,
             m_result);
    RulesOutcome outcome;
    outcome.cog = CogCircle(m_result);
    outcome.comparison = Compare(StoredCircle(frame), outcome.cog, m_tolerance);
    outcome.failed = FailedChecksOf(m_result);
    outcome.reason = DescribeRejection(m_result);
    return outcome;
}

JudgedFile FrameJudge::JudgeFile(const std::string& path)
{
    JudgedFile judged(path);
    // For an unreadable file the outcome keeps its defaults and m_result still belongs to the
    // frame judged before.
    if (judged.loaded.Ok())
        judged.outcome = Judge(judged.loaded.frame);
    return judged;
}

Circle CogCircle(const CogResult& result)
{
    return Circle{result.CogX, result.CogY, result.CogR};
}

bool AgreesWithStored(Circle stored, const CogResult& result, double tolerance)
{
    return CountsAsAgreement(Compare(stored, CogCircle(result), tolerance).verdict);
}
