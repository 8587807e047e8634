// The real program in tmux on a small family of its own: a daughter whose
// record names her natural parents' family first and her stepparents' second
// shows her natural mother and father in the subject box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// Checks that a child listed in two families is shown with the parents of the first. Clara is a
// CHIL of both families, so apart from the note only the order of her FAMC lines, F1 before F2,
// marks Robert and Helen as her natural parents. The test converts this text with the real program
// and reads the subject box.
const char* const step_family =
    "0 HEAD\r\n1 CHAR ASCII\r\n"
    "0 @I1@ INDI\r\n1 NAME Robert /Ashby/\r\n1 SEX M\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME Helen /Marsh/\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
    "0 @I3@ INDI\r\n1 NAME George /Pell/\r\n1 SEX M\r\n1 FAMS @F2@\r\n"
    "0 @I4@ INDI\r\n1 NAME Agnes /Pell/\r\n1 SEX F\r\n1 FAMS @F2@\r\n"
    "0 @I5@ INDI\r\n1 NAME Clara /Ashby/\r\n1 SEX F\r\n1 BIRT\r\n2 DATE 3 MAY 1871\r\n"
    "1 FAMC @F1@\r\n1 FAMC @F2@\r\n"
    "1 NOTE Natural daughter of Robert and Helen, stepdaughter of George and Agnes.\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I5@\r\n"
    "0 @F2@ FAM\r\n1 HUSB @I3@\r\n1 WIFE @I4@\r\n1 CHIL @I5@\r\n"
    "0 TRLR\r\n";

}  // namespace

TEST(BirthParentsEndToEnd, DaughterWithAStepfamilyShowsHerNaturalMother) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_birth_parents_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, so the conversion starts
    // from STEP.GED alone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "STEP.GED", std::ios::binary) << step_family;
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_and_view(s, "STEP.GED", "STEP0")) << s.screen();
        // Chooses Clara by number, 5 as in @I5@, so no name search is involved.
        s.keys("5 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (5) ]")) << s.screen();
        const std::string screen = s.screen();
        EXPECT_NE(screen.find("SUBJECT: Clara Ashby"), std::string::npos) << screen;
        EXPECT_NE(screen.find("MOTHER: Helen Marsh"), std::string::npos) << screen;
        EXPECT_NE(screen.find("FATHER: Robert Ashby"), std::string::npos) << screen;
        // Searches the whole screen, and her note names Agnes too, so this also fails if the note
        // is displayed here.
        EXPECT_EQ(screen.find("Agnes"), std::string::npos) << "the stepmother is not shown as her mother\n" << screen;
    }
    fs::remove_all(dir);
}
