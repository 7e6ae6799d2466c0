#include "RecordingScan.h"

#include <utility>

#include "AgainstRow.h"
#include "Coalescer.h"

namespace {

// Hands the list's part of each row on in batches (Coalescer), tallying on
// the way the outcomes of other rules run beside, if any. The end of the
// scan carries its own summaries: its last batch may still wait for its turn
// when the end arrives, so the list's counts can be short at that moment.
class BatchingSink : public ScanSink {
public:
    using Deliver = Coalescer<std::vector<ListedRow>>::Deliver;

    BatchingSink(const JobRunner::Post& post, Deliver deliver, bool tallyAgainst)
        : m_batches(post, std::move(deliver), ListDeliveryInterval), m_tallyAgainst(tallyAgainst)
    {
    }

    void Row(std::size_t, const ScanRow& row) override
    {
        if (m_tallyAgainst && row.against)
            m_against.Add(AgainstRow(row));
        const ListedRow listed = ListedRowOf(row);
        m_batches.Add([&listed](std::vector<ListedRow>& rows) { rows.push_back(listed); });
    }

    void Flush() { m_batches.Flush(); }

    ScanSummary AgainstSummary() const { return m_against.Summary(); }

private:
    Coalescer<std::vector<ListedRow>> m_batches;
    bool m_tallyAgainst;
    ScanTally m_against;
};

}  // namespace

RecordingScan::RecordingScan(QObject* parent) : QObject(parent), m_job(new JobRunner(this))
{
    connect(m_job, &JobRunner::Failed, this, &RecordingScan::Failed);
}

void RecordingScan::Start(std::vector<FrameSource> sources, const ColourRules& rules,
                          std::optional<ColourRules> against)
{
    m_done = 0;
    const std::size_t total = sources.size();
    auto deliver = [this, total](std::vector<ListedRow> rows) {
        m_done += rows.size();
        Q_EMIT RowsScanned(rows, m_done, total);
    };
    ScanOptions options;
    options.rules = rules;
    options.against = std::move(against);
    // The same rules beside give the same outcomes: their summary is the
    // rules' own, and nothing is tallied twice.
    const bool tallyAgainst = options.against && options.against != options.rules;
    m_job->Start(
        [this, sources = std::move(sources), options = std::move(options), deliver = std::move(deliver), tallyAgainst](
            std::stop_token stop, const JobRunner::Progress&, const JobRunner::Post& post) -> JobRunner::Finish {
            BatchingSink sink(post, deliver, tallyAgainst);
            const ScanSummary summary = ScanFrames(sources, options, sink, stop);
            sink.Flush();
            const ScanSummary beside = tallyAgainst ? sink.AgainstSummary() : summary;
            return [this, summary, beside] { Q_EMIT Finished(summary, beside); };
        });
}

void RecordingScan::Stop()
{
    m_job->Stop();
}
