/*
 * Reduces a scan row to plain values; a row without a second comparison gets its one verdict in
 * both fields.
 */
#include "ListedRow.h"

#include "ScanMark.h"

ListedRow ListedRowOf(const ScanRow& row)
{
    ListedRow listed;
    listed.stored = row.stored;
    listed.cog = row.cog;
    listed.verdict = row.comparison.verdict;
    listed.deviceVerdict = row.against ? row.against->comparison.verdict : row.comparison.verdict;
    listed.mark = MarkOf(row);
    listed.readable = row.Readable();
    return listed;
}
