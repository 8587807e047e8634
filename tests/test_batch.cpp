// --convert and --preview of the real program: the same five files as the
// reader's Convert from the main menu, the counters as plain lines, and the
// refusals of files that cannot be read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "db/database.h"
#include "e2e/tmux_session.h"
#include "gedcom/gedcom.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/term/term.h"
#include "shell/shell.h"
#include "small_disk.h"

namespace fs = std::filesystem;

namespace {

// The corpus lies beside the source tree, not in it, so it may be absent. Tests that need it skip
// when the directory is missing, and the test of both record formats goes on with the demo file
// alone.
const fs::path corpus_dir = fs::path(KS_SOURCE_DIR) / ".." / "shared" / "corpus";
// The files compared byte for byte between the menu's conversion and the option's. The manifest
// and links.dta are not in the list, so a difference in those two goes unseen here.
const char* const database_files[] = {"indiv.dta", "families.dta", "ind.idx", "fam.idx", "lnames.idx"};

// Reads in binary mode so that the bytes compare exactly. A path that cannot be opened gives an
// empty string, the same as an empty file.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The statuses the tests below expect: 0 for done, 1 for could not be done, 2 for a wrong command
// line, 3 for a damaged database or mistakes found in the tree, 4 when a name matches several
// persons.
struct run_result {
    int status;
    std::string out, err;
};

// The program with the arguments (quoted by the caller), its status and both outputs.
run_result run_program(const std::string& args, const fs::path& scratch) {
    // The two names are the same for each run in a scratch directory, so runs there must follow
    // one another. Both files are removed after reading, which keeps the scratch directory as the
    // test left it.
    fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    // The line goes through the shell, so a path or a name with a space in args must be quoted
    // already. Standard input is /dev/null: a program that waited for a key would meet the end of
    // input instead of stopping the test run.
    std::string cmd = std::string(KS_BINARY) + " " + args + " >" + e2e::quote(out.string()) + " 2>" +
                      e2e::quote(err.string()) + " </dev/null";
    int raw = std::system(cmd.c_str());
    // system gives a wait status, not an exit code: on Linux an exit code of 3 arrives as 768 and
    // has to be unpacked. The value -1 marks a shell that did not exit normally and equals none of
    // the statuses expected below.
    run_result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, bytes_of(out), bytes_of(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
}

// Gives each test a fresh directory under /tmp. Tests run the built program as a child through
// run_program, while convert_from_menu runs the same code inside the test process and leaves state
// there that has to be cleared.
struct Batch : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/ks_batch_XXXXXX";
        root = mkdtemp(tmpl);
    }
    // The database is closed and the DOS drives are reset before the directory goes, because
    // convert_from_menu may have left both pointing into it. This runs after tests that used the
    // child program alone as well.
    void TearDown() override {
        headless_start();
        database_close_files();
        dos_reset();
        fs::remove_all(root);
    }
    // Returns the path under root and makes it if needed. Asking twice for one name gives the same
    // directory with its contents kept.
    fs::path dir(const std::string& name) {
        fs::create_directories(root / name);
        return root / name;
    }
};

// Convert from the main menu on drive C: holding only the file; the name of the directory made.
std::string convert_from_menu(const fs::path& drive) {
    // Starts from no drives, then mounts the directory as drive 2, which is C: when A: counts as
    // 0, and makes it current, so the menu sees just what lies in that directory.
    dos_reset();
    dos_mount(2, drive.c_str());
    dos_set_drive(2);
    // As when the program starts: the reader keeps the event code and the
    // bytes behind the names of its record buffers from one reading to the next.
    event_code = 0;
    std::memset(&cur_person, 0, sizeof cur_person);
    std::memset(&cur_family, 0, sizeof cur_family);
    headless_start();
    // The keys are queued before the program starts, since start_up does not return between them.
    // They suit a drive with a single file on it; with more files the same keys might not reach
    // the one meant.
    headless_keys({'c', 'c', PC_ENTER, 'x'});
    // Running out of keys is the expected way out: start_up asks for one more key, the headless
    // keyboard throws, and control comes back here with the conversion done. A start_up that
    // returned by itself would fail the test.
    EXPECT_THROW(start_up(0, nullptr), headless_out_of_keys);
    // The drive held one file and no directory before, so a directory found now is the one the
    // conversion made. With none found the empty string tells the caller that the conversion
    // failed.
    for (const auto& e : fs::directory_iterator(drive))
        if (e.is_directory()) return e.path().filename().string();
    return "";
}

}  // namespace

// Converts each corpus file twice, by the menu in this process and by --convert in a child, then
// compares the directory name, the count of persons and the bytes of the files.
TEST_F(Batch, CorpusFilesConvertAsTheMenuConvertsThem) {
    if (!fs::is_directory(corpus_dir)) GTEST_SKIP() << "no shared corpus at " << corpus_dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus_dir)) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        // Extensions are compared as written, so .ged and .GED are taken and a mixed form such as
        // .Ged is passed over.
        if (ext != ".ged" && ext != ".GED") continue;
        SCOPED_TRACE(name);
        ++files;
        // Each way gets a directory of its own for each file. In a shared one the second
        // conversion would find the first database's name taken and choose the next digit, and the
        // names could not be compared.
        fs::path by_menu = dir("menu" + std::to_string(files)), by_option = dir("option" + std::to_string(files));
        fs::copy_file(entry.path(), by_menu / name);
        fs::copy_file(entry.path(), by_option / name);
        std::string made = convert_from_menu(by_menu);
        ASSERT_FALSE(made.empty()) << "the menu's Convert made no directory";
        // The count is a global that the menu's conversion left in this process. It is read at
        // once, before the next turn of the loop converts another file; the child program has its
        // own copy and cannot change it.
        int persons = count_individuals;

        run_result r = run_program("--convert " + e2e::quote((by_option / name).string()), root);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Placing files in subdirectory '" + made + "'."), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Individuals:  " + std::to_string(persons) + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Families:     "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Family names: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("press any key"), std::string::npos) << "no key is awaited: " << r.out;
        // The comparison is wrapped in EXPECT_TRUE so that a failure prints the file's name and
        // not the bytes of two binary files.
        for (const char* f : database_files)
            EXPECT_TRUE(bytes_of(by_menu / made / f) == bytes_of(by_option / made / f)) << f << " differs";
        // Every file of the corpus makes a database that the full check finds whole.
        run_result check = run_program("--check " + e2e::quote((by_option / made).string()), root);
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
    // A corpus directory that is there but nearly empty would let the loop pass with little or
    // nothing compared; this lower limit makes that a failure.
    EXPECT_GE(files, 10);
}

// A tree that fits both record formats is the same tree in either: --dump
// prints the same lines of the 16-bit and the wide database of each file of
// the corpus and of the demo, both of which the full check finds whole, and
// a wide copy whose lists lost their last link is refused.
TEST_F(Batch, BothRecordFormatsHoldTheSameTreeAndDumpIt) {
    // The demo file comes first and needs no corpus, so the list is never empty and last_wide is
    // set whenever the loop ends without a failed assertion.
    std::vector<fs::path> files = {fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED"};
    if (fs::is_directory(corpus_dir))
        for (const auto& entry : fs::directory_iterator(corpus_dir))
            if (entry.path().extension() == ".ged" || entry.path().extension() == ".GED") files.push_back(entry.path());
    int n = 0;
    fs::path last_wide;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        fs::path narrow = dir("narrow" + std::to_string(n)), wide = dir("wide" + std::to_string(n));
        ++n;
        std::string source = e2e::quote(file.string());
        // The first conversion leaves the choice of format to the program and the second forces
        // the wide one, so their dumps can be compared for the same source.
        run_result chosen = run_program("--convert " + source + " --into " + e2e::quote(narrow.string()), root);
        ASSERT_EQ(chosen.status, 0) << chosen.err;
        // ANSEL.GED holds a family of 33 children: it is wide unasked.
        const bool fits = chosen.out.find("Wide database") == std::string::npos;
        run_result made = run_program("--convert " + source + " --into " + e2e::quote(wide.string()) + " --wide", root);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_NE(made.out.find("Wide database: asked for.\n"), std::string::npos) << made.out;
        // Each --into directory started empty, so its first entry is the database just made. From
        // here both variables name the database itself and not the directory around it.
        narrow = fs::directory_iterator(narrow)->path();
        wide = fs::directory_iterator(wide)->path();
        EXPECT_TRUE(fs::exists(wide / "links.dta"));
        // links.dta marks a wide database: the unforced conversion has it exactly when its output
        // said that the wide format was chosen.
        EXPECT_EQ(fs::exists(narrow / "links.dta"), !fits);
        run_result narrow_dump = run_program("--dump " + e2e::quote(narrow.string()), root);
        run_result wide_dump = run_program("--dump " + e2e::quote(wide.string()), root);
        EXPECT_EQ(narrow_dump.status, 0) << narrow_dump.err;
        // rfind with position 0 can match only at the start, so this asks whether the output
        // begins with the text. The tests below use the same form. It also keeps two empty dumps
        // from passing as equal.
        EXPECT_EQ(narrow_dump.out.rfind("{\"person\":", 0), 0u) << narrow_dump.out;
        EXPECT_EQ(wide_dump.out, narrow_dump.out);
        for (const fs::path& db : {narrow, wide}) {
            run_result check = run_program("--check " + e2e::quote(db.string()), root);
            EXPECT_EQ(check.status, 0) << check.out << check.err;
        }
        EXPECT_NE(run_program("--check " + e2e::quote(wide.string()), root).out.find("manifest.crc: format 2,"),
                  std::string::npos);
        last_wide = wide;
    }
    std::string lists = bytes_of(last_wide / "links.dta");
    // The size is unsigned, so taking 4 from a shorter file would wrap round to a huge length; the
    // assertion stops the test before that.
    ASSERT_GE(lists.size(), 4u);
    lists.resize(lists.size() - 4);
    // Opening the stream truncates the file, so the shortened bytes replace it whole. The manifest
    // still holds the old size and CRC-32, and the check below finds the difference.
    std::ofstream(last_wide / "links.dta", std::ios::binary) << lists;
    run_result damaged = run_program("--check " + e2e::quote(last_wide.string()), root);
    EXPECT_EQ(damaged.status, 3);
    EXPECT_NE(damaged.out.find("links.dta: size or CRC-32 differs from the manifest"), std::string::npos)
        << damaged.out;
}

TEST_F(Batch, CheckTellsWholeOrDamagedByItsStatus) {
    fs::path here = dir("here");
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", here / "DEMO.GED");
    ASSERT_EQ(run_program("--convert " + e2e::quote((here / "DEMO.GED").string()), root).status, 0);
    std::string db = e2e::quote((here / "DEMO0").string());
    run_result whole = run_program("--check " + db, root);
    EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
    EXPECT_NE(whole.out.find("every size and CRC-32 matches"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("DEMO0: whole\n"), std::string::npos) << whole.out;
    std::string idx = bytes_of(here / "DEMO0" / "ind.idx");
    // Flips the lowest bit of one byte. The size stays the same, so the CRC-32 is what has to give
    // the damage away.
    idx[100] ^= 1;
    std::ofstream(here / "DEMO0" / "ind.idx", std::ios::binary) << idx;
    run_result damaged = run_program("--check " + db, root);
    EXPECT_EQ(damaged.status, 3);
    EXPECT_NE(damaged.out.find("ind.idx: size or CRC-32 differs from the manifest"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("DEMO0: damaged\n"), std::string::npos) << damaged.out;
    // A directory that does not exist is a check that could not be made, status 1, and is kept
    // apart from a database found damaged, status 3.
    run_result none = run_program("--check " + e2e::quote((root / "none").string()), root);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("cannot check"), std::string::npos) << none.err;
}

// Walks through the choice of the database's name: DEMO0 for the first conversion, DEMO1 when that
// exists, a refusal when all ten digits are taken, and DEMO0 again in another directory given with
// --into.
TEST_F(Batch, ConvertKeepsAnExistingDatabaseAndWritesInto) {
    fs::path here = dir("here"), into = dir("into");
    // The copy has a lower-case name on purpose: the directories made from demo.ged are still
    // called DEMO0 and DEMO1.
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", here / "demo.ged");
    std::string file = e2e::quote((here / "demo.ged").string());
    run_result first = run_program("--convert " + file, root);
    ASSERT_EQ(first.status, 0) << first.err;
    std::string before = bytes_of(here / "DEMO0" / "indiv.dta");
    run_result second = run_program("--convert " + file, root);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("Subdirectory 'DEMO0' already exists!"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Placing files in subdirectory 'DEMO1'."), std::string::npos) << second.out;
    EXPECT_EQ(bytes_of(here / "DEMO0" / "indiv.dta"), before) << "DEMO0 kept as it was";
    EXPECT_EQ(bytes_of(here / "DEMO1" / "indiv.dta"), before);

    // Every digit taken: one line on standard error that says so, and status 1.
    for (int d = 2; d <= 9; ++d) fs::create_directories(here / ("DEMO" + std::to_string(d)));
    run_result full = run_program("--convert " + file, root);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "");
    EXPECT_EQ(full.err, "kinscribe: All ten database directories DEMO0 to DEMO9 exist; remove one\n");
    EXPECT_EQ(bytes_of(here / "DEMO0" / "indiv.dta"), before) << "nothing overwritten";
    // remove deletes a directory only when it is empty, and throws otherwise, so this also shows
    // that the refused conversion put nothing into them.
    for (int d = 2; d <= 9; ++d) fs::remove(here / ("DEMO" + std::to_string(d)));

    run_result elsewhere = run_program("--convert " + file + " --into " + e2e::quote(into.string()), root);
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(bytes_of(into / "DEMO0" / "indiv.dta"), before);
    // DEMO2 is the next free name beside the source file, so its absence shows that --into wrote
    // nothing there.
    EXPECT_FALSE(fs::exists(here / "DEMO2"));

    // Lines that cannot be written: no success.
    int raw = std::system((std::string(KS_BINARY) + " --convert " + file + " >/dev/full 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
}

TEST_F(Batch, PreviewPrintsTheCountsAndTheSortedNames) {
    fs::path here = dir("here");
    // The byte 0x81 is ü in the PC character set that IBMPC names. The names stand in the order
    // Zeller, Abel, Müller, so a list printed in file order would fail.
    std::ofstream(here / "names.ged", std::ios::binary)
        << "0 HEAD\r\n1 CHAR IBMPC\r\n0 @I1@ INDI\r\n1 NAME Ann /Zeller/\r\n0 @I2@ INDI\r\n1 NAME Bo /Abel/\r\n"
           "0 @I3@ INDI\r\n1 NAME Cy /M\x81ller/\r\n0 TRLR\r\n";
    run_result r = run_program("--preview " + e2e::quote((here / "names.ged").string()), root);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Individuals:  3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Family names: 3\n"), std::string::npos) << r.out;
    // The three names are sought as one piece of text, which checks their order and that nothing
    // stands between them; the ü must come out as the two bytes C3 BC.
    EXPECT_NE(r.out.find("Abel\nM\xC3\xBCller\nZeller\n"), std::string::npos) << "sorted, as UTF-8: " << r.out;
    EXPECT_EQ(fs::directory_iterator(here)->path().filename(), "names.ged") << "nothing written";
}

TEST_F(Batch, FilesThatCannotBeReadAreRefused) {
    fs::path into = dir("into");
    fs::path locked = root / "locked.ged";
    std::ofstream(locked) << "0 TRLR\r\n";
    // Root reads a file whatever its mode: then a file whose reading the
    // kernel itself refuses stands in.
    std::string unreadable = locked.string();
    // Mode 0 keeps out an ordinary user but not root. /proc/self/mem can be opened, and reading it
    // from address 0, where nothing is mapped, fails with an input/output error.
    if (geteuid() == 0)
        unreadable = "/proc/self/mem";
    else
        chmod(locked.c_str(), 0);
    // A path that cannot be read and the system's words for the reason, which must appear in the
    // program's message exactly.
    struct row {
        std::string file;
        const char* reason;
    };
    const row rows[] = {
        {(root / "missing.ged").string(), "No such file or directory"},
        {into.string(), "Is a directory"},
        {unreadable, geteuid() == 0 ? "Input/output error" : "Permission denied"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        for (const char* option : {"--convert", "--preview"}) {
            run_result got = run_program(
                std::string(option) + " " + e2e::quote(r.file) + " --into " + e2e::quote(into.string()), root);
            if (std::string(option) == "--preview") break;  // --into goes with --convert only
            EXPECT_EQ(got.status, 1);
            EXPECT_EQ(got.out, "");
            EXPECT_EQ(got.err, "kinscribe: cannot read " + r.file + ": " + r.reason + "\n");
        }
        run_result got = run_program("--preview " + e2e::quote(r.file), root);
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.err, "kinscribe: cannot read " + r.file + ": " + r.reason + "\n");
        EXPECT_TRUE(fs::is_empty(into)) << "nothing written";
    }
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", root / "DEMO.GED");
    // The directory after --into must exist already: a missing one is refused and is not created
    // on the way.
    run_result nowhere = run_program(
        "--convert " + e2e::quote((root / "DEMO.GED").string()) + " --into " + e2e::quote((root / "absent").string()),
        root);
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("cannot make a database in"), std::string::npos) << nowhere.err;
    EXPECT_FALSE(fs::exists(root / "absent"));
}

TEST_F(Batch, FilesThatAreNotGedcomAreRefusedWithNothingMade) {
    fs::path here = dir("here"), into = dir("into");
    std::ofstream(here / "empty.ged", std::ios::binary) << "";
    std::string noise;
    // A linear congruential generator with a fixed seed, so the noise is the same in each run.
    // Unsigned arithmetic wraps at 32 bits: from 7 the first state is 3429651764, and its bits 16
    // to 23 give the byte 0x6C.
    for (uint32_t s = 7, i = 0; i < 4096; ++i) noise += static_cast<char>((s = s * 1103515245u + 12345u) >> 16);
    std::ofstream(here / "noise.ged", std::ios::binary) << noise;
    // Three ways of not being GEDCOM: readable text of another kind, no bytes at all, and binary
    // noise. Each must give the same single message from both options.
    for (const std::string& file :
         {std::string("/etc/passwd"), (here / "empty.ged").string(), (here / "noise.ged").string()}) {
        SCOPED_TRACE(file);
        for (const std::string& option : {"--convert " + e2e::quote(file) + " --into " + e2e::quote(into.string()),
                                          "--preview " + e2e::quote(file)}) {
            run_result got = run_program(option, root);
            EXPECT_EQ(got.status, 1) << option;
            EXPECT_EQ(got.out, "") << option;
            EXPECT_EQ(got.err, "kinscribe: Not a GEDCOM file\n") << option;
        }
        EXPECT_TRUE(fs::is_empty(into)) << "no directory is made";
    }
    // The test's own two files go first, so that anything still in the directory must have come
    // from the program.
    fs::remove(here / "empty.ged");
    fs::remove(here / "noise.ged");
    EXPECT_TRUE(fs::is_empty(here)) << "nothing made beside the files";
}

TEST_F(Batch, HelpVersionAndAWrongCommandLine) {
    run_result help = run_program("--help", root);
    EXPECT_EQ(help.status, 0);
    // The expected texts come from the program's own functions linked into the test, so a change
    // of wording needs no change here; what is checked is the stream, the status and that nothing
    // else is printed.
    EXPECT_EQ(help.out, usage_text());
    EXPECT_EQ(help.err, "");
    run_result version = run_program("--version", root);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(version_text()) + "\n" + record_formats_text() + "\n")
        << "the second line names both record formats";
    run_result wrong = run_program("--frobnicate", root);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "kinscribe: unknown option '--frobnicate'\n" + std::string(usage_hint_text()));
}

TEST_F(Batch, ACorpusFileOnAFullDiskIsAFailureWithNothingLeft) {
    if (!fs::is_directory(corpus_dir)) GTEST_SKIP() << "no shared corpus at " << corpus_dir;
    small_disk disk;
    // The database goes to a 64 KB file system while run_program keeps its capture files in root,
    // so the full disk stops the conversion and not the recording of its output.
    if (!disk.mount_kib(64)) GTEST_SKIP() << disk.why_not;
    run_result r = run_program(
        "--convert " + e2e::quote((corpus_dir / "willis.ged").string()) + " --into " + e2e::quote(disk.dir.string()),
        root);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "") << "what the reader showed goes to standard error";
    EXPECT_NE(r.err.find("kinscribe: Individuals:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Finished reading"), std::string::npos) << r.err;
    // The first letter is left off so that both "Press" and "press" would be found.
    EXPECT_EQ(r.err.find("ress any key"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(disk.dir)) << "no half-made database";
}

TEST_F(Batch, AnswersAboutTheDemoFamilyWithTheirStatus) {
    fs::path here = dir("here");
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", here / "DEMO.GED");
    ASSERT_EQ(run_program("--convert " + e2e::quote((here / "DEMO.GED").string()), root).status, 0);
    std::string db = e2e::quote((here / "DEMO0").string());

    // Persons can be given by id, as here, or by name. A name with a space needs single quotes, or
    // the shell would pass it as two arguments.
    run_result related = run_program("--relate " + db + " 46 1", root);
    EXPECT_EQ(related.status, 0) << related.err;
    // The whole output is compared, spacing included: the label with its leading space is 23
    // characters long and 16 spaces fill it to 39 before the bracket.
    EXPECT_EQ(related.out, "   Peter Hartwell is the:\n\n SECOND GREAT-GRAND SON" + std::string(16, ' ') +
                               "(5-1)   Thomas Edward Hartwell\n of Thomas Edward Hartwell.\n");
    run_result in_law = run_program("--relate " + db + " 'Herbert Whitfield' 'Robert Lang'", root);
    EXPECT_EQ(in_law.status, 0) << in_law.err;
    EXPECT_NE(in_law.out.find(" FIRST COUSIN OF WIFE\n"), std::string::npos) << in_law.out;
    EXPECT_NE(in_law.out.find("    is NOT a blood relative\n"), std::string::npos) << in_law.out;

    run_result register_ = run_program("--descendants " + db + " 'Arthur Hartwell'", root);
    EXPECT_EQ(register_.status, 0) << register_.err;
    EXPECT_EQ(register_.out.rfind("1 Arthur Hartwell  1871-1944\n  sp. Florence Ashby  1872-1950\n"
                                  "  1.1 Ernest Hartwell  1896-1970\n",
                                  0),
              0u)
        << register_.out;
    run_result ancestors = run_program("--ancestors " + db + " 46", root);
    EXPECT_EQ(ancestors.status, 0) << ancestors.err;
    EXPECT_EQ(ancestors.out.rfind("Peter Hartwell  b 16 JUL 1922 d 3 FEB 1998\n---------------------- "
                                  "Generation 1 ----------------------\n2. Ernest Hartwell",
                                  0),
              0u)
        << ancestors.out;
    // Letters beyond ASCII leave as UTF-8.
    EXPECT_NE(run_program("--descendants " + db + " 'de la Rue'", root).out.find("Yvonne de la Rue"),
              std::string::npos);

    // The demo family has no mistakes, which shows as status 0 and no output at all. The test of
    // the moved ids relies on this when it expects a single mistake.
    run_result verify = run_program("--verify " + db, root);
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    EXPECT_EQ(verify.out, "");
    EXPECT_EQ(run_program("--duplicates " + db, root).status, 0);

    // A last name shared by many is no error in the command line: the persons who match are listed
    // with their ids on standard output, the count goes to standard error, and status 4 tells a
    // script to ask again with an id.
    run_result several = run_program("--ancestors " + db + " Hartwell", root);
    EXPECT_EQ(several.status, 4);
    EXPECT_NE(several.out.find("46  Peter Hartwell  1922-1998\n"), std::string::npos) << several.out;
    EXPECT_NE(several.err.find("24 persons match Hartwell"), std::string::npos) << several.err;
    run_result nobody = run_program("--descendants " + db + " Zzyzx", root);
    EXPECT_EQ(nobody.status, 1);
    EXPECT_NE(nobody.err.find("nobody in"), std::string::npos) << nobody.err;
    // An id that nobody has gives status 1, like a name that nobody has; leaving out the second
    // person of --relate, just below, is a wrong command line and gives 2.
    EXPECT_EQ(run_program("--descendants " + db + " 9999", root).status, 1);
    EXPECT_EQ(run_program("--relate " + db + " 1", root).status, 2) << "a person missing is a usage error";
    EXPECT_EQ(run_program("--verify " + e2e::quote((root / "none").string()), root).status, 1);
}

TEST_F(Batch, APersonNamedInUtf8IsFoundAsOnTheScreen) {
    // The arguments come in UTF-8; the records hold the names as PC text,
    // romanised where the set lacks their script.
    fs::path here = dir("here");
    std::ofstream(here / "U.GED", std::ios::binary)
        << "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Иван /Попов/\n0 @I2@ INDI\n1 NAME Jürgen /Kühn/\n"
           "0 @I3@ INDI\n1 NAME Karl /Kuhn/\n0 @I4@ INDI\n1 NAME Virginia\n0 TRLR\n";
    ASSERT_EQ(run_program("--convert " + e2e::quote((here / "U.GED").string()), root).status, 0);
    std::string db = e2e::quote((here / "U0").string());
    // Each row holds an argument as typed in the shell, with its quotes where it has a space, and
    // the name expected on the first line of the register.
    const struct {
        const char* named;
        const char* first_line;
    } cases[] = {
        {"'Иван Попов'", "Ivan Popov\n"},
        {"Попов", "Ivan Popov\n"},
        {"'Jürgen Kühn'", "Jürgen Kühn\n"},
        {"Virginia", "Virginia\n"},  // no last name: found by her given names, as on the screen
    };
    for (const auto& c : cases) {
        run_result r = run_program("--descendants " + db + " " + c.named, root);
        EXPECT_EQ(r.status, 0) << c.named << ": " << r.err << r.out;
        // The register numbers the person it starts from as 1. These records have no dates, so the
        // line ends right after the name.
        EXPECT_EQ(r.out.rfind(std::string("1 ") + c.first_line, 0), 0u) << c.named << ": " << r.out;
    }
}

TEST_F(Batch, VerifyGivesThreeWithMistakes) {
    fs::path here = dir("here");
    std::ofstream(here / "BAD.GED", std::ios::binary)
        << "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Kim /Ray/\n1 SEX F\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1890\n"
           "0 TRLR\n";
    ASSERT_EQ(run_program("--convert " + e2e::quote((here / "BAD.GED").string()), root).status, 0);
    run_result verify = run_program("--verify " + e2e::quote((here / "BAD0").string()), root);
    EXPECT_EQ(verify.status, 3);
    // The death in 1890 comes before the birth in 1900. The number in brackets is the person's id,
    // and "she" follows from SEX F.
    EXPECT_EQ(verify.out, "Kim Ray (1): died before she was born\n");
}

// The demo family with every id moved past 16 bits (persons from 40,001,
// families from 50,001), converted wide (a 16-bit conversion would number
// them anew from 1) keeps them and answers as the demo does: the
// relationships, registers and likely duplicates name the same persons, a
// typed id past 32,767 is found, and the mistakes of persons past 32,767
// (a daughter born when her father was 5) are found by their ids.
TEST_F(Batch, AnswersOfTheDemoWithIdsPast16BitsAreTheDemo) {
    std::ifstream in(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", std::ios::binary);
    const std::string demo((std::istreambuf_iterator<char>(in)), {});
    // Adds a number to each id the pattern finds. Only group 1, the digits, is replaced; the text
    // between is copied as it stands, so @I46@ moved by 40000 becomes @I40046@. position(1) counts
    // from the start of the whole text, not from the match before.
    const auto shifted = [](const std::string& text, const std::regex& id, int by) {
        std::string out;
        auto at = text.cbegin();
        for (std::sregex_iterator m(text.begin(), text.end(), id), end; m != end; ++m) {
            out.append(at, text.cbegin() + m->position(1));
            out += std::to_string(std::stoi((*m)[1]) + by);
            at = text.cbegin() + m->position(1) + m->length(1);
        }
        return out.append(at, text.cend());
    };
    // Persons are moved first and families second. The patterns differ in their letter, so the
    // second pass leaves the persons' ids alone, and links to a person or family move together
    // with its record.
    std::string moved = shifted(shifted(demo, std::regex("@I(\\d+)@"), 40000), std::regex("@F(\\d+)@"), 50000);
    // A separate family carries the mistake, so the demo's own relationships stay as they are. Its
    // id 45001 would clash with a moved one only if the demo had a person 5001.
    const std::string added = "0 @I45001@ INDI\r\n1 NAME Young /Pa/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1900\r\n"
                              "1 FAMS @F55001@\r\n0 @I45002@ INDI\r\n1 NAME Early /Pa/\r\n1 SEX F\r\n1 BIRT\r\n"
                              "2 DATE 1905\r\n1 FAMC @F55001@\r\n0 @F55001@ FAM\r\n1 HUSB @I45001@\r\n"
                              "1 CHIL @I45002@\r\n";
    // The records must stand before the trailer, which ends a GEDCOM file; rfind takes the last
    // one in the text.
    moved.insert(moved.rfind("0 TRLR"), added);
    fs::path here = dir("here");
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", here / "DEMO.GED");
    std::ofstream(here / "MOVED.GED", std::ios::binary) << moved;
    ASSERT_EQ(run_program("--convert " + e2e::quote((here / "DEMO.GED").string()), root).status, 0);
    run_result made = run_program("--convert " + e2e::quote((here / "MOVED.GED").string()) + " --wide", root);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("Wide database"), std::string::npos) << made.out;
    const std::string demo_db = e2e::quote((here / "DEMO0").string()), moved_db = e2e::quote((here / "MOVED0").string());

    // Row k goes with commands[k] below, so both lists must keep the same order. Where persons are
    // given by name the arguments are the same for both databases; where by id, the second is
    // 40000 higher.
    const struct {
        const char* demo_args;
        const char* moved_args;
    } answers[] = {
        {" 46 1", " 40046 40001"},
        {" 'Herbert Whitfield' 'Robert Lang'", " 'Herbert Whitfield' 'Robert Lang'"},
        {" 'Arthur Hartwell'", " 'Arthur Hartwell'"},
        {" 46", " 40046"},
    };
    const char* commands[] = {"--relate", "--relate", "--descendants", "--ancestors"};
    for (std::size_t k = 0; k < std::size(answers); ++k) {
        SCOPED_TRACE(answers[k].moved_args);
        // The brackets make a std::string first; without them the line would try to add two
        // character pointers, which does not compile.
        run_result want = run_program(commands[k] + (" " + demo_db) + answers[k].demo_args, root);
        run_result got = run_program(commands[k] + (" " + moved_db) + answers[k].moved_args, root);
        ASSERT_EQ(want.status, 0) << want.err;
        EXPECT_EQ(got.status, 0) << got.err;
        // These answers are compared as they stand, without moving any ids, so they must name
        // persons without printing the ids that differ.
        EXPECT_EQ(got.out, want.out);
    }
    run_result demo_pairs = run_program("--duplicates " + demo_db, root);
    run_result moved_pairs = run_program("--duplicates " + moved_db, root);
    EXPECT_EQ(moved_pairs.status, demo_pairs.status);
    // The pairs are printed with ids in brackets, so the demo's output is moved by 40000 before
    // comparing. Equality also means that the added father and daughter are not taken for
    // duplicates.
    EXPECT_EQ(moved_pairs.out, shifted(demo_pairs.out, std::regex("\\((\\d+)\\)"), 40000));

    run_result verify = run_program("--verify " + moved_db, root);
    EXPECT_EQ(verify.status, 3) << verify.err;
    // The whole output is this one line, so no person of the moved demo is reported. The father
    // was 5 at the birth, below the 12 that the message names, and both ids are printed past
    // 32,767 unchanged.
    EXPECT_EQ(verify.out, "Early Pa (45002): born before her father Young Pa (45001) was 12\n");
}
