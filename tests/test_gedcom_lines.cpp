// The GEDCOM reader's line input and line parsing, without a database or a screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gedcom/gedcom.h"
#include "test_gedcom_support.h"

namespace {

using lines = std::vector<std::string>;

}  // namespace

// CR LF is one end, and CR or LF alone is one as well. So "b\r\r\nc" holds two ends after b, a CR
// and then a CR LF, and gives one empty line between b and c. A last line without an end still
// counts, but an end at the very end of the file adds no empty line.
TEST(GedcomLines, EveryLineEndIsRemoved) {
    const struct {
        const char* name;
        std::string bytes;
        lines expected;
    } cases[] = {
        {"CR LF", "0 HEAD\r\n1 CHAR ASCII\r\n0 TRLR\r\n", {"0 HEAD", "1 CHAR ASCII", "0 TRLR"}},
        {"LF", "0 HEAD\n1 CHAR ASCII\n0 TRLR\n", {"0 HEAD", "1 CHAR ASCII", "0 TRLR"}},
        {"CR", "0 HEAD\r1 CHAR ASCII\r0 TRLR\r", {"0 HEAD", "1 CHAR ASCII", "0 TRLR"}},
        {"mixed", "0 HEAD\r\n1 A\n1 B\r1 C\r\n", {"0 HEAD", "1 A", "1 B", "1 C"}},
        {"no final line end", "0 HEAD\n0 TRLR", {"0 HEAD", "0 TRLR"}},
        {"empty lines kept", "a\n\nb\r\r\nc", {"a", "", "b", "", "c"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ged_lines_of(c.bytes), c.expected) << c.name;
}

TEST(GedcomLines, OnlyTheFirstBytesOfALineAreRead) {
    std::string longer(2 * GED_TEXT_MAX, 'x');
    // "1 NOTE " takes 7 bytes, so E stands at position GED_TEXT_MAX - 1 of the line, the last byte
    // kept, and N at GED_TEXT_MAX, the first one dropped. A cut one byte off would show in the
    // comparison.
    longer[GED_TEXT_MAX - 8] = 'E';
    longer[GED_TEXT_MAX - 7] = 'N';
    lines got = ged_lines_of("1 NOTE " + longer + "\r\n1 SEX F\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], ("1 NOTE " + longer).substr(0, GED_TEXT_MAX));
    EXPECT_EQ(got[1], "1 SEX F");  // the rest of the long line is not read as a line of its own
    // A cut that would split a character falls before it.
    std::string letters;
    while (letters.size() < GED_TEXT_MAX) letters += "\xE2\x82\xAC";  // three bytes each
    got = ged_lines_of("1 NOTE " + letters + "\n0 TRLR\n");
    ASSERT_EQ(got.size(), 2u);
    // The characters begin at byte 7 and are three bytes long; at the limit two bytes of one would
    // still fit, and both are dropped. The 2 depends on GED_TEXT_MAX - 7 leaving 2 when divided by
    // 3, so another limit may need another number here.
    EXPECT_EQ(got[0], ("1 NOTE " + letters).substr(0, GED_TEXT_MAX - 2));
}

TEST(GedcomLines, LineEndSplitAcrossTheBufferStaysOneEnd) {
    // A CR as the last byte of one buffer and its LF as the first of the next.
    std::string first(GED_INPUT_BUFFER - 1, 'a');
    // A line feed after every 70 letters keeps the lines short, so the length limit plays no part
    // in this test.
    for (size_t i = 70; i < first.size(); i += 71) first[i] = '\n';
    // Written after the loop, so the last byte before the CR is a z even if a line feed fell
    // there; the line that ends at the buffer's edge is then never empty.
    first[first.size() - 1] = 'z';
    lines got = ged_lines_of(first + "\r\n1 SEX M\r\n");
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back(), "1 SEX M");
    // An LF taken as a second end would put an empty line between the one ending in z and the
    // last.
    ASSERT_FALSE(got[got.size() - 2].empty()) << "the LF after the CR was read as a line of its own";
    EXPECT_EQ(got[got.size() - 2].back(), 'z');
}

TEST(GedcomLines, WordsOfALine) {
    const struct {
        const char* line;
        int level;
        const char* xref;
        const char* tag;
        const char* value;
    } cases[] = {
        {"0 @I12@ INDI", 0, "I12", "INDI", ""},
        {"1 NAME John /Smith/", 1, nullptr, "NAME", "John /Smith/"},
        {"1   NAME Edward_VII  /Wettin/", 1, nullptr, "NAME", "Edward_VII  /Wettin/"},
        {"   2 DATE 12 JAN 1900", 2, nullptr, "DATE", "12 JAN 1900"},
        {"\t1 SEX\tF", 1, nullptr, "SEX", "F"},
        {"1 FAMS @F7@", 1, nullptr, "FAMS", "@F7@"},
        {"12 CONT text", 12, nullptr, "CONT", "text"},
        {"0 TRLR", 0, nullptr, "TRLR", ""},
        {"0 @N1@ NOTE text with INDI", 0, "N1", "NOTE", "text with INDI"},
        {"CONT without level", -1, nullptr, "", ""},
        {"", -1, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        ged_line l;
        ged_parse_line(c.line, &l);
        // A line that does not begin with a number has level -1, no identifier and an empty tag
        // and value, even when it holds words, as "CONT without level" does.
        EXPECT_EQ(l.level, c.level) << c.line;
        // The identifier and the tag are given as a pointer with a length and must be read with
        // it; the value is an ordinary string that ends with a zero byte.
        if (c.xref)
            EXPECT_EQ(std::string(l.xref, l.xref_len), c.xref) << c.line;
        else
            EXPECT_EQ(l.xref, nullptr) << c.line;
        EXPECT_EQ(std::string(l.tag, l.tag_len), c.tag) << c.line;
        EXPECT_STREQ(l.value, c.value) << c.line;
    }
    ged_line l;
    ged_parse_line("2 CHRA", &l);
    // The whole word is compared: CHR is only the beginning of CHRA and must not match it.
    EXPECT_FALSE(ged_tag_is(l, "CHR"));
    EXPECT_TRUE(ged_tag_is(l, "CHRA"));
}

// A link needs an @ on both sides with something between them. Its number is read after the first
// letter and up to the first byte that is no digit: @I12X@ gives 12, @PERSON1@ gives 0 because E
// comes first, and a number too long is held at 999999999.
TEST(GedcomLines, IdentifierNumbers) {
    const struct {
        const char* value;
        bool is_link;
        long number;
    } cases[] = {
        {"@I123@", true, 123},
        {"@F7@", true, 7},
        {"@I0@", true, 0},
        {"@PERSON1@", true, 0},
        {"@I40000@", true, 40000},
        {"@I12X@", true, 12},
        {"@I-5@", true, 0},
        {"@@", false, 0},
        {"F7", false, 0},
        {"@F7", false, 0},
        {"@I99999999999999@", true, 999999999},
        // Long enough to be read eight bytes at a time; the first byte that is
        // no digit, just below "0", just above "9" or above 127, ends the number.
        {"@I12345678@", true, 12345678},
        {"@I123456789@", true, 123456789},
        {"@I1234567@ ", true, 1234567},
        {"@I0012345678@", true, 12345678},
        {"@I123/5678@", true, 123},
        {"@I123:5678@", true, 123},
        {"@I12\xB5"
         "45678@",
         true, 12},
        {"@I1234567\x80@", true, 1234567},
    };
    for (const auto& c : cases) {
        int len = 0;
        // Starts at -1, which no case expects, so a number of 0 must really have been written by
        // the call.
        long number = -1;
        const char* id = ged_value_xref(c.value, &len, &number);
        EXPECT_EQ(id != nullptr, c.is_link) << c.value;
        if (id) {
            // The number comes by two ways, from ged_value_xref itself and from ged_xref_number on
            // the identifier it returns, and both must agree.
            EXPECT_EQ(ged_xref_number(id, len), c.number) << c.value;
            EXPECT_EQ(number, c.number) << c.value;
        }
    }
}

TEST(GedcomLines, OnlyAFileThatStartsWithItsHeaderIsGedcom) {
    // The length is given because the text holds zero bytes, at which a plain literal would end: 2
    // bytes of mark and 8 characters of 2 bytes make 18. The mark is a separate literal so that
    // its hex escape does not take in the 0.
    const std::string utf16le(
        "\xFF\xFE"
        "0\0 \0H\0E\0A\0D\0\r\0\n\0",
        18);
    // Seven characters of two bytes, the zero byte first. The leading "\0" stands apart because
    // "\00" would be read as one octal escape.
    const std::string utf16be_unmarked(
        "\0"
        "0\0 \0H\0E\0A\0D\0\n",
        14);
    const struct {
        const char* name;
        std::string bytes;
        bool gedcom;
    } cases[] = {
        {"CR LF", "0 HEAD\r\n1 CHAR ASCII\r\n0 TRLR\r\n", true},
        {"CR only", "0 HEAD\r1 CHAR UTF-8\r0 TRLR\r", true},
        {"blanks before the level", "  \t0 HEAD\n", true},
        {"byte order mark and blank lines", "\xEF\xBB\xBF\r\n  \r\n\n0 HEAD\n", true},
        {"UTF-16 with a byte order mark", utf16le, true},
        {"UTF-16 big-endian without one", utf16be_unmarked, true},
        {"only the header line", "0 HEAD", true},
        {"no set named, bytes above 127 after the header", "0 HEAD\n1 NAME G\xC3\xA9rard\n\xE9\n", true},
        {"empty", "", false},
        {"blank lines only", "\r\n \n\t\n", false},
        {"a password file", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n", false},
        {"bytes of no text", std::string("\x8F\x00\xC3\x1B\xFE\x07\x99\x00\x41", 9), false},
        {"a record before the header", "0 @I1@ INDI\n0 HEAD\n", false},
        {"the header at level 1", "1 HEAD\n", false},
        {"another word", "0 HEADER\n", false},
        {"the header with an identifier", "0 @H1@ HEAD\n", false},
    };
    for (const auto& c : cases) {
        FILE* f = file_of_bytes(c.bytes);
        EXPECT_EQ(ged_starts_with_head(f), c.gedcom) << c.name;
        // Accepted or refused, the file must be back at its first byte, so that whoever reads it
        // next gets the header line as well.
        EXPECT_EQ(std::ftell(f), 0) << c.name << ": left at its start";
        std::fclose(f);
    }
}
