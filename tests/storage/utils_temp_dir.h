// The tests' scratch directory, under the name the storage tests know it by.
#pragma once

#include "support/TempDir.h"
