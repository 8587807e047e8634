// A database that is damaged or may not be written: the index engine's error
// lines in the message box, record offsets that name no whole record, a
// database on read-only media opened for viewing, and damage found on open.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "db/check_database.h"
#include "db/database.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"
#include "screen_look.h"
#include "session/subject_box.h"
#include "shell/shell.h"
#include "small_disk.h"
#include "test_gedcom_support.h"

namespace {

const char* const family =
    "0 HEAD\n0 @I1@ INDI\n1 NAME Margaret /Hale/\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Tom /Hale/\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Hale/\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n0 TRLR\n";

std::vector<std::string> lines_told;
void tell(const char* line) { lines_told.emplace_back(line); }

bool screen_has(const std::string& text) {
    for (int r = 0; r < 25; ++r)
        if (headless_row(r).find(text) != std::string::npos) return true;
    return false;
}

// Points the index entry of key at another offset.
void repoint(index_handle* h, const char* key, int32_t offset) {
    index_entry e{};
    std::snprintf(e.key, sizeof e.key, "%s", key);
    ASSERT_EQ(index_find(&e, h), 1);
    ASSERT_EQ(index_delete(&e, h), 1);
    e.data = offset;
    ASSERT_EQ(index_add(&e, h), 1);
}

}  // namespace

class DamagedDatabase : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        headless_start();
        convert(family);
    }
    void TearDown() override {
        headless_start();
        GedcomDrive::TearDown();
    }
};

// The engine's error line is shown in the message box, which waits for its
// key, and never written to standard output or under a window.
TEST_F(DamagedDatabase, IndexErrorLinesAreShownInTheMessageBox) {
    database_close_files();
    std::string idx = host_bytes("T0/fam.idx");
    idx.replace(1024, 4, std::string("\x06\x04\x00\x00", 4));  // a free list naming a block past the end
    write_host("T0/fam.idx", idx);
    index_error_writer = nullptr;  // the program's own writer
    screen_look::seen.clear();
    headless_start();
    key_hot_set(PC_F10, screen_look::look, 0);
    headless_keys({HEADLESS_WAIT, PC_F10, PC_ENTER});
    index_handle h;
    ASSERT_EQ(database_index_open("C:\\T0\\fam.idx", &h, 1), 1);
    index_close(&h);
    EXPECT_TRUE(screen_look::seen_has("[ Sorry ]"));
    EXPECT_TRUE(screen_look::seen_has("ERROR WHILE READING FILE - Record Number 1030"));
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_FALSE(screen_has("ERROR WHILE READING FILE")) << "the box is closed, nothing left behind";
    EXPECT_EQ(headless_stdout(), "");
}

// Offsets that are not where a whole record starts, or lie past the end,
// are refused like ids that are not there, the error line told once.
TEST_F(DamagedDatabase, RecordOffsetsThatNameNoWholeRecordAreRefused) {
    repoint(&ind_index, "1", INDIV_REC_SIZE + 1);
    repoint(&ind_index, "3", 40 * INDIV_REC_SIZE);
    repoint(&fam_index, "1", 7);
    index_error_writer = tell;
    lines_told.clear();
    EXPECT_EQ(get_person(1), -1);
    EXPECT_STREQ(cur_person.given_names, "") << "not a garbage subject";
    EXPECT_EQ(get_person(1), -1);
    EXPECT_EQ(get_person(3), -1);
    get_family(1);
    EXPECT_EQ(family_husband(cur_family), 0);
    EXPECT_EQ(get_person(2), 1);
    EXPECT_STREQ(cur_person.given_names, "Tom");
    ASSERT_EQ(lines_told.size(), 1u);
    EXPECT_EQ(lines_told[0],
              "\n  ERROR WHILE READING FILE - Record Number " + std::to_string(INDIV_REC_SIZE + 1) + "\n");
}

// On read-only media the database opens for viewing; only what must write
// says that it cannot.
TEST_F(DamagedDatabase, ReadOnlyDatabaseOpensForViewing) {
    small_disk disk;
    if (!disk.mount_kib(256)) GTEST_SKIP() << disk.why_not;
    database_close_files();
    std::filesystem::copy(root / "T0", disk.dir / "T0");
    ASSERT_TRUE(disk.make_read_only());
    ASSERT_EQ(dos_mount(2, disk.dir.c_str()), 0);
    ASSERT_EQ(dos_chdir("C:\\T0"), 0);
    ASSERT_EQ(database_open_files(), 0);
    EXPECT_TRUE(database_read_only);
    EXPECT_EQ(get_person(3), 1);
    EXPECT_STREQ(cur_person.given_names, "Ann");
    for (auto act : {add_picture, release_picture}) {
        screen_look::seen.clear();
        headless_start();
        key_hot_set(PC_F10, screen_look::look, 0);
        headless_keys({HEADLESS_WAIT, PC_F10, PC_ENTER});
        act();
        EXPECT_TRUE(screen_look::seen_has("The database is read-only."));
        EXPECT_EQ(headless_keys_left(), 0);
    }
    database_close_files();
    ASSERT_EQ(dos_mount(2, root.c_str()), 0);
}

namespace {

enum damage_kind { FLIPPED, ZEROED, TRUNCATED, EMPTIED };
const char* const kind_names[] = {"flipped", "zeroed", "truncated", "emptied"};

std::string damaged(std::string bytes, damage_kind kind) {
    switch (kind) {
    case FLIPPED: bytes[bytes.size() / 2] ^= 0x20; break;
    case ZEROED: bytes.assign(bytes.size(), '\0'); break;
    case TRUNCATED: bytes.resize(bytes.size() / 2 + 1); break;
    case EMPTIED: bytes.clear(); break;
    }
    return bytes;
}

const char* const five_files[] = {"families.dta", "indiv.dta", "ind.idx", "fam.idx", "lnames.idx"};

}  // namespace

// A database with its manifest: every damage to any of its files is found on
// open and named in the message, with the choice to convert it again.
TEST_F(DamagedDatabase, EveryDamageIsNamedOnOpen) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    for (const char* file : five_files) {
        const std::string whole = host_bytes(std::string("T1/") + file);
        for (damage_kind kind : {FLIPPED, ZEROED, TRUNCATED, EMPTIED}) {
            SCOPED_TRACE(std::string(file) + " " + kind_names[kind]);
            write_host(std::string("T1/") + file, damaged(whole, kind));
            screen_look::seen.clear();
            headless_start();
            key_hot_set(PC_F10, screen_look::look, 0);
            headless_keys({HEADLESS_WAIT, PC_F10, 'n'});
            database_convert_again = convert_database_again;
            EXPECT_EQ(open_database_at("C:\\T1"), -2);
            EXPECT_EQ(headless_keys_left(), 0);
            EXPECT_TRUE(
                screen_look::seen_has(std::string("The database T1 is damaged (") + file + "): convert T.GED again"));
            EXPECT_TRUE(screen_look::seen_has("Convert it again now? (Y/N)"));
            char cwd[DOS_CWD_SIZE];
            ASSERT_EQ(dos_getcwd(cwd, sizeof cwd), 0);
            EXPECT_STREQ(cwd, "C:\\") << "back where it was";
            std::vector<std::string> report;
            EXPECT_EQ(database_check_full((root / "T1").c_str(), &report), 1);
            ASSERT_FALSE(report.empty());
            EXPECT_EQ(report.back().rfind(std::string(file) + ": ", 0), 0u) << report.back();
            write_host(std::string("T1/") + file, whole);
        }
    }
    ASSERT_EQ(open_database_at("C:\\T1"), 0) << "whole again";
    close_database(1);
    std::vector<std::string> report;
    EXPECT_EQ(database_check_full((root / "T1").c_str(), &report), 0) << report.back();
}

// Yes at the question converts the GEDCOM file again into the same
// directory, which then opens.
TEST_F(DamagedDatabase, ADamagedDatabaseIsConvertedAgainAtOnce) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    const std::string whole = host_bytes("T1/fam.idx");
    write_host("T1/fam.idx", damaged(whole, FLIPPED));
    headless_start();
    // y at the question; the reader's "Finished reading" waits for a key.
    headless_keys({'y', 'x'});
    database_convert_again = convert_database_again;
    ASSERT_EQ(open_database_at("C:\\T1"), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    get_person(3);
    EXPECT_STREQ(cur_person.given_names, "Ann");
    close_database(1);
    EXPECT_EQ(host_bytes("T1/fam.idx"), whole);
    EXPECT_FALSE(std::filesystem::exists(root / "T2")) << "into the same directory";
}

// Without the GEDCOM file there is nothing to convert: the message alone.
TEST_F(DamagedDatabase, WithoutItsGedcomFileTheMessageAlone) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    std::filesystem::remove(root / "T.GED");
    write_host("T1/ind.idx", "");
    screen_look::seen.clear();
    headless_start();
    key_hot_set(PC_F10, screen_look::look, 0);
    headless_keys({HEADLESS_WAIT, PC_F10, PC_ENTER});
    database_convert_again = convert_database_again;
    EXPECT_EQ(open_database_at("C:\\T1"), -2);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_TRUE(screen_look::seen_has("The database T1 is damaged (ind.idx): convert T.GED again"));
    EXPECT_FALSE(screen_look::seen_has("Convert it again now?"));
}

// A database made before manifests gets the quick structural check: what
// changes a size or an index's structure is found, and the file named.
TEST_F(DamagedDatabase, WithoutAManifestTheQuickCheckFindsStructuralDamage) {
    database_close_files();
    struct quick_case {
        const char* file;
        damage_kind kind;
    };
    const quick_case cases[] = {
        {"families.dta", TRUNCATED}, {"families.dta", EMPTIED}, {"indiv.dta", TRUNCATED}, {"indiv.dta", EMPTIED},
        {"ind.idx", TRUNCATED},      {"ind.idx", EMPTIED},      {"ind.idx", ZEROED},      {"fam.idx", TRUNCATED},
        {"fam.idx", ZEROED},         {"lnames.idx", TRUNCATED}, {"lnames.idx", ZEROED},
    };
    for (const quick_case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + kind_names[c.kind]);
        const std::string whole = host_bytes(std::string("T0/") + c.file);
        write_host(std::string("T0/") + c.file, damaged(whole, c.kind));
        ASSERT_EQ(dos_chdir("C:\\T0"), 0);
        EXPECT_EQ(database_open_files(), -1);
        EXPECT_TRUE(database_damage_found);
        EXPECT_STREQ(database_damage.file, c.file);
        write_host(std::string("T0/") + c.file, whole);
    }
    ASSERT_EQ(database_open_files(), 0);
}

// The choice of the newest database made from a file passes over one that
// fails its check, so that a damaged one is never opened as if whole.
TEST_F(DamagedDatabase, TheNewestDatabaseChoiceSkipsADamagedOne) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    struct timespec times[DATABASE_DIGITS];
    database_times("C:\\T.GED", times);
    EXPECT_NE(times[1].tv_sec, 0) << "whole";
    EXPECT_NE(times[0].tv_sec, 0) << "made before manifests, passes the quick check";
    write_host("T1/indiv.dta", damaged(host_bytes("T1/indiv.dta"), FLIPPED));
    write_host("T0/ind.idx", "");
    database_times("C:\\T.GED", times);
    EXPECT_EQ(times[1].tv_sec, 0);
    EXPECT_EQ(times[0].tv_sec, 0);
}

// The full check follows the records' links both ways, which no size or
// structure shows: a child whose record names other parents than the
// family that lists it, in a database without a manifest.
TEST_F(DamagedDatabase, TheFullCheckFindsLinksThatGoOneWay) {
    database_close_files();
    std::vector<std::string> report;
    ASSERT_EQ(database_check_full((root / "T0").c_str(), &report), 0) << report.back();
    EXPECT_NE(report.front().find("none"), std::string::npos) << "no manifest: " << report.front();
    std::string persons = host_bytes("T0/indiv.dta");
    auto person = [&persons](int record) { return reinterpret_cast<indiv_rec*>(&persons[record * INDIV_REC_SIZE]); };
    // Ann, the third record, has no parents; the family still lists her.
    set_person_parent_family(*person(2), -1);
    write_host("T0/indiv.dta", persons);
    report.clear();
    EXPECT_EQ(database_check_full((root / "T0").c_str(), &report), 1);
    EXPECT_EQ(report.back(), "families.dta: family 1 lists child 3, who names no parents");
    // Tom, the husband, no longer names his family, though he has room.
    set_person_parent_family(*person(2), 1);
    set_person_spouse_family(*person(1), 0, -1);
    write_host("T0/indiv.dta", persons);
    report.clear();
    EXPECT_EQ(database_check_full((root / "T0").c_str(), &report), 1);
    EXPECT_EQ(report.back(), "families.dta: family 1 names person 2, who does not name it");
    // Ann names the family as a spouse's, where husband and wife are taken:
    // one-sided for lack of room, which is no damage.
    set_person_spouse_family(*person(1), 0, 1);
    set_person_spouse_family(*person(2), 0, 1);
    write_host("T0/indiv.dta", persons);
    report.clear();
    EXPECT_EQ(database_check_full((root / "T0").c_str(), &report), 0) << report.back();
    EXPECT_EQ(report.back(), "links: both ways (1 one-sided where a record had no room)");
}

// A symbolic link among a database's files is never followed: the file it
// points at, outside the directory, stays as it was.
TEST_F(DamagedDatabase, LinksInTheDirectoryLeaveTheFilesOutsideUntouched) {
    namespace fs = std::filesystem;
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    const fs::path outside = root / "outside";
    fs::create_directory(outside);
    const std::string kept = "a file of the user's";
    write_host("outside/kept", kept);

    // A dangling lnames.idx: the database is damaged, nothing is made through it.
    fs::remove(root / "T1" / "lnames.idx");
    fs::create_symlink(outside / "made", root / "T1" / "lnames.idx");
    ASSERT_EQ(dos_chdir("C:\\T1"), 0);
    EXPECT_EQ(database_open_files(), -1);
    EXPECT_STREQ(database_damage.file, "lnames.idx");
    EXPECT_NE(std::string(database_damage.what).find("symbolic link"), std::string::npos) << database_damage.what;
    EXPECT_FALSE(fs::exists(outside / "made"));
    // Made directly, the index refuses the link too.
    index_handle h;
    EXPECT_EQ(database_index_create("lnames.idx", &h, 0), 0);
    EXPECT_FALSE(fs::exists(outside / "made"));

    // An overwrite of a database whose indiv.dta is a link to a file outside.
    fs::remove(root / "T1" / "indiv.dta");
    fs::create_symlink(outside / "kept", root / "T1" / "indiv.dta");
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1", true));
    EXPECT_EQ(host_bytes("outside/kept"), kept);
    EXPECT_FALSE(fs::is_symlink(root / "T1" / "indiv.dta"));
    EXPECT_EQ(fs::file_size(root / "T1" / "indiv.dta"), 3u * INDIV_REC_SIZE);

    // A picture's record file that is a link: attaching refuses to write through it.
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "FARM.PCX", root / "T1" / "FARM.PCX");
    fs::create_symlink(outside / "kept", root / "T1" / "assign.pic");
    ASSERT_EQ(dos_chdir("C:\\T1"), 0);
    ASSERT_EQ(database_open_files(), 0);
    screen_look::seen.clear();
    headless_start();
    key_hot_set(PC_F10, screen_look::look, 0);
    headless_keys({PC_ENTER, HEADLESS_WAIT, PC_F10, PC_ENTER});
    add_picture();
    EXPECT_TRUE(screen_look::seen_has("Cannot open or create picture file.")) << headless_row(21);
    EXPECT_EQ(host_bytes("outside/kept"), kept);
    database_close_files();
}

// Attaching and detaching a picture write the pictures' files, and their
// lines of the manifest follow, so that the database still opens.
TEST_F(DamagedDatabase, PicturesWrittenKeepTheManifestTrue) {
    namespace fs = std::filesystem;
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "FARM.PCX", root / "T1" / "FARM.PCX");
    ASSERT_EQ(dos_chdir("C:\\T1"), 0);
    ASSERT_EQ(database_open_files(), 0);
    shown_subject = 1;
    headless_start();
    headless_keys({PC_ENTER, 'x', PC_ENTER, PC_ENTER});
    add_picture();
    EXPECT_EQ(headless_keys_left(), 0);
    database_close_files();
    database_fault fault;
    EXPECT_EQ(database_check_open((root / "T1").c_str(), &fault), 0) << fault.file << ": " << fault.what;
    std::string manifest = host_bytes("T1/manifest.crc");
    EXPECT_NE(manifest.find("file assign.pic 80 "), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("file pics.idx "), std::string::npos) << manifest;
    const std::string records = host_bytes("T1/assign.pic");

    ASSERT_EQ(database_open_files(), 0);
    headless_start();
    headless_keys({PC_ENTER, PC_ENTER});
    pick_picture(1);
    database_close_files();
    EXPECT_NE(host_bytes("T1/assign.pic"), records) << "the name is cleared";
    EXPECT_EQ(database_check_open((root / "T1").c_str(), &fault), 0) << fault.file << ": " << fault.what;
}

// A missing lnames.idx is no damage even where the manifest lists it: it is
// rebuilt on open, to the bytes the conversion made, and the check passes.
TEST_F(DamagedDatabase, ARebuiltLastNameIndexKeepsTheManifestTrue) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    const std::string whole = host_bytes("T1/lnames.idx");
    std::filesystem::remove(root / "T1" / "lnames.idx");
    ASSERT_EQ(dos_chdir("C:\\T1"), 0);
    headless_start();
    headless_keys({PC_ENTER});
    ASSERT_EQ(database_open_files(), 0);
    EXPECT_EQ(headless_keys_left(), 0) << "the rebuild's window waited for its key";
    database_close_files();
    EXPECT_EQ(host_bytes("T1/lnames.idx"), whole);
    database_fault fault;
    EXPECT_EQ(database_check_open((root / "T1").c_str(), &fault), 0) << fault.file << ": " << fault.what;
}

namespace {

int stop_at_step;
void stop_here(int step) {
    if (step == stop_at_step) _exit(0);
}

// The pictures pics.idx lists, as "id:name" in its order, with "id:gone"
// for an entry whose record is not in assign.pic.
std::vector<std::string> pictures_listed(const std::filesystem::path& dir) {
    std::vector<std::string> listed;
    std::ifstream in(dir / "assign.pic", std::ios::binary);
    const std::string records(std::istreambuf_iterator<char>(in), {});
    index_handle h;
    if (index_open((dir / "pics.idx").c_str(), &h, 1) != 1) return listed;
    index_entry e{};
    while (index_next(&e, &h) == 1) {
        std::string seen = std::string(e.key) + ":";
        if (e.data < 0 || static_cast<size_t>(e.data) + PICTURE_REC_SIZE > records.size()) {
            listed.push_back(seen + "gone");
            continue;
        }
        picture_rec r;
        std::memcpy(&r, records.data() + e.data, sizeof r);
        if (r.file_name[0]) listed.push_back(seen + std::string(r.file_name, strnlen(r.file_name, sizeof r.file_name)));
    }
    index_close(&h);
    return listed;
}

}  // namespace

// Attaching and detaching stopped at each step of replacing the pictures'
// files (a child process ended there) leave a database that opens whole,
// with the pictures it had before or those it has after; the change made
// again afterwards completes and leaves no pending line.
TEST_F(DamagedDatabase, StoppedPictureChangesLeaveTheOldOrTheNewPictures) {
    namespace fs = std::filesystem;
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "FARM.PCX", root / "T1" / "FARM.PCX");
    ASSERT_EQ(dos_chdir("C:\\T1"), 0);
    shown_subject = 1;
    const fs::path dir = root / "T1";
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir))
            files[e.path().filename().string()] = host_bytes("T1/" + e.path().filename().string());
        return files;
    };
    auto restore = [&](const std::map<std::string, std::string>& files) {
        fs::remove_all(dir);
        fs::create_directory(dir);
        for (const auto& [name, bytes] : files) write_host("T1/" + name, bytes);
    };
    // Runs the change in a child, stopped at the step (-1: not stopped).
    auto run_in_child = [&](const std::vector<int>& keys, bool detach, int step) {
        ASSERT_EQ(database_open_files(), 0);
        headless_start();
        for (int key : keys) headless_keys({key});
        pid_t pid = fork();
        if (pid == 0) {
            stop_at_step = step;
            picture_change_step = stop_here;
            if (detach)
                pick_picture(1);
            else
                add_picture();
            _exit(0);
        }
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the child ended by itself";
        database_close_files();
    };
    struct change_case {
        const char* what;
        std::vector<int> keys;
        bool detach;
        std::vector<std::string> before, after;
    } cases[] = {
        {"the first attach", {PC_ENTER, 'x', PC_ENTER, PC_ENTER}, false, {}, {"1:FARM"}},
        {"a second attach", {PC_ENTER, 'y', PC_ENTER, PC_ENTER}, false, {"1:FARM"}, {"1:FARM", "1:FARM"}},
        {"a detach", {PC_ENTER, PC_ENTER}, true, {"1:FARM", "1:FARM"}, {"1:FARM"}},
    };
    for (const change_case& c : cases) {
        const auto before = snapshot();
        ASSERT_EQ(pictures_listed(dir), c.before) << c.what;
        for (int step = 0; step <= 3; ++step) {
            SCOPED_TRACE(std::string(c.what) + " stopped at step " + std::to_string(step));
            run_in_child(c.keys, c.detach, step);
            database_fault fault;
            EXPECT_EQ(database_check_open(dir.c_str(), &fault), 0) << fault.file << ": " << fault.what;
            std::vector<std::string> report;
            EXPECT_EQ(database_check_full(dir.c_str(), &report), 0) << report.back();
            const std::vector<std::string> listed = pictures_listed(dir);
            EXPECT_TRUE(listed == c.before || listed == c.after);
            if (step <= 1) {
                EXPECT_EQ(listed, c.before) << "nothing is in place before the first rename";
            } else if (step == 3) {
                EXPECT_EQ(listed, c.after);
            }
            // An attach made after the stop completes, and the manifest is settled.
            run_in_child(cases[0].keys, false, -1);
            std::vector<std::string> one_more = listed;
            one_more.insert(one_more.begin(), "1:FARM");
            EXPECT_EQ(pictures_listed(dir), one_more);
            EXPECT_EQ(database_check_open(dir.c_str(), &fault), 0) << fault.file << ": " << fault.what;
            EXPECT_EQ(host_bytes("T1/manifest.crc").find("pending"), std::string::npos);
            restore(before);
        }
        restore(before);
        run_in_child(c.keys, c.detach, -1);
        ASSERT_EQ(pictures_listed(dir), c.after);
    }
}

// The conversion records the links it left one-sided for lack of room, by
// kind, and the full check allows that many and no more: one more of a kind
// is damage, with both numbers told. A manifest written before the counts
// were kept allows any.
TEST_F(DamagedDatabase, OneSidedLinksBeyondTheConversionsCountAreDamage) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    // One link of each kind that finds no room: a sixteenth child (I3 is
    // listed too) naming F1 as parents', I20 naming F1 as a spouse's besides
    // its husband and wife, F8 naming I21 whose five marriages are taken, F1
    // listing I3 who names F2.
    std::string text =
        "0 HEAD\n0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
        "0 @I3@ INDI\n1 FAMC @F2@\n0 @I20@ INDI\n1 FAMS @F1@\n0 @I21@ INDI\n1 SEX M\n";
    for (int f = 3; f <= 7; ++f) text += "1 FAMS @F" + std::to_string(f) + "@\n";
    for (int c = 4; c <= 18; ++c) text += "0 @I" + std::to_string(c) + "@ INDI\n1 FAMC @F1@\n";
    text += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 @F2@ FAM\n";
    for (int f = 3; f <= 7; ++f) text += "0 @F" + std::to_string(f) + "@ FAM\n";
    text += "0 @F8@ FAM\n1 HUSB @I21@\n0 TRLR\n";
    write_host("FULL.GED", text);
    ASSERT_TRUE(convert_staged("C:\\FULL.GED", "FULL0"));
    EXPECT_NE(host_bytes("FULL0/manifest.crc").find("\none-sided 1 1 1 1\n"), std::string::npos)
        << host_bytes("FULL0/manifest.crc");
    std::vector<std::string> report;
    EXPECT_EQ(database_check_full((root / "FULL0").c_str(), &report), 0) << report.back();
    EXPECT_EQ(report.back(), "links: both ways (4 one-sided where a record had no room, the conversion left 4)");

    // Ann of the small family names its family as a spouse's, where husband
    // and wife are taken: one more than the conversion left.
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    EXPECT_NE(host_bytes("T1/manifest.crc").find("\none-sided 0 0 0 0\n"), std::string::npos);
    std::string persons = host_bytes("T1/indiv.dta");
    set_person_spouse_family(*reinterpret_cast<indiv_rec*>(&persons[2 * INDIV_REC_SIZE]), 0, 1);
    write_host("T1/indiv.dta", persons);
    ASSERT_TRUE(manifest_update_file((root / "T1").c_str(), "indiv.dta"));
    report.clear();
    EXPECT_EQ(database_check_full((root / "T1").c_str(), &report), 1);
    EXPECT_EQ(report.back(),
              "indiv.dta: 1 persons' spouses' families that do not name them, where the conversion left 0");

    // The same manifest without the line, as written before the counts were kept.
    manifest m;
    ASSERT_EQ(manifest_read((root / "T1").c_str(), &m), 1);
    m.has_one_sided = false;
    ASSERT_TRUE(manifest_write((root / "T1").c_str(), &m));
    EXPECT_EQ(host_bytes("T1/manifest.crc").find("one-sided"), std::string::npos);
    report.clear();
    EXPECT_EQ(database_check_full((root / "T1").c_str(), &report), 0) << report.back();
    EXPECT_EQ(report.back(), "links: both ways (1 one-sided where a record had no room)");
}

// The wide records have room for every link but a third spouse: the
// conversion adds each missing side, counts the one-sided links that are
// left (a third spouse, a child named by other parents), and the full check
// allows those and refuses a list that lost a link.
TEST_F(DamagedDatabase, TheWideListsHoldEveryLinkBothWaysAndTheCheckHoldsThemToIt) {
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    // I3 names F1 as parents', which lists only I5, who names F2, which
    // does not list I5; I4 names F1 as a third spouse; F3 names I1, who does
    // not name it.
    write_host("WIDE.GED",
               "0 HEAD\n0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
               "0 @I3@ INDI\n1 FAMC @F1@\n0 @I4@ INDI\n1 SEX F\n1 FAMS @F1@\n0 @I5@ INDI\n1 FAMC @F2@\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n0 @F2@ FAM\n0 @F3@ FAM\n1 HUSB @I1@\n0 TRLR\n");
    ged_wide_wanted = true;
    const bool made = convert_staged("C:\\WIDE.GED", "WIDE0");
    ged_wide_wanted = false;
    ASSERT_TRUE(made);
    EXPECT_EQ(result_rows(), (std::vector<std::string>{"    Wide database: asked for.",
                                                       "    1 family had more than 2 spouses: 1 not kept."}));
    const std::string manifest_text = host_bytes("WIDE0/manifest.crc");
    EXPECT_NE(manifest_text.find("\nformat 2\n"), std::string::npos) << manifest_text;
    EXPECT_NE(manifest_text.find("\none-sided 0 1 0 1\n"), std::string::npos) << manifest_text;
    std::vector<std::string> report;
    EXPECT_EQ(database_check_full((root / "WIDE0").c_str(), &report), 0) << report.back();
    EXPECT_EQ(report.back(), "links: both ways (2 one-sided where a record had no room, the conversion left 2)");

    ASSERT_EQ(dos_chdir("WIDE0"), 0);
    ASSERT_EQ(database_open_files(), 0);
    EXPECT_EQ(dump_records(), (std::vector<std::string>{
        R"({"person":1,"given":"","surname":"","sex":"M","birth":"","christening":"","death":"","parent_family":0,"spouse_families":[1,3]})",
        R"({"person":2,"given":"","surname":"","sex":"F","birth":"","christening":"","death":"","parent_family":0,"spouse_families":[1]})",
        R"({"person":3,"given":"","surname":"","sex":"","birth":"","christening":"","death":"","parent_family":1,"spouse_families":[]})",
        R"({"person":4,"given":"","surname":"","sex":"F","birth":"","christening":"","death":"","parent_family":0,"spouse_families":[1]})",
        R"({"person":5,"given":"","surname":"","sex":"","birth":"","christening":"","death":"","parent_family":2,"spouse_families":[]})",
        R"({"family":1,"husband":1,"wife":2,"children":[5,3],"marriage":""})",
        R"({"family":2,"husband":0,"wife":0,"children":[5],"marriage":""})",
        R"({"family":3,"husband":1,"wife":0,"children":[],"marriage":""})",
                              }));
    database_close_files();

    // F1's list of children ends before I3 again: I3 names parents that do
    // not list them, though a wide list has room.
    std::string families = host_bytes("WIDE0/families.dta");
    put_wide_id(reinterpret_cast<uint8_t*>(&families[WIDE_CHILDREN_COUNT]), 1);
    write_host("WIDE0/families.dta", families);
    ASSERT_TRUE(manifest_update_file((root / "WIDE0").c_str(), "families.dta"));
    report.clear();
    EXPECT_EQ(database_check_full((root / "WIDE0").c_str(), &report), 1);
    EXPECT_EQ(report.back(), "indiv.dta: person 3 names family 1 as parents', which does not list them");
}
