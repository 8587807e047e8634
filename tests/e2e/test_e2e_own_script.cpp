// The real program in tmux on a family named in Greek, Russian, Hebrew and
// Chinese: in a UTF-8 terminal the subject box and the family box show the
// names in those letters, a Chinese name cut whole at the window's border;
// in the plain C locale the same screen shows the records' PC text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "gedcom/charset.h"
#include "platform/cp437.h"

namespace fs = std::filesystem;

namespace {

// The Greek subject has a Russian father, a Hebrew mother and a Chinese
// wife; their son's daughter, of a long Latin name, married a Chinese
// husband whose name starts in the family box's column 71 of 78.
const char* const family_ged =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Γιώργος /Παπαδόπουλος/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME Николай /Попов/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME שרה /כהן/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME 小明 /王/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Иван /Попов/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F3@\n"
    "0 @I6@ INDI\n1 NAME Anna /Kowalska/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @I7@ INDI\n1 NAME Maximiliana Alexandrina Feodor /Habsburg-Lothringens/\n1 SEX F\n1 FAMC @F3@\n"
    "1 FAMS @F4@\n"
    "0 @I8@ INDI\n1 NAME 一二三四五六 /司马/\n1 SEX M\n1 FAMS @F4@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 CHIL @I5@\n"
    "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I6@\n1 CHIL @I7@\n"
    "0 @F4@ FAM\n1 HUSB @I8@\n1 WIFE @I7@\n"
    "0 TRLR\n";

std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> out;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A name's PC text as the records hold it, drawn in an ASCII locale: a sign
// from the terminal's line-drawing set where it has one (π), else the
// nearest ASCII letter.
std::string pc_in_ascii(const char* utf8) {
    char pc[256];
    ged_utf8_to_pc(utf8, static_cast<int>(std::strlen(utf8)), pc, 80);
    std::string text;
    for (const char* p = pc; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        text += c < 0x80 ? static_cast<char>(c) : CP437_ACS[c] ? CP437_ACS[c] : CP437_TO_ASCII[c];
    }
    return text;
}

// Runs the program on FAMILY.GED in the locale (converting it first on the
// first run) and shows subject 1 with its children; the screen, or "" at
// the first screen that did not come.
std::string family_screen(const fs::path& dir, const std::string& locale, bool first_run) {
    e2e::tmux_session s(
        "LANG=" + locale + " LC_ALL=" + locale + " " + std::string(KS_BINARY) + " FAMILY.GED; echo EXIT=$?; sleep 60",
        dir.string());
    if (first_run) {
        if (!s.wait_for("press any key", 20000)) return "";
        s.keys("Enter");
    }
    if (!s.wait_for("Enter subject's name:")) return "";
    s.keys("1");
    s.keys("Enter");
    if (!s.wait_for("[ Children/Grandchildren ]")) return "";
    usleep(200000);
    std::string screen = s.screen();
    s.keys("Escape");
    if (!s.wait_for("Enter subject's name:")) return "";
    s.keys("Escape");
    if (!s.wait_for("View families")) return "";
    s.keys("q");
    return s.wait_for("EXIT=0") ? screen : "";
}

}  // namespace

TEST(OwnScriptEndToEnd, NamesInTheirOwnLettersAndInPcTextUnderTheCLocale) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_own_script_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "FAMILY.GED", std::ios::binary) << family_ged;

    std::string screen = family_screen(dir, "C.UTF-8", true);
    ASSERT_FALSE(screen.empty()) << "the UTF-8 run did not come through";
    EXPECT_NE(screen.find("SUBJECT: Γιώργος Παπαδόπουλος"), std::string::npos) << screen;
    EXPECT_NE(screen.find("FATHER: Николай Попов"), std::string::npos) << screen;
    EXPECT_NE(screen.find("MOTHER: שרה כהן"), std::string::npos) << screen;
    EXPECT_NE(screen.find("SPOUSE: 小明"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" SON Иван Попов & Anna Kowalska"), std::string::npos) << screen;
    // 一二三 fill columns 71 to 76, 四 would cross the border: its cell is blank.
    bool border_row = false;
    for (const std::string& line : lines_of(screen)) {
        if (line.find("GRANDDAUGHTER") == std::string::npos) continue;
        border_row = true;
        EXPECT_NE(line.find("Habsburg-Lothringens & 一二三 │"), std::string::npos) << line;
    }
    EXPECT_TRUE(border_row) << screen;

    screen = family_screen(dir, "C", false);
    ASSERT_FALSE(screen.empty()) << "the C locale run did not come through";
    std::string subject = "SUBJECT: " + pc_in_ascii("Γιώργος") + " " + pc_in_ascii("Παπαδόπουλος");
    EXPECT_NE(screen.find(subject), std::string::npos) << subject << "\n" << screen;
    std::string father = "FATHER: " + pc_in_ascii("Николай") + " " + pc_in_ascii("Попов");
    EXPECT_NE(screen.find(father), std::string::npos) << father << "\n" << screen;
    EXPECT_NE(screen.find(" & Anna Kowalska"), std::string::npos) << screen;
    for (char c : screen) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "no letter beyond ASCII: " << screen;
    fs::remove_all(dir);
}
