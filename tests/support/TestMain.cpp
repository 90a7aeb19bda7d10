// The test program. Every test begins as a fresh start of the game would: what an earlier test
// (or the game it played) left in the process-wide statics is put back first, so the tests
// pass in one process in any order, not only one process per test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameStatics.h"

namespace {

class FreshStartBeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { br::ResetGameStatics(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartBeforeEachTest);
    return RUN_ALL_TESTS();
}
