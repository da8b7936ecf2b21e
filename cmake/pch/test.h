// The test framework and the standard library.
#include "std.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
