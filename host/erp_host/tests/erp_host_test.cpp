#include <gtest/gtest.h>
TEST(ErpHost, Placeholder) {}
