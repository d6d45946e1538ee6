/*
 * Decides from the tokens alone, without running anything, whether the order of the records
 * matters to a statement. Both entry points hand EveryToken a test that ends the scan at the first
 * token it refuses. They share KeepsNothing and differ in what else they refuse.
 */
#include "calc/StatementOrder.h"

#include "calc/ErrDefs.h"
#include "storage/utils/ResString.h"
#include "support/Collate.h"

#include <algorithm>

namespace {

// The built-ins that stop, show, write out or move to another record.
constexpr std::uint16_t OrderBoundBuiltIns[] = {2640, 2641, 2647, 2648, 2651};
// The built-in that reads a field of another record.
constexpr std::uint16_t OtherRecordBuiltIn = 2644;

bool Names(const char* text, std::uint16_t id)
{
    return CollateCompareNoCase(LoadResString(id).c_str(), text) == 0;
}

bool IsOrderBound(const char* name)
{
    return std::any_of(std::begin(OrderBoundBuiltIns), std::end(OrderBoundBuiltIns),
                       [name](std::uint16_t id) { return Names(name, id); });
}

// An unknown name is no objection, as the names of the statement itself come back that way; a
// token with another error is refused.
bool KeepsNothing(const QX_Token& token)
{
    return (!token.error || token.error == QX_ErrDefs::errUnknownIdent) && token.code != QX_Tok::Var &&
           token.code != QX_Tok::Global && !IsOrderBound(token.text);
}

} // namespace

// Reading another record is allowed here: with assignments refused, the query changes no field
// that a later read could see.
bool AnswersInAnyOrder(const char* query)
{
    return EveryToken(query, [](const QX_Token& token) { return KeepsNothing(token) && token.code != QX_Tok::Assign; });
}

bool ChangesInAnyOrder(const char* statement)
{
    return EveryToken(statement,
                      [](const QX_Token& token) { return KeepsNothing(token) && !Names(token.text, OtherRecordBuiltIn); });
}
