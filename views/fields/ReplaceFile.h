// A file written beside its target and put in its place whole: a failed or
// interrupted write leaves the old file as it was.
#pragma once

#include "support/TFile.h"

#include <functional>

// write gets the new file open for writing; false from it (or a failed
// write, flush or close) keeps the old file and removes the new one.
bool ReplaceFileWhole(const char* path, const std::function<bool(TFile&)>& write);
