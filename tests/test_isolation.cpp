// Every test starts from the engine's own error output (standard output), as
// a test run in a process of its own does: opening a database points the
// index engine's error lines at the screen, and that choice would otherwise
// carry into the tests that follow it in one run of the test binary.
#include <gtest/gtest.h>

#include "index/index.h"

namespace {

struct error_writer_reset : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { index_error_writer = nullptr; }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new error_writer_reset);
    return true;
}();

}  // namespace
