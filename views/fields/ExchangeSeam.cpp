/*
 * Keeps one program-wide pointer to the seam in charge; null selects NothingYet, so it never
 * dangles empty.
 */
#include "views/fields/ExchangeSeam.h"

namespace {

TExchangeSeam NothingYet;
TExchangeSeam* Current = &NothingYet;

} // namespace

TExchangeSeam& TheExchangeSeam()
{
    return *Current;
}

TExchangeSeam* SetExchangeSeam(TExchangeSeam* seam)
{
    TExchangeSeam* previous = Current;
    Current = seam ? seam : &NothingYet;
    return previous;
}
