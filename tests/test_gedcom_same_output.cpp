// The reader writes exactly what it wrote before it was made faster: every
// corpus file, the demo family and generated files are converted and
// previewed, and digests of the five database files, the counters and the
// preview's list are compared with those taken from the earlier reader. Where
// the reader came to read a file differently on purpose, the digests were
// taken again, and the tests of records and of the corpus say what changed.
//
// Taking them again after a deliberate change of the stored bytes: first
// check by hand that the bytes changed as meant. Convert the demo family and
// a corpus file with the program before the change and after it
// (`kinscribe --convert FILE.GED --into DIR`) and compare the five files
// (`cmp -l`): only the fields meant to change differ, the reader's counts are
// as they were unless the change is about them, and the records stored at
// once still give the same databases as those stored by the thread. Then run
// these tests with the shared corpus beside the checkout (its table skips
// without it): each failing row prints the outcome written, as the row's
// initializer, to paste over the old one.
#include "test_gedcom_support.h"

#include <algorithm>
#include <cinttypes>
#include <iterator>
#include <cstring>
#include <unistd.h>

namespace {

// The corpus lies beside the source directory and not in it, so it may be absent; the test that
// needs it then skips itself.
const std::filesystem::path shared_corpus = std::filesystem::path(KS_SOURCE_DIR) / ".." / "shared" / "corpus";

// FNV-1a, 64 bits.
uint64_t fnv(const std::string& bytes) {
    // The bytes are taken as unsigned char, since a negative char would spread its sign over the
    // upper bits and give another digest. The product wraps at 64 bits, as the hash requires.
    // Empty input returns the starting value, so an empty file has a digest too.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// What one conversion and one preview of the same file leave behind. The tables below fill it by
// position, so the order of the members is part of their meaning. A new member has to be added to
// the comparison, to the printing and to the tables.
struct outcome {
    uint64_t indiv_dta, families_dta, ind_idx, fam_idx, lnames_idx;
    int persons, families, last_names, renumbered;
    uint64_t preview_list;
    int preview_names;
};

// Compares member by member, so a member missing here would differ without failing a test.
bool operator==(const outcome& a, const outcome& b) {
    return a.indiv_dta == b.indiv_dta && a.families_dta == b.families_dta && a.ind_idx == b.ind_idx &&
           a.fam_idx == b.fam_idx && a.lnames_idx == b.lnames_idx && a.persons == b.persons &&
           a.families == b.families && a.last_names == b.last_names && a.renumbered == b.renumbered &&
           a.preview_list == b.preview_list && a.preview_names == b.preview_names;
}

// Printed as the initializer of the table below, so that a failure shows what was written.
std::ostream& operator<<(std::ostream& os, const outcome& o) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "{0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64
                  "ull, %d, %d, %d, %d, 0x%016" PRIx64 "ull, %d}",
                  o.indiv_dta, o.families_dta, o.ind_idx, o.fam_idx, o.lnames_idx, o.persons, o.families, o.last_names,
                  o.renumbered, o.preview_list, o.preview_names);
    return os << text;
}

// Deterministic pseudo-random numbers for the generated files.
struct rng {
    // The whole state, so the same seed gives the same sequence. The expected digests depend on
    // it: one more draw anywhere in a generator shifts those after it and changes the file.
    uint32_t s;
    // Returns a number from 0 to n - 1; n must not be 0. The lowest 8 bits of the state are
    // dropped because they repeat after short periods in a generator of this kind. With state 1
    // the next state is 1103527590, which gives 4310654 after the shift, and so 2 for n = 4.
    unsigned below(unsigned n) {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xFFFFFF) % n;
    }
    bool chance(unsigned percent) { return below(100) < percent; }
};

// A file meant to be hard on the reader: every line end, blanks before levels
// and values, lines far longer than a line or the read buffer, identifiers of
// every form (unusable, duplicated across letters, never defined), tags inside
// other records and under unread events, and sometimes no trailer.
std::string rough_file(uint32_t seed, int persons, int families) {
    rng r{seed};
    std::string out;
    const char* const ends[] = {"\r\n", "\n", "\r"};
    int end_mode = static_cast<int>(r.below(4));  // 0-2: mostly that end; 3: any
    auto line = [&](const std::string& text) {
        if (r.chance(5)) out += r.chance(50) ? "  " : "\t";
        out += text;
        int e = end_mode == 3 || r.chance(10) ? static_cast<int>(r.below(3)) : end_mode;
        out += ends[e];
    };
    auto person_ref = [&]() {
        unsigned k = r.below(100);
        if (k < 80) return "@I" + std::to_string(1 + r.below(persons)) + "@";
        if (k < 85) return "@P" + std::to_string(1 + r.below(40)) + "@";
        if (k < 90) return "@I" + std::to_string(40000 + r.below(5)) + "@";
        if (k < 95) return "@PERSON" + std::to_string(r.below(30)) + "@";
        return std::string("@I") + std::to_string(persons + 1 + r.below(20)) + "@";  // defined nowhere
    };
    auto family_ref = [&]() {
        unsigned k = r.below(100);
        if (k < 85) return "@F" + std::to_string(1 + r.below(families)) + "@";
        if (k < 92) return "@G" + std::to_string(r.below(10)) + "@";
        return std::string("@F") + std::to_string(70000 + r.below(3)) + "@";
    };
    auto date = [&](int level) {
        const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN"};
        std::string d = std::to_string(level) + " DATE" + std::string(1 + r.below(3), ' ');
        if (r.chance(20)) d += "ABT ";
        // Drawn one by one, the year first, so that every compiler writes the same file.
        const unsigned year = 1600 + r.below(400);
        const char* month = months[r.below(6)];
        d += std::to_string(1 + r.below(28)) + " " + month + " " + std::to_string(year);
        if (r.chance(10)) d += " AND SOME MORE WORDS";
        line(d);
    };
    auto long_line = [&]() {
        size_t n = r.chance(3) ? 60000 + r.below(90000) : 70 + r.below(300);
        std::string s = "1 NOTE ";
        while (s.size() < n) s += "SEX CHR NAME @I1@ ";
        line(s.substr(0, n));
    };
    line("0 HEAD");
    line("1 SOUR ROUGH");
    line("2 NAME Generator of rough files");
    line("1 DATE 3 MAR 1996");
    line("1 CHAR ASCII");
    int trailer_at = r.chance(30) ? persons / 2 : -1;
    for (int p = 1; p <= persons; ++p) {
        if (p == trailer_at) line("0 TRLR");
        unsigned form = r.below(100);
        std::string id = form < 85   ? "@I" + std::to_string(p) + "@"
                         : form < 90 ? "@P" + std::to_string(1 + r.below(40)) + "@"
                         : form < 93 ? "@I0@"
                         : form < 96 ? "@I" + std::to_string(40000 + r.below(5)) + "@"
                         : form < 98 ? "@PERSON" + std::to_string(r.below(30)) + "@"
                                     : "@X@";
        line("0 " + id + (r.chance(10) ? "   INDI" : " INDI"));
        std::string name = "1" + std::string(1 + r.below(3), ' ') + "NAME ";
        unsigned shape = r.below(10);
        std::string given = r.chance(20) ? "  Mary  Ann Elizabeth Catherine Josephine " : "John";
        std::string last = r.chance(10) ? "Featherstonehaugh-Cholmondeley" : "Smith" + std::to_string(r.below(300));
        if (shape == 0)
            name += given;
        else if (shape == 1)
            name += given + " /" + last;
        else if (shape == 2)
            name += "/" + last + "/ " + given;
        else
            name += given + " /" + last + "/";
        line(name);
        if (r.chance(90)) line(std::string("1 SEX ") + (r.chance(50) ? "M" : "F"));
        const char* const events[] = {"BIRT", "CHR", "DEAT", "BURI", "CHRA", "CHAN", "BAPM"};
        for (int e = static_cast<int>(r.below(5)); e > 0; --e) {
            line(std::string("1 ") + events[r.below(7)]);
            if (r.chance(85)) date(r.chance(90) ? 2 : 3);
            if (r.chance(30)) line("2 PLAC CHRISTCHURCH");
            if (r.chance(10)) line("2 HUSB " + person_ref());
        }
        if (r.chance(5)) date(1);  // a DATE with no event above it
        for (int f = static_cast<int>(r.below(8)); f > 0; --f) line("1 FAMS " + family_ref());
        for (int f = static_cast<int>(r.below(3)); f > 0; --f) line("1 FAMC " + family_ref());
        if (r.chance(5)) line("1 FAMS");
        if (r.chance(10)) long_line();
        if (r.chance(5)) line("");
        if (r.chance(3)) line("not a GEDCOM line at all");
        if (r.chance(4)) {
            line("0 @R" + std::to_string(p) + "@ REPO");
            line("1 NAME Archive /Of The County/");
            line("1 SEX X");
        }
        if (r.chance(4)) line("0 @N" + std::to_string(p) + "@ NOTE with SEX in it");
    }
    for (int f = 1; f <= families; ++f) {
        unsigned form = r.below(100);
        std::string id = form < 88   ? "@F" + std::to_string(f) + "@"
                         : form < 94 ? "@G" + std::to_string(r.below(10)) + "@"
                                     : "@F" + std::to_string(70000 + r.below(3)) + "@";
        line("0 " + id + " FAM");
        if (r.chance(90)) line("1 HUSB " + person_ref());
        if (r.chance(90)) line("1 WIFE " + person_ref());
        if (r.chance(5)) line("1 WIFE unknown");
        if (r.chance(60)) {
            line("1 MARR");
            date(2);
            if (r.chance(20)) {
                line("2 HUSB");
                line("3 AGE 25");
            }
        }
        for (int c = static_cast<int>(r.below(r.chance(5) ? 20 : 6)); c > 0; --c) line("1 CHIL " + person_ref());
        if (r.chance(5)) long_line();
    }
    line("0 @S1@ SOUR");
    line("1 NAME Last record /Nobody/");
    if (r.chance(70)) line("0 TRLR");
    return out;
}

// A file in the plain form most programs write: CR LF, one letter and digits,
// every link defined.
std::string plain_file(int persons, int families) {
    rng r{7};
    std::string out = "0 HEAD\r\n1 CHAR ASCII\r\n";
    for (int p = 1; p <= persons; ++p) {
        int family = (p + 2) / 3;
        // Drawn one by one, each line's last number first, so that every compiler writes the same file.
        const unsigned last_name = r.below(400), given = r.below(50);
        out += "0 @I" + std::to_string(p) + "@ INDI\r\n1 NAME Given" + std::to_string(given) + " /Name" +
               std::to_string(last_name) + "/\r\n1 SEX " + (p % 3 == 2 ? "F" : "M") + "\r\n";
        const unsigned year = 1700 + r.below(250), day = 1 + r.below(28);
        out += "1 BIRT\r\n2 DATE " + std::to_string(day) + " JAN " + std::to_string(year) + "\r\n2 PLAC Parish\r\n";
        if (r.chance(60)) out += "1 DEAT\r\n2 DATE " + std::to_string(1750 + r.below(250)) + "\r\n";
        if (family <= families) out += (p % 3 == 0 ? "1 FAMC @F" : "1 FAMS @F") + std::to_string(family) + "@\r\n";
    }
    for (int f = 1; f <= families; ++f)
        out += "0 @F" + std::to_string(f) + "@ FAM\r\n1 HUSB @I" + std::to_string(3 * f - 2) + "@\r\n1 WIFE @I" +
               std::to_string(3 * f - 1) + "@\r\n1 MARR\r\n2 DATE 1800\r\n1 CHIL @I" + std::to_string(3 * f) + "@\r\n";
    return out + "0 TRLR\r\n";
}

// A file whose lines hold the bytes that words and values rarely hold: NULs,
// every blank that a trim removes (vertical tab, form feed), words run
// together or cut short, identifiers on lines below level 0, levels written
// with leading zeros, calendar escapes and links of every broken form. Each
// person takes its values from the tables in turn, so that every value meets
// every field, and longer values leave their bytes for shorter ones after them.
std::string odd_bytes_file(int persons) {
    using namespace std::string_literals;
    const std::string values[] = {
        ""s,
        " "s,
        "\v\f \t"s,
        "John"s,
        "  Mary\vAnn \f"s,
        "\fJo\0hn /Sm\0ith/ Jr"s,
        "/Smith\v/\fSenior\v"s,
        "Ann\t/\vLong-Featherstonehaugh-Cholmondeley\f/ Elizabeth-Catherine-Josephine-Anne"s,
        "@#DJULIAN@\v12 JAN 1700 \f"s,
        "@#DGREGORIAN 3 MAR 1800"s,
        "@#D@"s,
        "ABT 1 JANUARY 1700 AND MORE WORDS"s,
        "\v1750\v"s,
        "\0"s,
        "x\0 y"s,
        std::string(79, 'w'),
        "birth"s,
        "BiRtH \t"s,
        "birthx"s,
    };
    const std::string links[] = {
        "@F1@"s,  "@F2@ trailing"s,     "\t@F3@"s,   "@@"s, "@F"s,     "@F\0002@"s, "@F0004@"s,
        "@F-3@"s, "@F99999999999999@"s, "@FAMILY@"s, "F5"s, "@F5@\v"s, "@@F6@"s,    ""s,
    };
    const std::string person_tags[] = {
        "NAME"s, "NAMEX"s, "NAM"s, "name"s,  "GIVN"s, "NSFX"s, "SEX"s,  "SEXY"s, "BIRT"s,   "CHR"s,    "CHRA"s,
        "DEAT"s, "DATE"s,  "DAT"s, "DATEX"s, "FAMS"s, "FAMC"s, "PEDI"s, "PLAC"s, "\vNAME"s, "NA\0ME"s,
    };
    const std::string levels[] = {"1"s, "2"s, "3"s, "01"s, " 2"s, "\t1"s, "002"s, "1\t"s, "2  "s, "x"s, "1000"s, ""s};
    std::string out = "0 HEAD\r\n1 CHAR ASCII\r\n";
    size_t v = 0, k = 0, t = 0, n = 0;
    auto next = [](size_t& i, size_t size, size_t step) { return i = (i + step) % size; };
    for (int p = 1; p <= persons; ++p) {
        const char* const headers[] = {"0 @I", "0@I", "0 @I", "  0 @I", "00 @I"};
        out += headers[p % 5] + std::to_string(p) + (p % 7 ? "@ INDI\r\n" : "@INDI\n");
        for (int line = 0; line < 14; ++line) {
            const std::string& level = levels[next(n, std::size(levels), 5)];
            const std::string& tag = person_tags[next(t, std::size(person_tags), 3)];
            bool linking = tag == "FAMS" || tag == "FAMC";
            std::string value = linking ? links[next(k, std::size(links), 1)] : values[next(v, std::size(values), 1)];
            if (tag == "NAME" && p % 3 == 0) value = "Given /Name" + std::to_string(p % 40) + "/";
            std::string id = p % 11 == 0 && line == 3 ? "@X" + std::to_string(p) + "@ " : "";
            out +=
                level + (level.empty() ? "" : " ") + id + tag + (value.empty() && line % 2 ? "" : " ") + value + "\r\n";
        }
        if (p % 13 == 0) out += "0 @N" + std::to_string(p) + "@ NOTE\r\n1 NAME Not /Kept/\r\n";
    }
    const std::string family_tags[] = {"HUSB"s, "WIFE"s, "CHIL"s, "MARR"s, "DATE"s, "HUS"s, "CHILD"s};
    for (int f = 1; f <= persons / 3; ++f) {
        out += (f % 9 ? "0 @F" : "0 @F0") + std::to_string(f) + (f % 4 ? "@ FAM\n" : "@ FAMX\n");
        for (int line = 0; line < 8; ++line) {
            const std::string& tag = family_tags[next(t, std::size(family_tags), 1)];
            std::string value = tag == "DATE" || tag == "MARR"
                                    ? values[next(v, std::size(values), 1)]
                                    : "@I" + std::to_string(1 + (f * 7 + line) % persons) + "@";
            if (line == 5) value = "@I" + std::string(1, static_cast<char>(line)) + "@";
            out += (tag == "DATE" ? "2 " : "1 ") + tag + " " + value + "\n";
        }
    }
    return out + (persons % 2 ? "0 TRLRX\n" : "0 TRLR\n");
}

// The lines of bytes as the reader is to see them, split one byte at a time:
// each ends at CR LF, LF or CR and is cut to GED_TEXT_MAX bytes.
std::vector<std::string> lines_by_bytes(const std::string& b) {
    std::vector<std::string> out;
    size_t i = 0, cr = b.find('\r'), lf = b.find('\n');
    while (i < b.size()) {
        if (cr < i) cr = b.find('\r', i);
        if (lf < i) lf = b.find('\n', i);
        size_t j = std::min({cr, lf, b.size()});
        out.push_back(b.substr(i, std::min<size_t>(j - i, GED_TEXT_MAX)));
        if (j + 1 < b.size() && b[j] == '\r' && b[j + 1] == '\n') ++j;
        i = j + 1;
    }
    return out;
}

// The lines that the first pass looks at: those that start with "0", a blank or a tab.
std::vector<std::string> header_lines_read(const std::string& bytes) {
    FILE* f = file_of_bytes(bytes);
    // The input is static and serves several calls, so opening it has to start it afresh for each
    // file.
    static ged_input in;
    ged_input_open(&in, f);
    std::vector<std::string> out;
    int n;
    // The length is passed along because a line may hold NULs, at which a plain C string would
    // stop.
    for (const char* line; (line = ged_next_header_line(&in, &n));) out.emplace_back(line, n);
    std::fclose(f);
    return out;
}

// The expected answer for the function above: the full list of lines, from which the others are
// then removed. An empty line has no first character and is left out.
std::vector<std::string> header_lines_by_bytes(const std::string& bytes) {
    std::vector<std::string> out;
    for (const auto& l : lines_by_bytes(bytes))
        if (!l.empty() && (l[0] == '0' || l[0] == ' ' || l[0] == '\t')) out.push_back(l);
    return out;
}

// Adds to the drive a way to convert and preview a file in one call and to return the result as
// digests, so that whole databases can be compared in one check.
class GedcomOutput : public GedcomDrive {
protected:
    // Numbers the files and directories, so that several conversions within one test do not write
    // over one another.
    int made = 0;

    // Zeroes the whole records, not only the first bytes of their texts, because the digests cover
    // the unused bytes of the fields too.
    static void empty_buffers() {
        std::memset(&cur_person, 0, sizeof cur_person);
        std::memset(&cur_family, 0, sizeof cur_family);
    }

    outcome convert_and_preview(const std::string& bytes) {
        outcome o{};
        std::string n = std::to_string(made++);
        write_host("OUT" + n + ".GED", bytes);
        std::string ged = "C:\\OUT" + n + ".GED", dir = "OUT" + n;
        // The reader clears only the first byte of a text field between records,
        // so a record's bytes past its texts are those left by whatever filled the
        // buffers before: start from empty buffers, as the program does.
        empty_buffers();
        convert_path(ged.c_str(), dir.c_str());
        // The counters are globals that the preview below fills again, so they are copied right
        // after the conversion.
        o.persons = count_individuals;
        o.families = count_families;
        o.last_names = count_last_names;
        o.renumbered = count_renumbered;
        // The digests are taken from the files on the host, so the database has to be closed
        // before they are read.
        database_close_files();
        o.indiv_dta = fnv(host_bytes(dir + "/indiv.dta"));
        o.families_dta = fnv(host_bytes(dir + "/families.dta"));
        o.ind_idx = fnv(host_bytes(dir + "/ind.idx"));
        o.fam_idx = fnv(host_bytes(dir + "/fam.idx"));
        o.lnames_idx = fnv(host_bytes(dir + "/lnames.idx"));
        dos_chdir("C:\\");
        // This switch is global and is set back to 0 at the end, since the next call starts with a
        // conversion again. The same file is read a second time, now for its list of names.
        preview_mode = 1;
        empty_buffers();
        EXPECT_TRUE(preview_names_begin());
        EXPECT_TRUE(read_path(ged.c_str()));
        std::string list;
        // The list ends with a null pointer. The line feed after each name keeps "ab", "c" from
        // giving the same digest as "a", "bc". The list has to be read before preview_names_end is
        // called.
        for (int i = 0; preview_names[i]; ++i) list += std::string(preview_names[i]) + "\n";
        o.preview_list = fnv(list);
        o.preview_names = preview_name_count;
        EXPECT_EQ(count_individuals, o.persons) << "preview counts as conversion does";
        EXPECT_EQ(count_families, o.families);
        preview_names_end();
        preview_mode = 0;
        return o;
    }
};

}  // namespace

TEST_F(GedcomOutput, CorpusFilesGiveTheSameDatabases) {
    if (!std::filesystem::is_directory(shared_corpus)) GTEST_SKIP() << "no shared corpus at " << shared_corpus;
    const struct {
        const char* file;
        outcome expected;
    } cases[] = {
        // Harry_Potter, TGC55CLF, gramps-sample and sample551 hold dates longer than their
        // fields, stored in their short standard form since (the tests of the corpus and of
        // the losses show them); only their record files changed.
        // ANSEL.GED holds a family of 33 children: it is written in the wide format.
        {"ANSEL.GED",
         {0xec991582211b21deull, 0xfb5f96dd276053bdull, 0xa571171d898587f6ull, 0x3c72f98ae52c4de2ull,
          0x9091386134b56749ull, 35, 1, 35, 36, 0x6893bf5640a4a1a5ull, 35}},
        {"Harry_Potter.ged",
         {0xf5d3eb051089f0bbull, 0x86f02289a08a97dcull, 0xbe6cbe8665a9a9aeull, 0xb6202e155eee29c7ull,
          0x385436a5a271a6a7ull, 23, 7, 7, 0, 0x7545641a92bf18f7ull, 7}},
        {"TGC55CLF.ged",
         {0x9145c4aa7012b583ull, 0x2352ab35d9db0be2ull, 0x36798a277ed9631aull, 0xf3882025c5137f37ull,
          0xa3c52caff967cdb8ull, 15, 7, 7, 12, 0xf83f4652d72ce3f3ull, 7}},
        {"a31486.ged",
         {0xeb0317be829904cfull, 0xce2568dbae37e4e2ull, 0x7cd4b0ce455f4381ull, 0x40b0b62a6ac50e21ull,
          0x573d92c9875cd172ull, 64, 17, 7, 0, 0x8a65f8a895ee8f3full, 7}},
        {"gramps-sample.ged",
         {0x0ce011daa8d571bdull, 0x144502877095fc11ull, 0x6c1ee2473c7a850dull, 0x304079283c9794abull,
          0xc3fd35370f2842bfull, 42, 15, 15, 2, 0x58d68a58e8a5619aull, 15}},
        {"issue32.ged",
         {0x5d774b47cc037b0full, 0x11eb11b7c9cb3e26ull, 0x4ed8eb9af0d97a87ull, 0x87914c1a1abd9de0ull,
          0x01044860edce131bull, 10, 4, 4, 0, 0xc31d3ee16cf3b18aull, 4}},
        {"sample551.ged",
         {0xe3d2ec87c4a679f5ull, 0xd9c8402b25866f4bull, 0x2186cb093f299072ull, 0x3b2beaa73dc74b71ull,
          0xca85b6cf00b8b0f8ull, 845, 271, 200, 0, 0x7a4ee5567d306f67ull, 200}},
        {"utf8_cr_nobom.ged",
         {0xce5aa45939a4de7full, 0x11eb11b7c9cb3e26ull, 0x4ed8eb9af0d97a87ull, 0x87914c1a1abd9de0ull,
          0x05deaf2058e59168ull, 10, 4, 10, 0, 0xc1add101a73c836aull, 10}},
        {"willis-unicode-littleendian.ged",
         {0x770c4d9f3196dff6ull, 0xd8d093752d9e926dull, 0x7e33c9fa8cc98f66ull, 0x6d4697578cd397e7ull,
          0x85d5343714022769ull, 761, 293, 195, 0, 0x47905d1d61c0cecbull, 195}},
        {"willis.ged",
         {0x839c2875e7a9fee4ull, 0x92cee45058269794ull, 0xe8accbeacbe99143ull, 0xae608e61f57acfd8ull,
          0xea9a816cd5bcfc54ull, 761, 293, 195, 0, 0x47905d1d61c0cecbull, 195}},
    };
    for (const auto& c : cases) {
        std::ifstream in(shared_corpus / c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file << " is missing from the corpus";
        EXPECT_EQ(convert_and_preview(std::string(std::istreambuf_iterator<char>(in), {})), c.expected) << c.file;
    }
}

TEST_F(GedcomOutput, DemoAndGeneratedFilesGiveTheSameDatabases) {
    std::ifstream in(std::filesystem::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", std::ios::binary);
    ASSERT_TRUE(in) << "demo/DEMO.GED is part of the project";
    const std::string demo(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(convert_and_preview(demo),
              (outcome{0x43d4919cf7a948c0ull, 0x471de293ebafba51ull, 0xde42fbeb862d72c9ull, 0x4182bbb77a0e0c9aull,
                       0xe62f9293eaa7fac5ull, 62, 21, 19, 0, 0x4649d0dc293e6b5dull, 19}))
        << "demo";
    EXPECT_EQ(convert_and_preview(plain_file(3000, 1000)),
              (outcome{0x66d91ef8f923ccf0ull, 0xb65285f2a981424cull, 0x19ab9953b0aa4f8bull, 0xdf0a8be02a227a76ull,
                       0xd380c9ca69670a27ull, 3000, 1000, 400, 0, 0x235042ed59f7a2b7ull, 400}))
        << "plain";
    const struct {
        uint32_t seed;
        int persons, families;
        outcome expected;
    } cases[] = {
        // Each rough file holds a family of more than 15 children or a person of
        // more than 5 marriages: they are written in the wide format, whose
        // numbers renumber only what reads no number or one taken, and whose
        // lists take every link's missing side.
        {1,
         2000,
         700,
         {0x5ea67299936fda54ull, 0x31e01093f8a1c52eull, 0xa8fb9557f44d1910ull, 0x2e7910e953132039ull,
          0x71231fe1b4524ba5ull, 2000, 700, 299, 246, 0x59f06bbdaac7ca5dull, 299}},
        {2,
         2000,
         700,
         {0x1153729402f531feull, 0xb15a91e23d6c34daull, 0x8ebbad856a916b39ull, 0x69fd9508fe51f139ull,
          0xdaaa609b2b18967dull, 2000, 700, 301, 242, 0x8794e982f7832b5aull, 301}},
        {3,
         2000,
         700,
         {0x49149ea310c95741ull, 0x658cfde5d6073399ull, 0x0de47e3ce037e308ull, 0xca77700d3b9df719ull,
          0xa82a032aa511f79aull, 2000, 700, 300, 271, 0x8e48c67f476e8691ull, 300}},
        {4,
         2000,
         700,
         {0x248f8ae27072d6f7ull, 0x654823be190e2056ull, 0xe97c9204a061a295ull, 0x271ae3095caa1378ull,
          0x9ac85e6fa368fa42ull, 2000, 700, 301, 299, 0x8794e982f7832b5aull, 301}},
        {5,
         300,
         3000,
         {0x721055e857e0a703ull, 0x65ce893087c4c3ddull, 0x9367cd6344699d30ull, 0xa80cb889b330fc4eull,
          0x62f4157142c906d0ull, 300, 3000, 172, 190, 0xc7c30580f3ddf66cull, 172}},
        {6,
         40,
         10,
         {0x265273313663e593ull, 0xb31acac0054b698aull, 0xe67be342375f855bull, 0x8841234687d54514ull,
          0x6fc7efb0b126cec4ull, 40, 10, 31, 6, 0x577a18978cfdc2a2ull, 31}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_and_preview(rough_file(c.seed, c.persons, c.families)), c.expected) << "seed " << c.seed;
}

TEST_F(GedcomOutput, OddBytesInWordsAndValuesGiveTheSameDatabases) {
    const struct {
        int persons;
        outcome expected;
    } cases[] = {
        {300,
         {0x09db84db176c65ecull, 0xfed5083000c97cd0ull, 0xeca90e59faf680faull, 0x089d23cc9697cd9aull,
          0x174d7cf4828d7463ull, 300, 75, 42, 0, 0xc6652883c7f29d48ull, 42}},
        {301,
         {0x1b583eb617da9ad7ull, 0xe324424782ebbc8cull, 0x341a797ec2b31443ull, 0x089d23cc9697cd9aull,
          0x174d7cf4828d7463ull, 301, 75, 42, 0, 0xc6652883c7f29d48ull, 42}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_and_preview(odd_bytes_file(c.persons)), c.expected) << c.persons << " persons";
}

TEST(GedcomLineInput, LinesAcrossReadsAsByteByByte) {
    // Random bytes rich in line ends, NULs and long runs, so that lines, CR LF
    // pairs and long lines fall across the ends of reads in every way.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        rng r{seed};
        std::string bytes;
        size_t size = 3 * GED_INPUT_BUFFER + r.below(GED_INPUT_BUFFER);
        while (bytes.size() < size) {
            unsigned k = r.below(100);
            if (k < 20)
                bytes += "\r\n";
            else if (k < 27)
                bytes += r.chance(50) ? '\r' : '\n';
            else if (k < 28)
                bytes += '\0';
            else if (k < 34)
                bytes += "0 \t"[r.below(3)];
            else if (k < 30)
                bytes += std::string(60 + r.below(seed % 3 ? 60 : 3 * GED_INPUT_BUFFER / 2), 'x');
            else
                bytes += static_cast<char>('a' + r.below(26));
        }
        const std::vector<std::string> want = lines_by_bytes(bytes);
        EXPECT_EQ(ged_lines_of(bytes), want) << "seed " << seed;
        EXPECT_EQ(header_lines_read(bytes), header_lines_by_bytes(bytes)) << "seed " << seed;
    }
    // Each line end, and a long line, put right at the end of the first read.
    const std::string ends[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n"};
    for (const auto& end : ends)
        for (int back = 0; back <= 3; ++back)
            for (int line = 1; line <= GED_TEXT_MAX + 2; line += GED_TEXT_MAX / 2) {
                std::string head(GED_INPUT_BUFFER - back - line, 'h');
                for (char first : {'L', '0'}) {
                    std::string bytes = head + "\n" + first + std::string(line - 1, 'L') + end + "0 tail" + end;
                    std::string unended = bytes.substr(0, bytes.size() - end.size());
                    EXPECT_EQ(ged_lines_of(bytes), lines_by_bytes(bytes)) << back << " " << line;
                    EXPECT_EQ(ged_lines_of(unended), lines_by_bytes(unended)) << back << " " << line;
                    EXPECT_EQ(header_lines_read(bytes), header_lines_by_bytes(bytes)) << back << " " << line;
                    EXPECT_EQ(header_lines_read(unended), header_lines_by_bytes(unended)) << back << " " << line;
                }
            }
}

// The records are stored by a second thread while the file is read; stored at
// once instead, in the same order, they give the same files, also for a file
// whose reading starts again to renumber records, and for one whose records
// go round the storing's ring of batches several times.
TEST_F(GedcomOutput, RecordsStoredAtOnceGiveTheSameDatabases) {
    const std::string files[] = {plain_file(3000, 1000), rough_file(1, 2000, 700), plain_file(12000, 4000)};
    for (const std::string& file : files) {
        const outcome threaded = convert_and_preview(file);
        database_store_in_thread = false;
        const outcome at_once = convert_and_preview(file);
        database_store_in_thread = true;
        EXPECT_EQ(at_once, threaded);
    }
}

// Wherever its reader stops, the input reads the file whole again after a
// rewind; a pipe is read as it comes.
TEST(GedcomLineInput, RewindReadsTheWholeFileWhereverTheReaderStopped) {
    std::string bytes;
    for (int i = 0; bytes.size() < 20 * static_cast<size_t>(GED_INPUT_BUFFER); ++i)
        bytes += "1 NOTE line " + std::to_string(i) + "\r\n";
    const std::vector<std::string> want = lines_by_bytes(bytes);
    FILE* f = file_of_bytes(bytes);
    static ged_input in;
    ged_input_open(&in, f);
    int n;
    for (size_t stop : {size_t{0}, size_t{1}, size_t{5000}, want.size() / 2}) {
        for (size_t i = 0; i < stop; ++i) ASSERT_EQ(ged_next_line(&in, &n), want[i]) << i;
        ged_input_rewind(&in);
    }
    std::vector<std::string> got;
    for (const char* line; (line = ged_next_line(&in, &n));) got.emplace_back(line, n);
    EXPECT_EQ(got, want);
    std::fclose(f);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    FILE* from_pipe = fdopen(ends[0], "rb");
    ASSERT_EQ(write(ends[1], "0 HEAD\n0 TRLR\n", 14), 14);
    close(ends[1]);
    ged_input_open(&in, from_pipe);
    EXPECT_STREQ(ged_next_line(&in, &n), "0 HEAD");
    EXPECT_STREQ(ged_next_line(&in, &n), "0 TRLR");
    EXPECT_EQ(ged_next_line(&in, &n), nullptr);
    std::fclose(from_pipe);
}
