// Routed report text and the printer prompts, headless, with the printer
// writing to a temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/term/term.h"
#include "printer_capture.h"
#include "ui/output.h"

namespace {

struct OutputRouting : ::testing::Test {
    printer_capture printer;
    void SetUp() override {
        printer.start("ks_route_");
        headless_start();
        win_open(2, 2, 10, 60, 0, 7, 7);
    }
    void TearDown() override {
        output_route = 0;
        printer.stop();
    }
    std::string printed() { return printer.printed(); }
    std::string window_row(int r) { return headless_row(3 + r).substr(3, 20); }
};

std::string blanks(size_t n) { return std::string(n, ' '); }

}  // namespace

TEST_F(OutputRouting, RoutesZeroOneTwo) {
    output_route = 0;
    out_printf("zero %d\n", 0);
    output_route = 1;
    out_printf("one %s\n", "both");
    output_route = 2;
    out_printf("two\n");
    EXPECT_EQ(window_row(0), "zero 0" + blanks(14));
    EXPECT_EQ(window_row(1), "one both" + blanks(12));
    EXPECT_EQ(window_row(2), blanks(20)) << "route 2 writes nothing into the window";
    EXPECT_EQ(printed(), "one both\r\ntwo\r\n");
}

TEST_F(OutputRouting, LongTextIsCutAt255) {
    output_route = 2;
    out_printf("%s", std::string(300, 'x').c_str());
    EXPECT_EQ(printed(), std::string(255, 'x'));
}

TEST_F(OutputRouting, NotReadyPromptRetriesOrGivesUp) {
    setenv("KINSCRIBE_PRINTER", "/dev/full", 1);
    output_route = 2;
    out_printf("first\n");  // the write fails for lack of space
    // Out of paper now: the prompt shows; a letter does nothing; Esc gives up
    // the printout: the texts after it neither ask again nor reach the printer.
    headless_keys({'x', PC_ESC});
    out_printf("skipped\n");
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(headless_char(11, 25), ' ') << "prompt closed";
    setenv("KINSCRIBE_PRINTER", printer.file.c_str(), 1);
    for (int i = 0; i < 3; ++i) out_printf("given up\n");
    EXPECT_EQ(headless_char(11, 25), ' ');
    EXPECT_EQ(printed(), "") << "the printout ended when it was given up";
    EXPECT_EQ(printer_failure(), PRINTER_OUT_OF_PAPER);

    // The next printout: out of paper again; then paper comes (the
    // destination can take the text) and Enter retries: the status is read
    // again and the text goes out.
    setenv("KINSCRIBE_PRINTER", "/dev/full", 1);
    out_printf("fails\n");
    setenv("KINSCRIBE_PRINTER", printer.file.c_str(), 1);
    printer_close();
    headless_keys({PC_ENTER});
    out_printf("retried\n");
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(printed(), "retried\r\n");
}

TEST_F(OutputRouting, PromptsLookAndAnswer) {
    headless_keys({'a'});
    EXPECT_THROW(printer_not_ready_prompt(), headless_out_of_keys);
    EXPECT_EQ(headless_char(11, 25), 218);
    EXPECT_EQ(headless_attr(11, 25), 75);
    EXPECT_EQ(headless_row(11).substr(36, 9), "[ ERROR ]");
    EXPECT_EQ(headless_attr(11, 36), 14);
    EXPECT_EQ(headless_row(13).substr(26, 21), "   PRINTER NOT READY!");
    EXPECT_EQ(headless_row(15).substr(26, 24), " Press <RETURN> to retry");
    EXPECT_EQ(headless_stdout(), "\a");

    for (auto [key, result] : {std::pair{PC_ENTER, 1}, std::pair{PC_ESC, 0}}) {
        headless_start();
        headless_keys({'q', PC_F1, key});
        EXPECT_EQ(ready_printer_prompt(), result);
        EXPECT_EQ(headless_char(11, 25), ' ');
        headless_start();
        headless_keys({key});
        EXPECT_EQ(printer_not_ready_prompt(), result);
    }
    headless_start();
    headless_keys({});
    EXPECT_THROW(ready_printer_prompt(), headless_out_of_keys);
    EXPECT_EQ(headless_row(13).substr(26, 17), "   READY PRINTER.");
    EXPECT_EQ(headless_row(11).substr(36, 9), std::string(9, '\xC4')) << "no title";
    EXPECT_EQ(headless_stdout(), "") << "no bell";
}
