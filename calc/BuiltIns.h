// The fifteen functions a statement bound to a document can call. Their
// names are texts of the string table; each gets its arguments as texts and
// gives a text. Whole-number arguments are read as atol reads them (a text
// that does not start with a number is 0), dates are packed YYYYMMDD.
//
//   AbbruchMitEscape          fails with "Abbruch durch Benutzer!" after Esc or Enter
//   Meldungsfenster(t)        a message box with t
//   TextZuDatum(t)            the date t holds, or -1
//   AktSatzNr                 the loaded record's number, from 1
//   FeldInhalt(r, f)          field f of record r as stored (both from 1)
//   FeldNr(name)              the number (from 1) of the field of that identifier
//   LetzteSatzNr              the number of records
//   SchreibeInClipboard(t)    collects t for the clipboard
//   SchreibeInDatei(name, t)  collects t for the file the first call names
//   DatumZuText(d)            d.m.yyyy
//   TextZuZahl(t)             the number with six decimals
//   GeheZu(r)                 loads record r; 1
//   SuchWort                  the search word of the last search
//   TageBis(t)                days from today to t's day and month this year
//   AktDatum                  today
#pragma once

#include "support/TDate.h"
#include "support/string.h"

#include <cstdint>

class QX_QueryCache;

// The search word of the last search: set by each search run, read by
// SuchWort; empty until the first search.
extern string SearchWord;

// Defines the functions on the binding, in their fixed order; a name
// already taken keeps its first meaning.
void DefineBuiltIns(QX_QueryCache& cache);

// Where today's date comes from (null: the system's local date).
using TodayFunction = TDate (*)();
void SetTodayFunction(TodayFunction today);
