#include <gtest/gtest.h>
#include <string>

// The test binary knows where the sources are, so fixtures and the corpus can be found.
TEST(Build, SourceDirKnown) { EXPECT_FALSE(std::string(KS_SOURCE_DIR).empty()); }
