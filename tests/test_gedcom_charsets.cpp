// The character sets of GEDCOM files: the UTF-8 that the decoding under the
// line input makes of each set's bytes, invalid ones included, the PC text
// that the records are built from, and the names the corpus files mean.
#include "test_gedcom_support.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs byte strings and whole corpus files through the GEDCOM reader and compares what comes out
// with known PC text. The plain tests go through decode(), which drives the line reader alone and
// hands back its lines, the set it settled on and its count of unreadable characters. The corpus
// tests use a fixture that copies a file to the test's drive and converts it to a database, then
// check the record files, the counts and the reader's globals. They are skipped where the shared
// corpus is absent.
const std::filesystem::path corpus = std::filesystem::path(KS_SOURCE_DIR) / ".." / "shared" / "corpus";

struct decoded {
    std::vector<std::string> lines;     // UTF-8
    std::vector<std::string> pc_lines;  // their PC text
    std::string charset;
    long unreadable;
};

decoded decode(const std::string& bytes) {
    FILE* f = file_of_bytes(bytes);
    static ged_input in;
    ged_input_open(&in, f);
    decoded out;
    char line[GED_TEXT_MAX + 1];
    for (int n; (n = ged_read_line(&in, line)) >= 0;) {
        out.lines.emplace_back(line, static_cast<size_t>(n));
        char room[GED_PC_LINE_ROOM];
        const char* pc = ged_pc_line(line, &n, in.line_high, room);
        out.pc_lines.emplace_back(pc, static_cast<size_t>(n));
    }
    out.charset = ged_charset_name(in.decoder.charset);
    out.unreadable = in.decoder.unreadable;
    std::fclose(f);
    return out;
}

// UTF-16 of an ASCII text, the high bytes given as \x escapes of the low byte.
std::string utf16le(const std::string& ascii) {
    // Each char becomes the low byte of a unit with a zero high byte, so '0' gives 30 00. Only
    // characters up to U+00FF can be written this way.
    std::string out;
    for (char c : ascii) out += std::string(1, c) + '\0';
    return out;
}

std::string read_corpus(const char* name) {
    // Binary mode keeps the file's own line ends and bytes. A file that can't be opened gives an
    // empty string, not an error.
    std::ifstream in(corpus / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(GedcomCharsets, EachSetDecodesToUtf8) {
    const std::string head_utf8 = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    const std::string utf8_names =
        "1 NAME Gr\xC3\xBC"
        "ber /Gar\xC3\xA7on/";
    const std::string utf8_lacking =
        "1 NAME \xC5\x81owenst\xC4\x97in \xC3\xB8 \xC5\x92 \xC5\x99 \xE2\x80\x9Cq\xE2\x80\x9D";
    const std::string utf8_marks = "1 NAME e\xCC\x81 n\xCC\x83 r\xCC\x8C";
    const std::string utf8_scripts = "1 NAME \xD0\x96 \xCE\xB1 \xD7\x90";
    const std::string utf8_cyrillic =
        "1 NAME \xD0\x97\xD1\x8B\xD0\xBA\xD0\xBE\xD0\xB2 /\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB8\xD0\xBD/ "
        "\xD0\xAA\xD1\x8C";
    const struct {
        const char* what;
        std::string bytes;
        std::string charset;
        std::string utf8;  // the last line
        std::string pc;    // its PC text
        long unreadable;
    } cases[] = {
        {"UTF-8 letters of the PC set", head_utf8 + utf8_names, "UTF-8", utf8_names,
         "1 NAME Gr\x81"
         "ber /Gar\x87on/",
         0},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + head_utf8 + "2 NAME \xC3\x9F", "UTF-8", "2 NAME \xC3\x9F",
         "2 NAME \xE1", 0},
        {"UTF-8 letters the PC set lacks", head_utf8 + utf8_lacking, "UTF-8", utf8_lacking,
         "1 NAME Lowenstein o OE r \"q\"", 0},
        {"UTF-8 letters and combining marks", head_utf8 + utf8_marks, "UTF-8", utf8_marks, "1 NAME \x82 \xA4 r", 0},
        {"UTF-8 of other scripts", head_utf8 + utf8_scripts, "UTF-8", utf8_scripts, "1 NAME Zh a '", 0},
        {"Cyrillic romanised", head_utf8 + utf8_cyrillic, "UTF-8", utf8_cyrillic, "1 NAME Zykov /Shchukin/ ", 0},
        {"invalid UTF-8",
         head_utf8 + "1 NAME a\xC3(b\xC0\xAF"
                     "c\xFF"
                     "d\xE2\x82",
         "UTF-8", "1 NAME a?(b??c?d??", "1 NAME a?(b??c?d??", 6},
        {"UTF-16 LE without a byte order mark",
         utf16le("0 HEAD\r\n1 CHAR UNICODE\r\n1 NAME Gar") + "\xE7" + std::string(1, '\0') + utf16le("on"), "UTF-16",
         "1 NAME Gar\xC3\xA7on", "1 NAME Gar\x87on", 0},
        {"UTF-16 BE with a byte order mark, a lone surrogate",
         std::string("\xFE\xFF", 2) +
             [] {
                 std::string le = utf16le("0 HEAD\n1 NAME x") + std::string("\x00\xD8", 2) + utf16le("y");
                 for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
                 return le;
             }(),
         "UTF-16", "1 NAME x?y", "1 NAME x?y", 1},
        {"UTF-16 BE without a byte order mark, a blank before the level",
         [] {
             std::string le = utf16le(" 0 HEAD\n1 NAME Gar") + "\xE7" + std::string(1, '\0') + utf16le("on");
             for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
             return le;
         }(),
         "UTF-16", "1 NAME Gar\xC3\xA7on", "1 NAME Gar\x87on", 0},
        {"ANSI", "0 HEAD\r\n1 CHAR ANSI\r\n1 NAME \xE9\x8C\x80\x81", "ANSI", "1 NAME \xC3\xA9\xC5\x92\xE2\x82\xAC?",
         "1 NAME \x82OEEUR?", 1},
        // A mark that makes no letter with its own follows it.
        {"ANSEL, marks before their letter",
         "0 HEAD\r\n1 CHAR ANSEL\r\n1 NAME \xE2"
         "e \xF0"
         "c \xE8u \xA1owenst\xE7"
         "ein \xB2 \xE2\xE8u \xAF.",
         "ANSEL", "1 NAME \xC3\xA9 \xC3\xA7 \xC3\xBC \xC5\x81owenst\xC4\x97in \xC3\xB8 \xC3\xBA\xCC\x88 ?.",
         "1 NAME \x82 \x87 \x81 Lowenstein o \xA3 ?.", 1},
        {"MACINTOSH", "0 HEAD\r\n1 CHAR MACINTOSH\r\n1 NAME \x8E\x9F", "MACINTOSH", "1 NAME \xC3\xA9\xC3\xBC",
         "1 NAME \x82\x81", 0},
        {"IBM PC", "0 HEAD\r\n1 CHAR IBMPC\r\n1 NAME \x81\xFF", "IBM PC", "1 NAME \xC3\xBC\xC2\xA0", "1 NAME \x81\xFF",
         0},
        {"ASCII holding valid UTF-8", "0 HEAD\r\n1 CHAR ASCII\r\n1 NAME \xC3\xA9", "UTF-8", "1 NAME \xC3\xA9",
         "1 NAME \x82", 0},
        {"ASCII holding other bytes", "0 HEAD\r\n1 CHAR ASCII\r\n1 NAME \xE9\xFC", "ANSI", "1 NAME \xC3\xA9\xC3\xBC",
         "1 NAME \x82\x81", 0},
        {"no CHAR line", "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME \xC3\xA9", "UTF-8", "1 NAME \xC3\xA9", "1 NAME \x82", 0},
        {"an unknown CHAR value", "0 HEAD\r\n1 CHAR KLINGON\r\n1 NAME \xE9", "ANSI", "1 NAME \xC3\xA9", "1 NAME \x82",
         0},
        {"only ASCII", "0 HEAD\r\n1 NAME plain", "ASCII", "1 NAME plain", "1 NAME plain", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        decoded d = decode(c.bytes);
        ASSERT_FALSE(d.lines.empty());
        EXPECT_EQ(d.lines.back(), c.utf8);
        EXPECT_EQ(d.pc_lines.back(), c.pc);
        EXPECT_EQ(d.charset, c.charset);
        EXPECT_EQ(d.unreadable, c.unreadable);
    }
}

TEST(GedcomCharsets, LinesStayWholeAndTheirPcTextIsCutAtPcCharacters) {
    // 100 two-byte letters: the line comes whole, its PC text is cut at 80 PC characters.
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xC3\xA9";
    decoded d = decode("0 HEAD\r\n1 CHAR UTF-8\r\n" + name + "\r\nX");
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[2], name);
    EXPECT_EQ(d.pc_lines[2], std::string(80, '\x82'));
    EXPECT_EQ(d.lines[3], "X");
    // Characters across the ends of the reads, in UTF-8 and UTF-16, and an
    // ANSEL mark right before one.
    for (const char* set : {"UTF-8", "UNICODE", "ANSEL"}) {
        SCOPED_TRACE(set);
        std::string body = std::string("0 HEAD\n1 CHAR ") + set + "\n";
        std::string letter = std::strcmp(set, "ANSEL") == 0   ? "\xE2"
                                                                "e"
                             : std::strcmp(set, "UTF-8") == 0 ? "\xC3\xA9"
                                                              : "\xE9";
        std::string line = "1 NAME " + letter + "\n";
        while (body.size() < 3 * GED_INPUT_BUFFER) body += line;
        std::string bytes = std::strcmp(set, "UNICODE") == 0 ? utf16le(body) : body;
        decoded big = decode(bytes);
        size_t want = 2;
        for (size_t i = 2; i < big.lines.size(); ++i) want += big.lines[i] == "1 NAME \xC3\xA9";
        EXPECT_EQ(want, big.lines.size());
        EXPECT_EQ(big.unreadable, 0);
    }
}

// Characters as UTF-16 LE (with a byte order mark) or UTF-8.
std::string wide_text(const std::u32string& text, bool utf16) {
    std::string out = utf16 ? "\xFF\xFE" : "";
    auto unit = [&](char32_t u) { out += static_cast<char>(u & 0xFF), out += static_cast<char>(u >> 8); };
    for (char32_t c : text) {
        if (!utf16)
            out += c < 0x80 ? std::string(1, static_cast<char>(c))
                   : c < 0x800
                       ? std::string{static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))}
                       : std::string{static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                                     static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            unit(c);
        else
            unit(0xD800 + ((c - 0x10000) >> 10)), unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return out;
}

// Runs of thousands of letters with no ASCII between them, mostly of four
// bytes, are decoded in pieces: no character is lost or read as unreadable,
// in UTF-16 as in UTF-8; and a mark after an ASCII letter of UTF-16 still
// joins it.
TEST(GedcomCharsets, LongRunsOfLettersAreReadWholeInPieces) {
    std::u32string run;
    for (int i = 0; i < 5000; ++i) run += i % 50 ? U'\U0001D400' : U'\u00E9';
    const std::u32string text =
        U"0 HEAD\n1 CHAR UTF-8\n1 NAME " + run + U"\n1 NAME Rene\u0301e\n1 NAME " + run + U"x\n0 TRLR\n";
    const decoded utf8 = decode(wide_text(text, false));
    const decoded utf16 = decode(wide_text(text, true));
    EXPECT_EQ(utf16.charset, "UTF-16");
    EXPECT_EQ(utf16.unreadable, 0);
    EXPECT_EQ(utf8.unreadable, 0);
    EXPECT_EQ(utf16.lines, utf8.lines);
    ASSERT_EQ(utf16.lines.size(), 6u);
    // The long line is cut where a character starts, its PC text at 80 PC characters.
    const std::string whole = wide_text(U"1 NAME " + run, false);
    const std::string& cut = utf16.lines[2];
    EXPECT_GT(cut.size(), static_cast<size_t>(GED_TEXT_MAX - 4));
    EXPECT_EQ(cut, whole.substr(0, cut.size()));
    EXPECT_NE(whole[cut.size()] & 0xC0, 0x80);
    EXPECT_EQ(utf16.pc_lines[2].size(), static_cast<size_t>(GED_LINE_MAX));
    EXPECT_EQ(utf16.lines[3],
              "1 NAME Rene\xCC\x81"
              "e");
    EXPECT_EQ(utf16.pc_lines[3],
              "1 NAME Ren\x82"
              "e");
    EXPECT_EQ(utf16.lines[5], "0 TRLR");
}

class GedcomCorpusCharsets : public GedcomDrive {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so neither the base's SetUp nor the test body runs.
        if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no shared corpus at " << corpus;
        GedcomDrive::SetUp();
    }
    // Converts one corpus file under a new name, dir serving both as the GED file's name and as
    // the database directory. The database of the previous call is closed first; the new one stays
    // open for the test to query.
    void convert_corpus(const char* name, const char* dir) {
        database_close_files();
        write_host(std::string(dir) + ".GED", read_corpus(name));
        convert_path(("C:\\" + std::string(dir) + ".GED").c_str(), dir);
    }
};

TEST_F(GedcomCorpusCharsets, UnicodeAndUtf8FilesGiveTheSameRecords) {
    convert_corpus("willis.ged", "W8");
    EXPECT_EQ(ged_charset_name(ged_charset_found), std::string("UTF-8"));
    convert_corpus("willis-unicode-littleendian.ged", "W16");
    EXPECT_EQ(ged_charset_name(ged_charset_found), std::string("UTF-16"));
    // These globals describe the latest conversion, W16; the sizes of the W8 files are checked
    // further down.
    EXPECT_EQ(count_individuals, 761);
    EXPECT_EQ(count_families, 293);
    // Records may reach the disk only when the files are closed, so this must come before
    // host_bytes reads them.
    database_close_files();
    // The two files list the records in different orders, and a record keeps
    // what an earlier one left after the end of its texts: the records, their
    // texts taken to their ends, sorted, are the same.
    const struct {
        const char* file;
        size_t size;
        std::vector<std::pair<size_t, size_t>> texts;  // offsets and sizes
    } files[] = {{"indiv.dta", INDIV_REC_SIZE, {{0, 31}, {31, 21}, {52, 2}, {54, 16}, {70, 16}, {86, 16}}},
                 {"families.dta", FAM_REC_SIZE, {{34, 16}}}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        std::vector<std::string> records[2];
        int k = 0;
        for (const char* dir : {"W8/", "W16/"}) {
            std::string bytes = host_bytes(std::string(dir) + f.file);
            for (size_t at = 0; at + f.size <= bytes.size(); at += f.size) {
                std::string r = bytes.substr(at, f.size);
                for (auto [off, len] : f.texts) {
                    // Clears from the text's first zero byte to the end of its field: "Smith" at
                    // offset 31 ends at 36, so bytes 36 to 51 are zeroed. If the field has no zero
                    // byte, end lies past it and the loop does nothing, leaving the neighbouring
                    // field alone.
                    size_t end = r.find('\0', off);
                    for (size_t i = end; i < off + len; ++i) r[i] = 0;
                }
                records[k].push_back(r);
            }
            std::sort(records[k].begin(), records[k].end());
            ++k;
        }
        EXPECT_EQ(records[0].size(), f.size == INDIV_REC_SIZE ? 761u : 293u);
        // Compared as a plain truth value, so a mismatch doesn't print hundreds of binary records.
        EXPECT_TRUE(records[0] == records[1]);
    }
    EXPECT_EQ(host_bytes("W8/indiv.dta").size(), 761u * INDIV_REC_SIZE);
}

TEST_F(GedcomCorpusCharsets, FilesGiveTheNamesTheyMean) {
    convert_corpus("utf8_cr_nobom.ged", "U8");
    const char* const surnames[] = {
        "Gr\x81"
        "ber",
        "H\x91germann",
        "Sm\x8Cth",
        "Gro\xE1mann",
        "N\x93rden",
        "J\x86"
        "ckson",
        "Cuar\xA2n",
        "Gar\x87on",
        "Lowenstein",
        "Ulrich"};
    for (int id = 1; id <= 10; ++id) EXPECT_EQ(surname(id), surnames[id - 1]) << id;
    EXPECT_EQ(ged_unreadable_found, 0);

    convert_corpus("a31486.ged", "ANSI");
    EXPECT_EQ(ged_charset_name(ged_charset_found), std::string("ANSI"));
    EXPECT_EQ(count_individuals, 64);

    // ANSEL.GED spells every mark over every letter in its places.
    decoded ansel = decode(read_corpus("ANSEL.GED"));
    EXPECT_EQ(ansel.charset, "ANSEL");
    bool diaeresis_seen = false;
    for (size_t i = 0; i + 4 < ansel.lines.size(); ++i) {
        if (ansel.lines[i].find("code: E8") == std::string::npos) continue;
        diaeresis_seen = true;
        // A letter with a diaeresis where there is one, else the letter and the mark.
        EXPECT_EQ(ansel.lines[i + 4].substr(0, 12),
                  "2 PLAC \xC3\xA4"
                  "b\xCC\x88");
        const std::string& lower = ansel.pc_lines[i + 4];  // 1 BIRT, 2 PLAC, 1 DEAT, 2 PLAC
        EXPECT_EQ(lower,
                  "2 PLAC \x84"
                  "b"
                  "c"
                  "d\x89"
                  "fgh\x8Bjklmn\x94pqrst\x81vwx\x98z");
    }
    EXPECT_TRUE(diaeresis_seen);
    convert_corpus("ANSEL.GED", "ANSEL");
    EXPECT_EQ(count_individuals, 35);
    EXPECT_EQ(ged_unreadable_found, 0);
}

TEST(GedcomCharsets, AnyBytesInAnySetAreReadWithinTheLines) {
    // Pseudo-random bytes, many above 127, after the header of each set:
    // every line is read, none longer than a line, each valid UTF-8 whose PC
    // text fits the records' line, whatever the bytes.
    uint32_t state = 1;
    for (const char* set : {"UTF-8", "UNICODE", "ANSEL", "ANSI", "MACINTOSH", "IBMPC", "ASCII", "KLINGON"}) {
        SCOPED_TRACE(set);
        std::string bytes = std::string("0 HEAD\n1 CHAR ") + set + "\n";
        if (std::strcmp(set, "UNICODE") == 0) bytes = "\xFF\xFE" + utf16le(bytes);
        while (bytes.size() < 2 * GED_INPUT_BUFFER + 1000) {
            state = state * 1103515245u + 12345u;
            unsigned r = state >> 16;
            bytes += static_cast<char>(r % 7 == 0 ? '\n' : r % 3 == 0 ? 'a' + r % 26 : 0x80 | (r & 0x7F));
        }
        decoded d = decode(bytes);
        ASSERT_GT(d.lines.size(), 2u);
        for (const std::string& line : d.lines) {
            ASSERT_LE(line.size(), static_cast<size_t>(GED_TEXT_MAX));
            const auto* p = reinterpret_cast<const unsigned char*>(line.data());
            char32_t cp;
            for (int at = 0, size; at < static_cast<int>(line.size()); at += size) {
                size = ged_utf8_char(p + at, static_cast<int>(line.size()) - at, &cp);
                ASSERT_GT(size, 0) << "at " << at;
            }
        }
        for (const std::string& pc : d.pc_lines) ASSERT_LE(pc.size(), static_cast<size_t>(GED_LINE_MAX));
    }
}

// The PC text that the records are built from, as the PC set always wrote the
// same characters: a line's first 80 PC characters, whatever their UTF-8 takes.
TEST(GedcomCharsets, PcTextOfLines) {
    const std::string a71(71, 'a'), a72(72, 'a'), b70(70, 'b');
    const struct {
        const char* what;
        std::string utf8;
        std::string pc;
    } cases[] = {
        {"a combining mark joins its letter",
         "1 NAME Rene\xCC\x81"
         "e",
         "1 NAME Ren\x82"
         "e"},
        {"a mark after a stand-in is dropped", "1 NAME \xC5\x92\xCC\x81", "1 NAME OE"},
        {"a mark at the start has no letter",
         "\xCC\x81"
         "1 NAME x",
         "1 NAME x"},
        {"a stand-in", "1 NAME \xD0\xA9", "1 NAME Shch"},
        {"letters without PC text, romanised as a run", "1 NAME \xE5\xBC\xA0\xE4\xB8\x89 /x/", "1 NAME zhang san /x/"},
        {"a cut inside a four-byte stand-in",
         "1 NAME " + a71 +
             "\xD0\xA9"
             "ukin",
         "1 NAME " + a71 + "Sh"},
        {"a mark right after the 80th character still joins it", "1 NAME " + a72 + "e\xCC\x81xyz",
         "1 NAME " + a72 + "\x82"},
        {"a value after a non-ASCII identifier",
         "1 @\xD0\xA9"
         "1@ NAME " +
             b70,
         "1 @Shch1@ NAME " + b70.substr(0, 65)},
        {"bytes that are no UTF-8",
         "1 NAME a\xFF"
         "b\xC3",
         "1 NAME a?b?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char room[GED_PC_LINE_ROOM];
        int len = static_cast<int>(c.utf8.size());
        const char* pc = ged_pc_line(c.utf8.c_str(), &len, true, room);
        EXPECT_EQ(std::string(pc, static_cast<size_t>(len)), c.pc);
        EXPECT_EQ(pc[len], '\0');
    }
}

// A NAME line of 300 characters, most of them not ASCII, comes whole through
// the line input, and the records hold what the same line in the PC set's own
// bytes gives them: its first 80 characters.
TEST_F(GedcomDrive, LongUtf8LineComesWholeAndTheRecordsHoldItsPcText) {
    std::string value_utf8 = "Jos\xC3\xA9 /Gar\xC3\xA7on/ ", value_pc = "Jos\x82 /Gar\x87on/ ";
    for (int i = 0; value_pc.size() < 293; ++i) {
        value_utf8 += i % 2 ? "\xC3\xBC" : "n";
        value_pc += i % 2 ? "\x81" : "n";
    }
    const std::string name_line = "1 NAME " + value_utf8;
    auto file = [](const char* set, const std::string& name) {
        return std::string("0 HEAD\n1 CHAR ") + set + "\n0 @I1@ INDI\n" + name +
               "\n1 SEX M\n0 @I2@ INDI\n1 NAME Ann /Gar\xC3\xA7on/\n0 TRLR\n";
    };
    const std::vector<std::string> lines = ged_lines_of(file("UTF-8", name_line));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], name_line);
    EXPECT_EQ(std::count_if(lines[3].begin(), lines[3].end(), [](char c) { return (c & 0xC0) != 0x80; }), 300);

    std::string pc_file = file("IBMPC", "1 NAME " + value_pc);
    pc_file.replace(pc_file.find("\xC3\xA7"), 2, "\x87");
    write_host("U.GED", file("UTF-8", name_line));
    write_host("P.GED", pc_file);
    convert_path("C:\\U.GED", "U0");
    ASSERT_EQ(get_person(1), 1);
    EXPECT_STREQ(cur_person.given_names, "Jos\x82");
    EXPECT_STREQ(cur_person.surname, "Gar\x87on");
    EXPECT_STREQ(cur_person.sex, "M");
    database_close_files();
    convert_path("C:\\P.GED", "P0");
    database_close_files();
    for (const char* name : {"indiv.dta", "families.dta", "ind.idx", "fam.idx", "lnames.idx"})
        EXPECT_EQ(host_bytes(std::string("U0/") + name), host_bytes(std::string("P0/") + name)) << name;
}
