#include <gtest/gtest.h>

#include "support/PlayHarness.h"

namespace DrawTesting {
TEST(Picture, Placeholder) {}
} // namespace DrawTesting
