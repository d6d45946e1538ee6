/*
 * Hands out a function-local static, built on the first call and shared by reference.
 */
#include "exchange/replace/ReplaceStruct.h"

TReplaceStruct& ReplaceSettings()
{
    static TReplaceStruct settings;
    return settings;
}
