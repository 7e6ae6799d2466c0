/*
 * Copies the row and overwrites only its judgement, so file, stored circle, note and frame stay.
 */
#include "AgainstRow.h"

ScanRow AgainstRow(const ScanRow& row)
{
    if (!row.against)
        return row;
    ScanRow seen = row;
    seen.cog = row.against->cog;
    seen.comparison = row.against->comparison;
    seen.failed = row.against->failed;
    seen.reason = row.against->reason;
    seen.against.reset();
    return seen;
}
