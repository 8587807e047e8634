// The real program in tmux on a generated tree of 100,000 persons, beyond the
// 16-bit records: the reader's window names the wide database and why, every
// person is stored, ids past 32,767 are reached by id and by name, and the
// family of 40 children and the man of 8 marriages are whole on the screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"
#include "gedcom_generate.h"

namespace fs = std::filesystem;

TEST(WideEndToEnd, AHundredThousandPersonsReachedByIdAndName) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_wide_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr int persons = 100000, families = 33000;
    ASSERT_EQ(generate_gedcom((dir / "BIG.GED").c_str(), persons, families, true), 0);
    const std::string last_person = std::to_string(persons + GENERATED_KIN_PERSONS);
    const std::string father = std::to_string(persons + 1), husband = std::to_string(persons + 43);
    {
        e2e::tmux_session s(std::string(KS_BINARY) + " BIG.GED; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(s.wait_for("press any key", 120000)) << s.screen();
        std::string read = s.screen();
        EXPECT_NE(read.find("Individuals:  " + last_person), std::string::npos) << read;
        EXPECT_NE(read.find("Wide database: more than 32,767 persons."), std::string::npos) << read;
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // The last person by id: a wife of the man of eight marriages.
        s.keys(last_person + " Enter");
        ASSERT_TRUE(s.wait_for("SUBJECT: Wife8 Bride")) << s.screen();
        EXPECT_NE(s.screen().find("[ Subject (" + last_person + ") ]"), std::string::npos) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // By name: five spouse lines, the rest counted, all eight in the family window.
        s.keys("'Henry Eightwed' Enter");
        ASSERT_TRUE(s.wait_for("Use this subject? (y/n)")) << s.screen();
        s.keys("y");
        ASSERT_TRUE(s.wait_for("and 3 more marriages")) << s.screen();
        std::string wed = s.screen();
        EXPECT_NE(wed.find("[ Subject (" + husband + ") ]"), std::string::npos) << wed;
        EXPECT_NE(wed.find("5SPOUSE: Wife5 Bride"), std::string::npos) << wed;
        EXPECT_EQ(wed.find("6SPOUSE"), std::string::npos) << wed;
        for (int m = 1; m <= 8; ++m)
            EXPECT_NE(wed.find(" MARRIAGE " + std::to_string(m) + " & Wife" + std::to_string(m) + " Bride  " +
                               std::to_string(1900 + m)),
                      std::string::npos)
                << wed;
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // The family of forty: the first page, then End reaches the last child.
        s.keys(father + " Enter");
        ASSERT_TRUE(s.wait_for("SUBJECT: Abraham Manychild")) << s.screen();
        EXPECT_NE(s.screen().find(" SON Child1 Manychild"), std::string::npos) << s.screen();
        EXPECT_EQ(s.screen().find("Child40 Manychild"), std::string::npos) << s.screen();
        s.keys("End");
        ASSERT_TRUE(s.wait_for(" DAUGHTER Child40 Manychild")) << s.screen();
        s.keys("PgUp");
        ASSERT_TRUE(s.wait_gone(" DAUGHTER Child40 Manychild")) << s.screen();
        s.keys("PgDn");
        ASSERT_TRUE(s.wait_for(" DAUGHTER Child40 Manychild")) << s.screen();
    }
    fs::remove_all(dir);
}
