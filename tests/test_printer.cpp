// The printer layer and the kit's printer output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "captured_output.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_charset.h"

namespace fs = std::filesystem;

namespace {

// Drives the printer calls through the print_ functions and compares, byte for byte, what arrives
// in a file or at a command. Each test runs on the PrinterTest fixture, which gives it a fresh
// directory mounted as a DOS drive and no KINSCRIBE_PRINTER setting. A test picks a destination by
// setting that variable, prints, ends the printout with printer_close or a form feed, and then
// reads the result back with slurp. The printer's state outlives a single test, so it is closed on
// both sides of each one.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct PrinterTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // directories; remove_all then clears what an earlier run may have left under the same
        // name.
        dir = fs::temp_directory_path() / ("ks_printer_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        printer_close();
        unsetenv("KINSCRIBE_PRINTER");
        dos_reset();
        // Drive number 2 is C:, so C:\KINSCRIBE.PRN is the file of that name in dir.
        dos_mount(2, dir.c_str());
    }
    void TearDown() override {
        printer_close();
        unsetenv("KINSCRIBE_PRINTER");
        fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(PrinterTest, DefaultFileInDriveRootWithCrLf) {
    EXPECT_EQ(printer_status(), PRINTER_READY);
    print_string("line one\nline two\n");
    print_formatted("%d\n", 42);
    print_char('\f');
    // Read without printer_close: the form feed just printed has to bring the whole text to the
    // file by itself.
    EXPECT_EQ(slurp(dir / "KINSCRIBE.PRN"), "line one\r\nline two\r\n42\r\n\f");
    // Printouts are appended.
    print_string("again\n");
    printer_close();
    EXPECT_EQ(slurp(dir / "KINSCRIBE.PRN"), "line one\r\nline two\r\n42\r\n\fagain\r\n");
    EXPECT_EQ(printer_destination_name(), "C:\\KINSCRIBE.PRN") << "as the user is told it";
}

TEST_F(PrinterTest, NamedFileAndCommand) {
    setenv("KINSCRIBE_PRINTER", (dir / "out.txt").c_str(), 1);
    print_string("to a file\n");
    printer_close();
    EXPECT_EQ(slurp(dir / "out.txt"), "to a file\r\n");
    EXPECT_FALSE(fs::exists(dir / "KINSCRIBE.PRN"));

    // The leading bar marks the rest as a shell command; the single quotes keep the path one word
    // for the shell.
    std::string command = "|cat > '" + (dir / "piped.txt").string() + "'";
    setenv("KINSCRIBE_PRINTER", command.c_str(), 1);
    EXPECT_EQ(printer_status(), PRINTER_READY);
    print_string("through a command\n\f");
    // The form feed ended the printout: the command has had all of it.
    EXPECT_EQ(slurp(dir / "piped.txt"), "through a command\r\n\f");
    setenv("KINSCRIBE_PRINTER", "|lp", 1);
    EXPECT_EQ(printer_destination_name(), "|lp");
}

TEST_F(PrinterTest, StatusOutOfPaperAndCannotOpen) {
    // /dev/full opens normally but refuses written data with "no space left", so the status is
    // ready until something has been printed.
    setenv("KINSCRIBE_PRINTER", "/dev/full", 1);
    EXPECT_EQ(printer_status(), PRINTER_READY);
    print_string("lost\n");
    EXPECT_EQ(printer_status(), PRINTER_OUT_OF_PAPER);
    // Reported once; the next try writes again.
    EXPECT_EQ(printer_status(), PRINTER_READY);
    printer_close();

    setenv("KINSCRIBE_PRINTER", (dir / "no" / "such" / "dir" / "file").c_str(), 1);
    int status = printer_status();
    EXPECT_NE(status, PRINTER_READY);
    EXPECT_NE(status, PRINTER_OUT_OF_PAPER);
}

// What a command writes, on its standard output or error, never reaches the
// terminal; the last line of a command that failed is kept for the message.
TEST_F(PrinterTest, CommandOutputIsKeptFromTheTerminal) {
    // A failure of 0 means nothing to report, and then the message is empty even if the command
    // wrote something. Otherwise the message is the last line that is not blank, trimmed: the
    // first case skips the empty echo. A tab turns into a space and other bytes outside printable
    // ASCII into one question mark each, so \001\303\251 gives three.
    const struct {
        const char* command;
        int failure;
        std::string message;
    } cases[] = {
        {"|echo to stdout; echo first >&2; echo '  the last line  ' >&2; echo; exit 2", PRINTER_IO_ERROR,
         "the last line"},
        {"|cat > /dev/null; echo done, not a failure", 0, ""},
        {"|cat > /dev/null; printf 'tab\\there\\001\\303\\251\\n'; exit 1", PRINTER_IO_ERROR, "tab here???"},
        {"|cat > /dev/null; exit 1", PRINTER_IO_ERROR, ""},
        {"|no-such-command-ks", PRINTER_IO_ERROR, "no-such-command-ks: not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        setenv("KINSCRIBE_PRINTER", c.command, 1);
        captured_output terminal;
        ASSERT_NE(terminal.file, nullptr);
        print_string("a printout\n");
        printer_close();
        // The message is read before printer_failure, because that call clears it; the second read
        // shows that it did.
        const std::string message = printer_command_message();
        const int failure = printer_failure();
        const std::string cleared = printer_command_message();
        const std::string written = terminal.end();
        EXPECT_EQ(written, "");
        EXPECT_EQ(failure, c.failure);
        if (c.message.find("not found") != std::string::npos)
            EXPECT_NE(message.find(c.message), std::string::npos) << message;  // the shell's words around it vary
        else
            EXPECT_EQ(message, c.message);
        EXPECT_EQ(cleared, "") << "asking for the failure clears it";
    }
}

TEST_F(PrinterTest, TextLeavesAsUtf8UnlessThePcSetIsAskedFor) {
    const char pc[] = "\xC9\xCD\xBB Gar\x87on \xB3\xDB\n\f";  // box corners, c cedilla, bar, block
    const std::string utf8 = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Gar\xC3\xA7on \xE2\x94\x82\xE2\x96\x88\r\n\f";
    print_string(pc);
    printer_close();
    EXPECT_EQ(slurp(dir / "KINSCRIBE.PRN"), utf8);
    for (const char* value : {"CP437", "cp437"}) {
        // Printouts are appended, so the previous one must go before the next comparison.
        fs::remove(dir / "KINSCRIBE.PRN");
        setenv("KINSCRIBE_PRINTER_CHARSET", value, 1);
        print_string(pc);
        printer_close();
        EXPECT_EQ(slurp(dir / "KINSCRIBE.PRN"), "\xC9\xCD\xBB Gar\x87on \xB3\xDB\r\n\f") << value;
    }
    // TearDown does not unset this variable, so a value left here would reach later tests in the
    // same process.
    unsetenv("KINSCRIBE_PRINTER_CHARSET");
}

// UTF-8 texts sent as such leave as they are, or under CP437 as one PC
// character for each character, whatever bytes the text holds.
TEST_F(PrinterTest, Utf8TextLeavesAsItIsOrAsPcText) {
    // A well-formed character the set lacks gives one question mark, however many bytes it has;
    // malformed input gives one for each byte, so \xC0\xAF\xED\xA0\x80 gives five. Literals are
    // split where a letter such as d or b would otherwise be read as part of the hex escape before
    // it.
    const struct {
        const char* what;
        std::string utf8, pc;
    } cases[] = {
        {"ASCII and control codes", "a\tb\r\n\f", "a\tb\r\n\f"},
        {"letters of the PC set and a box corner", "D\xC3\xBAn \xC3\xA9 \xE2\x95\x94", "D\xA3n \x82 \xC9"},
        {"letters the set lacks",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA \xE4\xB8\xAD \xF0\x9F\x98\x80",
         "?\xA2"
         "d? ? ?"},
        {"a stray continuation and a lone lead byte",
         "a\x80"
         "b\xC3",
         "a?b?"},
        {"an overlong form and a surrogate", "\xC0\xAF\xED\xA0\x80", "?????"},
        {"a character cut short by the next one",
         "\xE2\x95"
         "A",
         "??A"},
    };
    setenv("KINSCRIBE_PRINTER_CHARSET", "CP437", 1);
    for (const auto& c : cases) EXPECT_EQ(utf8_to_pc_text(c.utf8), c.pc) << c.what;
    print_string("\xC3\xA9");
    // Switched in the middle of a line: the same two bytes went out unchanged as PC text before,
    // and now count as one character, \x82.
    printer_text_is_utf8(true);
    print_string("\xC3\xA9\n");
    printer_close();
    EXPECT_EQ(slurp(dir / "KINSCRIBE.PRN"), "\xC3\xA9\x82\r\n") << "PC text as its bytes, UTF-8 as its PC text";
    unsetenv("KINSCRIBE_PRINTER_CHARSET");
    fs::remove(dir / "KINSCRIBE.PRN");
    print_string("\xC3\xA9\n");
    // Back to PC text, where \x82 leaves as \xC3\xA9; this also restores the mode the test started
    // in.
    printer_text_is_utf8(false);
    print_string("\x82");
    printer_close();
    EXPECT_EQ(slurp(dir / "KINSCRIBE.PRN"), "\xC3\xA9\r\n\xC3\xA9") << "UTF-8 as it is, PC text as UTF-8";
}
