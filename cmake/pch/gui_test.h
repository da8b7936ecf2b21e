// The toolkit, the test framework and the standard library.
#include "std.h"
#include "view/wxcompat.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
