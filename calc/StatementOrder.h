// Whether a statement run over many records may visit them in any order
// (in file order, which reads the data file from front to back) and give
// what the run in index order gives.
#pragma once

#include "calc/Scanner.h"

// True when allowed holds for every token of the statement. The
// statement's own names are not in this scanner's table; their texts come
// back with the unknown-name error.
template <class Allowed>
bool EveryToken(const char* statement, Allowed allowed)
{
    QX_DataBase names(16, 256);
    QX_Scanner scanner(&names);
    scanner.SetText(statement);
    QX_Token token;
    for (;;) {
        scanner.NextToken(token);
        if (token.code == QX_Tok::End)
            return true;
        if (!allowed(token))
            return false;
    }
}

// A query whose every answer depends on that record alone: no assignment
// or declaration (a variable keeps its value from record to record) and no
// built-in whose effects follow the order of the records.
bool AnswersInAnyOrder(const char* query);
// A calculation whose changes to each record depend on that record alone:
// as above, but assigning to the record's fields, and reading no other
// record (another may have been changed already, or not yet).
bool ChangesInAnyOrder(const char* statement);
