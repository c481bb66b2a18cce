#include <gtest/gtest.h>
TEST(HostPlaceholder, Builds) {}
