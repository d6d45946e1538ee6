// A calculation over every record of a document: the statement compiled
// once on a binding and evaluated on each record, every record it changed
// written back in one batch of updates of the data manager.
//
// Rules it keeps:
//  1. Records change in index order up to the first record whose
//     evaluation fails: that one and those after it keep their values.
//  2. A record that cannot be read is left alone, and the run goes on.
//  3. A write-back that fails ends the run; the batch then takes back what
//     it had not completed.
// A statement whose changes depend on each record alone visits the records
// in file order, which reads the data file from front to back, and then
// takes back what it changed at and after the first record that failed:
// the same records change, in the same way.
#pragma once

#include <cstdint>

class QX_QueryCache;

struct TCalcResult {
    const char* Error = nullptr;    // the language's error text, null when none
    std::int32_t ErrorRecord = -1;  // index position of the record it arose at (0 for a compile error)
    bool Written = true;            // every change went out
};

// Runs statement on cache (made for the calculation: ValuesOnDemand is set
// here) over every record of its document, the gauge shown through the
// document's host.
TCalcResult RunCalculation(QX_QueryCache& cache, const char* statement);
