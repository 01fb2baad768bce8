#include <ostream>

#include "RoundFixture.hpp"
#include "support/CaseNames.hpp"

using namespace round_testing;

namespace {

struct PictureCase {
    int mode;
    const char* file;
};

// Shown by gtest in place of the raw bytes of the case.
[[maybe_unused]] void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.file;
}

class RoundPicture : public ::testing::TestWithParam<PictureCase> {};

// A round five seconds in, drawn headless: the street, the spotlight (dark modes) and the
// characters, written out for people to look at.
TEST_P(RoundPicture, FiveSecondsIn) {
    Round round(GetParam().mode, 11);
    round.app.enableDisplay(960, 640);
    round.start();
    round.app.advance(5000);
    const auto file = round.app.writeFrame(GetParam().file);
    EXPECT_TRUE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundPicture,
                         ::testing::Values(PictureCase{zorvane::kNormalMode, "round-normal.png"},
                                           PictureCase{zorvane::kDaytimeMode, "round-daytime.png"},
                                           PictureCase{zorvane::kEndlessmode, "round-endless.png"}),
                         [](const auto& c) { return testing_support::caseName(c.param.file); });

}  // namespace
