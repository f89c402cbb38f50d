/*
 * Checks the language standard the tests compile under.
 */
#include <gtest/gtest.h>

// C++20 defines 202002L; later standards pass too.
TEST(Build, CompilerIsCpp20) { EXPECT_GE(__cplusplus, 202002L); }
