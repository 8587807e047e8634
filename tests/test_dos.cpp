// The DOS layer: names, masks, the path splitter, and drives over real host
// directories made for each test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

namespace fs = std::filesystem;

// The hosts go into one table before dos_assign_names runs, because each short name depends on
// which others are already taken. The result is keyed by host name, so two maps compare equal
// however the input was ordered.
static std::map<std::string, std::string> names_of(const std::vector<std::string>& hosts) {
    std::vector<dos_dir_entry> t;
    for (const std::string& h : hosts) t.push_back({h, "", false});
    dos_assign_names(t);
    std::map<std::string, std::string> m;
    for (const dos_dir_entry& e : t) m[e.host] = e.dos;
    return m;
}

TEST(DosNames, ShortNamesForHostNames) {
    auto m = names_of({"a.ged", "A.GED", "photo.pcx", "LongFileName.ged", "LongFileName2.ged", "my photo.pcx",
                       "picture.jpeg", "archive.tar.gz", "NAME.", "Ünïcode.txt", "LONGFI~1.GED", "noext_but_long"});
    EXPECT_EQ(m["A.GED"], "A.GED");
    // Both names would be A.GED in upper case. The host name that is already spelled that way
    // keeps it, and the other one gets a number.
    EXPECT_EQ(m["a.ged"], "A~1.GED");
    EXPECT_EQ(m["photo.pcx"], "PHOTO.PCX");
    // LONGFI~1.GED really exists, so the long names take the next numbers.
    EXPECT_EQ(m["LONGFI~1.GED"], "LONGFI~1.GED");
    // The stem is cut to six characters so that "~" and one digit still fit in eight. LongFileName
    // becomes LONGFI and then takes the first free number, here 2.
    EXPECT_EQ(m["LongFileName.ged"], "LONGFI~2.GED");
    EXPECT_EQ(m["LongFileName2.ged"], "LONGFI~3.GED");
    // The space is dropped before the cut: "my photo" gives MYPHOTO, then MYPHOT~1.
    EXPECT_EQ(m["my photo.pcx"], "MYPHOT~1.PCX");
    // PICTURE would fit in eight characters, but cutting the extension from JPEG to JPE already
    // changes the name, so it is numbered as well.
    EXPECT_EQ(m["picture.jpeg"], "PICTUR~1.JPE");
    // The extension is what follows the last dot, so ".tar" plays no part in it.
    EXPECT_EQ(m["archive.tar.gz"], "ARCHIV~1.GZ");
    // A trailing dot with nothing after it does not count as a short name, so the file is numbered
    // and the result has no dot.
    EXPECT_EQ(m["NAME."], "NAME~1");
    EXPECT_EQ(m["noext_but_long"], "NOEXT_~1");
    EXPECT_EQ(m["Ünïcode.txt"].size(), 12u);  // the non-ASCII bytes become "_"
    std::set<std::string> seen;
    // The whole table must consist of valid short names with no two alike, since a DOS path has to
    // lead to exactly one host file. The second member of insert's result is false when the name
    // was there before.
    for (auto& [host, dos] : m) {
        EXPECT_TRUE(dos_is_short_name(dos)) << host << " -> " << dos;
        EXPECT_TRUE(seen.insert(dos).second) << "duplicate " << dos;
    }
}

TEST(DosNames, NamesDoNotDependOnListingOrder) {
    // Several of these compete for the same stem FAMILY, and FAMILY~1.GED exists as a real name,
    // so numbering by listing order would show up as a difference.
    std::vector<std::string> hosts = {"Family Tree.ged", "family tree 2.ged",       "FAMILY~1.GED",      "family.ged",
                                      "Family.GED",      "a long picture name.pcx", "a long picture.pcx"};
    auto first = names_of(hosts);
    // The fixed seed repeats the same shuffles on each run, so a failure can be reproduced with
    // the same library.
    std::mt19937 rng(7);
    for (int i = 0; i < 20; i++) {
        std::shuffle(hosts.begin(), hosts.end(), rng);
        EXPECT_EQ(names_of(hosts), first);
    }
}

// Name and extension are matched as separate parts: "*" takes TEST but not TEST.EXE, while "*.*"
// also takes TEST, which has no extension. A "?" may also stand for no character at the end of a
// part, so "*.GE?" takes A.GE. An empty name matches nothing, not even "*.*".
TEST(DosNames, MaskMatching) {
    struct {
        const char* mask;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "TEST.EXE", true},
        {"*.*", "TEST", true},
        {"*", "TEST", true},
        {"*", "TEST.EXE", false},
        {"*.PCX", "PHOTO.PCX", true},
        {"*.pcx", "PHOTO.PCX", true},
        {"*.PCX", "PHOTO.PC", false},
        {"*.PCX", "PCX", false},
        {"P?OTO.*", "PHOTO.PCX", true},
        {"P?OTO.*", "PHOTOS.PCX", false},
        {"PH*.GED", "PHOTO.GED", true},
        {"*.GE?", "A.GE", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.PCX", "..", false},
        {"A.GED", "A.GED", true},
        {"A.GED", "B.GED", false},
        {"*.*", "", false},
    };
    for (auto& c : cases) EXPECT_EQ(dos_mask_match(c.mask, c.name), c.match) << c.mask << " ~ " << c.name;
}

// The directory keeps its closing backslash and the extension its leading dot, so the four parts
// joined give the path back unless one was cut. The last dot is not enough to find an extension:
// ".." is a name, and the dot in A.B\FILE belongs to the directory.
TEST(DosNames, PathSplitter) {
    struct {
        const char* path;
        const char *drive, *dir, *name, *ext;
        int flags;
    } cases[] = {
        {"C:\\GEN\\PHOTO.PCX", "C:", "\\GEN\\", "PHOTO", ".PCX",
         DOS_SPLIT_DRIVE | DOS_SPLIT_DIRECTORY | DOS_SPLIT_FILENAME | DOS_SPLIT_EXTENSION},
        {"*.PCX", "", "", "*", ".PCX", DOS_SPLIT_FILENAME | DOS_SPLIT_EXTENSION | DOS_SPLIT_WILDCARDS},
        {"A:\\", "A:", "\\", "", "", DOS_SPLIT_DRIVE | DOS_SPLIT_DIRECTORY},
        {"SUB\\..", "", "SUB\\", "..", "", DOS_SPLIT_DIRECTORY | DOS_SPLIT_FILENAME},
        {"D:NAME", "D:", "", "NAME", "", DOS_SPLIT_DRIVE | DOS_SPLIT_FILENAME},
        {"A.B\\FILE", "", "A.B\\", "FILE", "", DOS_SPLIT_DIRECTORY | DOS_SPLIT_FILENAME},
        // Over-long parts are cut to the sizes of their buffers.
        {"C:\\X\\ABCDEFGHIJKL.MNOPQ", "C:", "\\X\\", "ABCDEFGH", ".MNO",
         DOS_SPLIT_DRIVE | DOS_SPLIT_DIRECTORY | DOS_SPLIT_FILENAME | DOS_SPLIT_EXTENSION},
    };
    for (auto& c : cases) {
        // Each size includes the closing zero: two characters of drive, 65 of directory, eight of
        // name, and a dot with three of extension.
        char drive[3], dir[66], name[9], ext[5];
        int flags = dos_split_path(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
        EXPECT_EQ(flags, c.flags) << c.path;
    }
    // The directory part here is 202 characters, a backslash on each side of 200 letters, and must
    // be cut to the 65 that fit. The null arguments show that a caller may ask for just some of
    // the parts.
    std::string deep = "C:\\" + std::string(200, 'D') + "\\F.TXT";
    char dir[66];
    dos_split_path(deep.c_str(), nullptr, dir, nullptr, nullptr);
    EXPECT_EQ(std::string(dir).size(), 65u);
}

// A host tree: C: on root/c, D: on root/d.
class DosDrives : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // This has to be a writable array, because mkdtemp replaces the six X characters in place.
        char tmpl[] = "/tmp/ks_dos_XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "c" / "Gen" / "Deep");
        fs::create_directories(root / "c" / "Long Directory Name");
        fs::create_directories(root / "d" / "pics");
        touch("c/Gen/Smith.ged", "0 HEAD\n");
        touch("c/Gen/photo.PCX", "x");
        touch("c/Long Directory Name/inside.txt", "inside");
        touch("c/.hidden", "");
        touch("d/pics/one.pcx", "1");
        touch("d/pics/Two Words.pcx", "2");
        // This lies beside the two drive roots, so a path that climbs out of C: would find a real
        // file to read.
        touch("outside.txt", "secret");
        dos_reset();
        // Drives are numbered from A: as 0, so 2 is C: and 3 is D:. The others stay unmounted,
        // which the tests use for drives that are not ready.
        ASSERT_EQ(dos_mount(2, (root / "c").c_str()), 0);
        ASSERT_EQ(dos_mount(3, (root / "d").c_str()), 0);
    }
    void TearDown() override {
        dos_reset();
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next call looks at it. The parent directory must exist already.
    void touch(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    std::string read(const char* dos_path) {
        FILE* f = dos_fopen(dos_path, "rb");
        if (!f) return "<none>";
        char buf[64] = {0};
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        fclose(f);
        return std::string(buf, n);
    }
    // The search state lives in f, which dos_find_first fills and dos_find_next carries on from. A
    // nonzero result ends the loop, so a missing directory and a mask without matches both give an
    // empty list.
    std::vector<std::string> list(const char* mask, int attrib) {
        std::vector<std::string> out;
        dos_find f;
        for (int r = dos_find_first(mask, attrib, &f); r == 0; r = dos_find_next(&f)) out.push_back(f.name);
        // Sorted here, since the search itself gives names in the host's order.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string cwd() {
        char buf[DOS_CWD_SIZE];
        return dos_getcwd(buf, sizeof buf) == 0 ? buf : "<error>";
    }
};

TEST_F(DosDrives, LookupsAreCaseInsensitive) {
    EXPECT_EQ(read("C:\\GEN\\SMITH.GED"), "0 HEAD\n");
    EXPECT_EQ(read("c:\\gen\\smith.ged"), "0 HEAD\n");
    EXPECT_EQ(read("c:/Gen/Photo.pcx"), "x");
    EXPECT_EQ(read("C:\\LONGDI~1\\INSIDE.TXT"), "inside");
    EXPECT_EQ(read("C:\\Long Directory Name\\inside.txt"), "<none>");  // only DOS names resolve
    EXPECT_EQ(read("C:\\.HIDDEN"), "<none>");
    EXPECT_EQ(read("E:\\X"), "<none>");  // not ready
}

TEST_F(DosDrives, NothingAboveTheRoot) {
    EXPECT_EQ(read("C:\\..\\OUTSIDE.TXT"), "<none>");
    EXPECT_EQ(read("C:\\GEN\\..\\..\\OUTSIDE.TXT"), "<none>");
    // A path with a drive but no leading backslash starts at that drive's current directory. From
    // \GEN the first ".." reaches the root, and the second would leave it.
    EXPECT_EQ(dos_chdir("C:\\GEN"), 0);
    EXPECT_EQ(read("C:..\\..\\OUTSIDE.TXT"), "<none>");
    EXPECT_EQ(dos_chdir(".."), 0);
    // The step above the root is an error and not silently ignored, and the directory stays where
    // it was.
    EXPECT_EQ(dos_chdir(".."), -1);
    EXPECT_EQ(cwd(), "C:\\");
    EXPECT_EQ(dos_fopen("C:\\..\\NEW.TXT", "w"), nullptr);
    // The host is checked too, since a failed return alone would not prove that nothing was
    // created outside the drive.
    EXPECT_FALSE(fs::exists(root / "NEW.TXT"));
    EXPECT_EQ(dos_mkdir("\\..\\ESCAPE"), -1);
    EXPECT_FALSE(fs::exists(root / "ESCAPE"));
    // A root lists no "." or "..", a subdirectory both.
    auto top = list("C:\\*.*", DOS_ATTR_DIRECTORY);
    EXPECT_EQ(std::count(top.begin(), top.end(), ".."), 0);
    EXPECT_EQ(std::count(top.begin(), top.end(), "."), 0);
    auto sub = list("C:\\GEN\\*.*", DOS_ATTR_DIRECTORY);
    EXPECT_EQ(std::count(sub.begin(), sub.end(), ".."), 1);
    EXPECT_EQ(std::count(sub.begin(), sub.end(), "."), 1);
}

TEST_F(DosDrives, FindFirstAndNext) {
    EXPECT_EQ(list("C:\\GEN\\*.*", 0), (std::vector<std::string>{"PHOTO.PCX", "SMITH.GED"}));
    // The directory attribute adds directories to the plain files; it does not limit the list to
    // them.
    EXPECT_EQ(list("C:\\GEN\\*.*", DOS_ATTR_DIRECTORY),
              (std::vector<std::string>{".", "..", "DEEP", "PHOTO.PCX", "SMITH.GED"}));
    EXPECT_EQ(list("c:\\gen\\*.ged", 0), (std::vector<std::string>{"SMITH.GED"}));
    EXPECT_EQ(list("D:\\PICS\\*.PCX", 0), (std::vector<std::string>{"ONE.PCX", "TWOWOR~1.PCX"}));
    EXPECT_TRUE(list("C:\\NOWHERE\\*.*", DOS_ATTR_DIRECTORY).empty());
    dos_find f;
    ASSERT_EQ(dos_find_first("C:\\GEN\\SMITH.GED", 0, &f), 0);
    // "0 HEAD" and its newline make seven bytes.
    EXPECT_EQ(f.size, 7u);
    EXPECT_EQ(f.attrib & DOS_ATTR_DIRECTORY, 0);
    ASSERT_EQ(dos_find_first("C:\\GEN\\DEEP", DOS_ATTR_DIRECTORY, &f), 0);
    EXPECT_EQ(f.attrib & DOS_ATTR_DIRECTORY, DOS_ATTR_DIRECTORY);
    // Relative masks use the drive's current directory.
    ASSERT_EQ(dos_chdir("D:\\PICS"), 0);
    EXPECT_EQ(list("D:*.PCX", 0).size(), 2u);
    EXPECT_EQ(list("*.PCX", 0).size(), 0u);  // the current drive is still C:
}

// Entries are listed by their kind: a link as what it leads to; a pipe, or a
// link that leads nowhere, is neither file nor directory and is not listed.
TEST_F(DosDrives, LinksAreListedAsWhatTheyLeadTo) {
    fs::create_directory_symlink(root / "c" / "Gen" / "Deep", root / "c" / "DeepLink");
    fs::create_symlink(root / "c" / "Gen" / "Smith.ged", root / "c" / "Linked.ged");
    fs::create_symlink(root / "c" / "nowhere", root / "c" / "Dangling.ged");
    ASSERT_EQ(mkfifo((root / "c" / "pipe.ged").c_str(), 0600), 0);
    // All three new .ged entries in the root fit this mask, so the kind of entry, not its name,
    // decides what is left out.
    EXPECT_EQ(list("C:\\*.GED", 0), (std::vector<std::string>{"LINKED.GED"}));
    EXPECT_EQ(list("C:\\DEEPLINK", DOS_ATTR_DIRECTORY), (std::vector<std::string>{"DEEPLINK"}));
    EXPECT_EQ(read("C:\\LINKED.GED"), "0 HEAD\n");
    EXPECT_EQ(dos_chdir("C:\\DEEPLINK"), 0);
}

TEST_F(DosDrives, DrivesAndCurrentDirectories) {
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(dos_set_drive(0), -1);  // A: is not ready
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(dos_chdir("gen\\deep"), 0);
    EXPECT_EQ(cwd(), "C:\\GEN\\DEEP");
    EXPECT_EQ(dos_chdir("D:pics"), 0);
    EXPECT_EQ(cwd(), "C:\\GEN\\DEEP");  // changing D:'s directory leaves C: and the drive
    ASSERT_EQ(dos_set_drive(3), 0);
    EXPECT_EQ(cwd(), "D:\\PICS");
    EXPECT_EQ(read("ONE.PCX"), "1");
    char buf[DOS_CWD_SIZE];
    ASSERT_EQ(dos_getcwd_drive(2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "C:\\GEN\\DEEP");
    // The path needs eleven characters and a closing zero, so five bytes cannot hold it.
    EXPECT_EQ(dos_getcwd_drive(2, buf, 5), -1);      // too small: refused, not overrun
    EXPECT_EQ(dos_chdir("C:\\GEN\\SMITH.GED"), -1);  // a file is no directory
    EXPECT_EQ(dos_chdir("\\NOWHERE"), -1);
    EXPECT_EQ(cwd(), "D:\\PICS");
}

TEST_F(DosDrives, CreatedFilesKeepTheirNames) {
    ASSERT_EQ(dos_mkdir("C:\\GEN\\smith1"), 0);
    // The new directory keeps the lower case it was asked for, while GEN in the same path is
    // resolved to the existing Gen.
    EXPECT_TRUE(fs::is_directory(root / "c" / "Gen" / "smith1"));
    EXPECT_EQ(dos_mkdir("C:\\GEN\\SMITH1"), -1);  // exists already, whatever the case
    FILE* f = dos_fopen("C:\\GEN\\SMITH1\\families.dta", "wb");
    ASSERT_NE(f, nullptr);
    fputs("record", f);
    fclose(f);
    EXPECT_TRUE(fs::exists(root / "c" / "Gen" / "smith1" / "families.dta"));
    EXPECT_EQ(read("C:\\GEN\\SMITH1\\FAMILIES.DTA"), "record");
    // Writing through another case opens the same file, it makes no second one.
    f = dos_fopen("c:\\gen\\smith1\\FAMILIES.dta", "ab");
    ASSERT_NE(f, nullptr);
    fputs("+", f);
    fclose(f);
    EXPECT_EQ(read("C:\\GEN\\SMITH1\\FAMILIES.DTA"), "record+");
    // The result is used as an ordinary host descriptor, with the system's own write and close.
    int fd = dos_open("C:\\GEN\\SMITH1\\IND.IDX", O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "ab", 2), 2);
    close(fd);
    EXPECT_TRUE(fs::exists(root / "c" / "Gen" / "smith1" / "IND.IDX"));
    // Creating a file does not create a missing directory on the way to it.
    EXPECT_EQ(dos_open("C:\\GEN\\NOWHERE\\X.IDX", O_RDWR | O_CREAT, 0644), -1);
    // A mask cannot name a new file, even in a directory that exists.
    EXPECT_EQ(dos_fopen("C:\\GEN\\*.GED", "wb"), nullptr);
    EXPECT_EQ(dos_remove("C:\\GEN\\SMITH1\\IND.IDX"), 0);
    EXPECT_FALSE(fs::exists(root / "c" / "Gen" / "smith1" / "IND.IDX"));
}

TEST_F(DosDrives, ShortNamesStayWhenTheDirectoryChanges) {
    touch("d/pics/Zebra Stripes.pcx", "z");
    // This listing must come before the new files are made: it hands out the names that have to
    // survive. A space sorts before a dot, so "Two Words Again.pcx" comes ahead of "Two Words.pcx"
    // and could otherwise claim TWOWOR~1.PCX.
    auto before = list("D:\\PICS\\*.PCX", 0);
    ASSERT_EQ(before, (std::vector<std::string>{"ONE.PCX", "TWOWOR~1.PCX", "ZEBRAS~1.PCX"}));
    // A new long name that sorts first does not renumber the others.
    touch("d/pics/Two Words Again.pcx", "3");
    touch("d/pics/Two Words Again and again.pcx", "4");
    auto after = list("D:\\PICS\\*.PCX", 0);
    EXPECT_EQ(after.size(), 5u);
    // Reading the contents shows that the old name still leads to the old file, which the list of
    // names alone could not tell.
    EXPECT_EQ(read("D:\\PICS\\TWOWOR~1.PCX"), "2");
    EXPECT_EQ(read("D:\\PICS\\ZEBRAS~1.PCX"), "z");
    std::set<std::string> unique(after.begin(), after.end());
    EXPECT_EQ(unique.size(), after.size());
}

TEST_F(DosDrives, LongPathsAreRefused) {
    // Directories nest until the DOS path would pass 64 characters.
    std::string path = "C:";
    int made = 0;
    for (int i = 0; i < 10; i++) {
        std::string next = path + "\\DIRNAME" + std::to_string(i);
        // On refusal path keeps the last directory that was made, which the dos_chdir below relies
        // on. The eighth level would bring the path to 72 characters.
        if (dos_mkdir(next.c_str()) != 0) break;
        path = next;
        made++;
    }
    EXPECT_EQ(made, 7);  // 7 x 9 = 63 characters after "C:"
    EXPECT_EQ(dos_chdir(path.c_str()), 0);
    EXPECT_LE(cwd().size(), size_t(DOS_CWD_SIZE - 1));
}
