// The real program in tmux on a UTF-8 file: accented names are drawn as the
// same letters in the subject box and in the list of last names, one cell
// each, so a long row of the family box stays on its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> out;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The cells of a captured line: its characters, each of one column.
int cells(const std::string& line) {
    int n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

TEST(AccentsEndToEnd, AccentedNamesInTheSubjectBoxTheListAndTheFamilyBox) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_accents_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The daughter's names fill their fields, 30 and 18 characters, ten of
    // them accented letters that take two bytes each in the file.
    const std::string daughter =
        "Ren\xC3\xA9"
        "e S\xC3\xA9verine H\xC3\xA9l\xC3\xA8ne B\xC3\xA9r\xC3\xA9"
        "nice";
    std::ofstream(dir / "ACCENT.GED", std::ios::binary)
        << "0 HEAD\n1 CHAR UTF-8\n"
           "0 @I1@ INDI\n1 NAME Michael /Gar\xC3\xA7on/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n1 FAMS @F1@\n"
           "0 @I2@ INDI\n1 NAME Zo\xC3\xAB /Wei\xC3\x9F-\xC5\x81owenst\xC4\x97in/\n1 SEX F\n1 FAMS @F1@\n"
           "0 @I3@ INDI\n1 NAME "
        << daughter
        << " /M\xC3\xBCller-\xC3\x85str\xC3\xB6m-\xC3\x89"
           "ber/\n1 SEX F\n"
           "1 BIRT\n2 DATE 1 JAN 1880\n1 DEAT\n2 DATE 31 DEC 1960\n1 FAMC @F1@\n"
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";
    {
        e2e::tmux_session s(std::string(KS_BINARY) + " ACCENT.GED; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(s.wait_for("Finished reading, press any key...")) << s.screen();
        EXPECT_NE(s.screen().find("Character set: UTF-8"), std::string::npos) << s.screen();
        s.keys("x");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        s.keys("-l 'Michael Garcon'");
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("(y/n)")) << s.screen();
        s.keys("y");
        ASSERT_TRUE(s.wait_for("[ Children/Grandchildren ]")) << s.screen();
        std::string screen = s.screen();
        EXPECT_NE(screen.find("SUBJECT: Michael Gar\xC3\xA7on"), std::string::npos) << screen;
        // The spouse as the file wrote her name, from the store: letters the
        // PC set lacks (the records' "Lowenstein") in their own form.
        EXPECT_NE(screen.find("Zo\xC3\xAB Wei\xC3\x9F-\xC5\x81owenst\xC4\x97in"), std::string::npos) << screen;
        // The daughter's row holds her whole name on one line of 80 cells,
        // the box's right border last.
        bool row_found = false;
        for (const std::string& line : lines_of(screen)) {
            if (line.find(daughter) == std::string::npos) continue;
            row_found = true;
            EXPECT_NE(line.find("M\xC3\xBCller-\xC3\x85str\xC3\xB6m-\xC3\x89"
                                "ber"),
                      std::string::npos)
                << line;
            EXPECT_EQ(cells(line), 80) << line;
            EXPECT_EQ(line.substr(line.size() - 3), "\xE2\x94\x82") << line;
        }
        EXPECT_TRUE(row_found) << screen;
        EXPECT_NE(screen.find("[ Subject (1) ]"), std::string::npos) << "the subject box's title is in place";

        // The list of last names (F2 at the name prompt) spells them alike.
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        usleep(200000);
        s.keys("F2");
        ASSERT_TRUE(s.wait_for("[ Last names")) << s.screen();
        screen = s.screen();
        EXPECT_NE(screen.find(" Gar\xC3\xA7on "), std::string::npos) << screen;
        EXPECT_NE(screen.find("M\xC3\xBCller-\xC3\x85str\xC3\xB6m-\xC3\x89"
                              "ber"),
                  std::string::npos)
            << screen;
        s.keys("Escape");
    }
    fs::remove_all(dir);
}
