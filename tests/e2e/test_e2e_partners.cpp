// The real program in tmux on a couple of two men of its own: each partner's
// SPOUSE line names the other, and the S key goes from one to the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

const char* const couple_family =
    "0 HEAD\r\n1 CHAR ASCII\r\n"
    "0 @I1@ INDI\r\n1 NAME Tomas /Gruber/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1950\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME Max /Vogel/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1955\r\n1 FAMS @F1@\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n"
    "0 TRLR\r\n";

}  // namespace

TEST(PartnersEndToEnd, EachPartnerOfACoupleOfTwoMenHasTheOtherAsSpouse) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_partners_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "COUPLE.GED", std::ios::binary) << couple_family;
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_and_view(s, "COUPLE.GED", "COUPLE0")) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        std::string screen = s.screen();
        EXPECT_NE(screen.find("SUBJECT: Tomas Gruber"), std::string::npos) << screen;
        EXPECT_NE(screen.find("SPOUSE: Max Vogel"), std::string::npos) << screen;

        // S makes the spouse the subject, whose spouse is the first again.
        s.keys("s");
        ASSERT_TRUE(s.wait_for("[ Subject (2) ]")) << s.screen();
        screen = s.screen();
        EXPECT_NE(screen.find("SUBJECT: Max Vogel"), std::string::npos) << screen;
        EXPECT_NE(screen.find("SPOUSE: Tomas Gruber"), std::string::npos) << screen;
        s.keys("s");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        EXPECT_NE(s.screen().find("SPOUSE: Max Vogel"), std::string::npos) << s.screen();
    }
    fs::remove_all(dir);
}
