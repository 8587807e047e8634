// Picture assignments, run headless on a converted database whose directory
// holds PCX files: attaching with a message, listing newest first with the
// notes, showing, detaching, the messages of every refusal, the two files
// checked on disk, and damaged files that must not take the listing past its
// buffers. A hot key (F10) keeps a copy of the screen while the program waits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/detail.h"
#include "index/index_check.h"
#include "pcx/pcx.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/video/graphics.h"
#include "platform/video/video.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "small_disk.h"
#include "test_gedcom_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path PCX_FIXTURES = KS_SOURCE_DIR "/tests/fixtures/pcx";
constexpr int LOOK = PC_F10;

const char* const FAMILY =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n"
    "0 @I12@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n"
    "0 TRLR\n";

std::vector<std::vector<std::string>> looks;

void take_look() {
    std::vector<std::string> rows;
    for (int r = 0; r < SCREEN_ROWS; r++) rows.push_back(headless_row(r));
    looks.push_back(rows);
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The rows of a look that hold text, between rows first and last.
bool look_has(size_t look, const std::string& text, int first = 0, int last = 24) {
    for (int r = first; r <= last; r++)
        if (looks.at(look)[size_t(r)].find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

class Pictures : public GedcomDrive {
protected:
    fs::path db;  // the database directory on the host

    void SetUp() override {
        GedcomDrive::SetUp();
        convert(FAMILY);
        db = root / "T0";
        fs::copy_file(PCX_FIXTURES / "p16small.pcx", db / "PHOTO.PCX");
        fs::copy_file(PCX_FIXTURES / "p16full.pcx", db / "CHURCH.PCX");
        fs::copy_file(PCX_FIXTURES / "p256sml.pcx", db / "BETA.PCX");
        headless_start();
        graph_reset();
        graph_register_driver();
        esc_enabled = 1;
        looks.clear();
        key_hot_set(LOOK, take_look, 0);
        subject(1, "John", "Smith");
    }
    void TearDown() override {
        key_hot_clear_all();
        if (vga_mode != VIDEO_TEXT_MODE) show_pcx_close();
        headless_start();
        GedcomDrive::TearDown();
    }

    static void subject(int id, const char* given, const char* surname) {
        shown_subject = id;
        std::snprintf(subject_given, sizeof subject_given, "%s", given);
        std::snprintf(subject_surname, sizeof subject_surname, "%s", surname);
    }

    // Attaches the file at the chooser's position (BETA 0, CHURCH 1, PHOTO 2)
    // with keys typed into the message line, then the key after the notice.
    void attach(int position, const std::string& message, int ending = PC_ENTER) {
        std::vector<int> keys;
        for (int i = 0; i < position; i++) keys.push_back(PC_RIGHT);
        keys.push_back(PC_ENTER);
        for (char c : message) keys.push_back(static_cast<unsigned char>(c));
        keys.push_back(ending);
        keys.push_back(PC_ENTER);
        for (int k : keys) headless_keys({k});
        add_picture();
        ASSERT_EQ(headless_keys_left(), 0);
    }

    std::string records() { return host_bytes("T0/assign.pic"); }
    picture_rec record(size_t i) {
        picture_rec r{};
        std::string bytes = records();
        if (bytes.size() >= (i + 1) * PICTURE_REC_SIZE)
            std::memcpy(&r, bytes.data() + i * PICTURE_REC_SIZE, PICTURE_REC_SIZE);
        return r;
    }
    std::string index_fault() { return index_check_file((db / "pics.idx").c_str(), 1); }

    // The entries of pics.idx in order, as "key:data".
    std::vector<std::string> index_entries() {
        std::vector<std::string> out;
        index_handle h;
        if (database_index_open("pics.idx", &h, 1) != 1) return out;
        index_entry e{};
        while (index_next(&e, &h) == 1) out.push_back(std::string(e.key) + ":" + std::to_string(e.data));
        index_close(&h);
        return out;
    }

    // The names in the picture list as it stands in a look (rows 11 to 19, columns 35 to 44).
    std::vector<std::string> listed(size_t look) {
        std::vector<std::string> names;
        for (int r = 11; r <= 19; r++) {
            std::string cell = trimmed(looks.at(look)[size_t(r)].substr(35, 10));
            if (!cell.empty()) names.push_back(cell);
        }
        return names;
    }

    // Writes records and their index entries directly, as a damaged or
    // unusual database would hold them.
    void write_files(const std::string& bytes, const std::vector<std::pair<std::string, int32_t>>& entries) {
        write_host("T0/assign.pic", bytes);
        index_handle h;
        ASSERT_EQ(database_index_create("pics.idx", &h, 1), 1);
        for (auto& [key, data] : entries) {
            index_entry e{};
            std::snprintf(e.key, sizeof e.key, "%s", key.c_str());
            e.data = data;
            ASSERT_EQ(index_add(&e, &h), 1);
        }
        index_close(&h);
    }
    static std::string raw_record(int person, const std::string& name, const std::string& message) {
        picture_rec r{};
        set_picture_person(r, person);
        std::memcpy(r.file_name, name.data(), std::min(name.size(), sizeof r.file_name));
        std::memcpy(r.message, message.data(), std::min(message.size(), sizeof r.message));
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
};

TEST_F(Pictures, AttachWritesRecordAndIndexEntry) {
    headless_keys({PC_RIGHT, PC_RIGHT, PC_ENTER, LOOK});
    headless_type("At the seaside");
    headless_keys({LOOK, PC_ENTER, LOOK, PC_ENTER});
    add_picture();
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks[0][12].find("PHOTO"), 37u) << looks[0][12];  // the base name, centred on the border
    EXPECT_EQ(looks[0][14].substr(3, 9), "Message: ");
    EXPECT_EQ(looks[1][14].substr(3, 23), "Message: At the seaside");
    EXPECT_EQ(looks[2][14].substr(3, 35), "  Picture attached.  Press any key.");
    EXPECT_FALSE(look_has(2, "Message:"));

    std::string bytes = records();
    ASSERT_EQ(bytes.size(), 80u);
    picture_rec r = record(0);
    EXPECT_EQ(picture_person(r), 1);
    EXPECT_STREQ(r.file_name, "PHOTO");
    EXPECT_STREQ(r.message, "At the seaside");
    EXPECT_EQ(index_fault(), "");
    EXPECT_EQ(index_entries(), (std::vector<std::string>{"1:0"}));

    // A second picture, then the same file again: records appended, entries newest first.
    attach(1, "");
    attach(2, "Again");
    ASSERT_EQ(records().size(), 240u);
    EXPECT_STREQ(record(1).file_name, "CHURCH");
    EXPECT_STREQ(record(1).message, "");
    EXPECT_STREQ(record(2).file_name, "PHOTO");
    EXPECT_EQ(index_entries(), (std::vector<std::string>{"1:160", "1:80", "1:0"}));
    EXPECT_EQ(index_fault(), "");
    EXPECT_EQ(headless_stdout(), "");
}

TEST_F(Pictures, NavigationKeysEndTheMessageEmpty) {
    for (int key : {PC_HOME, PC_PGUP, PC_END, PC_PGDN}) attach(0, "typed", key);
    ASSERT_EQ(records().size(), 320u);
    for (size_t i = 0; i < 4; i++) {
        EXPECT_STREQ(record(i).file_name, "BETA");
        EXPECT_STREQ(record(i).message, "") << i;
    }
    EXPECT_EQ(index_entries().size(), 4u);
}

TEST_F(Pictures, EscAttachesNothing) {
    // Esc in the chooser: no message, no file.
    headless_keys({PC_ESC});
    add_picture();
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_FALSE(fs::exists(db / "assign.pic"));
    EXPECT_FALSE(fs::exists(db / "pics.idx"));
    // Esc in the message line: neither file changes.
    attach(2, "Kept");
    std::string before = records(), index_before = host_bytes("T0/pics.idx");
    headless_keys({PC_ENTER, 'x', 'y', PC_ESC});
    add_picture();
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(records(), before);
    EXPECT_EQ(host_bytes("T0/pics.idx"), index_before);
    EXPECT_EQ(win_active_handle(), 0);
    // Esc in the picture list, viewing and detaching: nothing shown, nothing detached.
    headless_keys({PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    headless_keys({PC_ESC});
    EXPECT_EQ(pick_picture(1), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(records(), before);
    EXPECT_EQ(index_entries().size(), 1u);
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
}

TEST_F(Pictures, ListShowsNotesAndViewsPictures) {
    attach(2, "At the seaside");
    attach(1, "");
    attach(2, "Second photo");
    char tmpl[] = "/tmp/ks_pictures_frame_XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("KINSCRIBE_FRAME_PNG", tmpl, 1);
    // The list, the bar down to CHURCH (an empty note), view it, back on CHURCH, down, Esc.
    headless_keys({LOOK, PC_DOWN, LOOK, PC_ENTER, PC_ENTER, LOOK, PC_DOWN, LOOK, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    unsetenv("KINSCRIBE_FRAME_PNG");
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(listed(0), (std::vector<std::string>{"PHOTO", "CHURCH", "PHOTO"}));
    EXPECT_EQ(trimmed(looks[0][24]), "Second photo");
    EXPECT_EQ(trimmed(looks[1][24]), "");
    EXPECT_EQ(trimmed(looks[2][24]), "");  // back on CHURCH after viewing it
    EXPECT_EQ(trimmed(looks[3][24]), "At the seaside");
    // CHURCH is the full-screen 640 x 350 picture; its frame went to the PNG.
    EXPECT_EQ(pcx_u16(pcx_header, PCX_X2), 639);
    EXPECT_STREQ(picture_caption, "");
    std::ifstream in(tmpl, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    std::remove(tmpl);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    EXPECT_EQ(headless_stdout(), "");

    // Viewing the first entry puts its note under the picture.
    headless_keys({PC_ENTER, PC_ENTER, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_STREQ(picture_caption, "Second photo");
    EXPECT_EQ(pcx_u16(pcx_header, PCX_X2), 99);  // PHOTO is 100 x 50

    // While it is up, the subject's names stand above the note.
    subject(1, "Thomas Edward", "Hartwell");
    headless_keys({PC_ENTER});
    EXPECT_THROW(pick_picture(0), headless_out_of_keys);
    EXPECT_STREQ(video_text_rows[0], "Thomas Edward Hartwell");
    EXPECT_STREQ(video_text_rows[1], "Second photo");
}

TEST_F(Pictures, EachPersonListsOnlyTheirOwn) {
    // Keys 1, 2 and 12 lie next to each other in the index; each list stops at another id.
    subject(2, "Mary", "Jones");
    attach(0, "Mary's");
    subject(12, "Ann", "Smith");
    attach(1, "Ann's first");
    attach(2, "Ann's second");
    subject(1, "John", "Smith");
    attach(2, "John's");
    EXPECT_EQ(index_fault(), "");
    struct {
        int id;
        std::vector<std::string> names;
    } cases[] = {{1, {"PHOTO"}}, {2, {"BETA"}}, {12, {"PHOTO", "CHURCH"}}};
    for (auto& c : cases) {
        looks.clear();
        subject(c.id, "X", "Y");
        headless_keys({LOOK, PC_ESC});
        EXPECT_EQ(pick_picture(0), 1);
        ASSERT_EQ(looks.size(), 1u);
        EXPECT_EQ(listed(0), c.names) << c.id;
    }
    // A person without pictures.
    looks.clear();
    subject(5, "Nobody", "Here");
    headless_keys({HEADLESS_WAIT, LOOK, PC_ENTER});
    EXPECT_EQ(pick_picture(0), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_TRUE(look_has(0, "No pictures assigned to this person."));
}

TEST_F(Pictures, DetachClearsTheNameAndDropsTheEntry) {
    attach(2, "At the seaside");
    attach(1, "Church door");
    attach(0, "Beta");
    // List: BETA, CHURCH, PHOTO; detach CHURCH.
    headless_keys({PC_DOWN, PC_ENTER, LOOK, PC_ENTER});
    EXPECT_EQ(pick_picture(1), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0][18].substr(21, 28), "  CHURCH.pcx detached from  ");
    EXPECT_EQ(trimmed(looks[0][19].substr(21, 38)), "John Smith");
    EXPECT_EQ(trimmed(looks[0][20].substr(21, 38)), "Press any key...");
    EXPECT_EQ(win_active_handle(), 0);

    ASSERT_EQ(records().size(), 240u);  // assign.pic never shrinks
    picture_rec r = record(1);
    EXPECT_EQ(picture_person(r), 1);
    EXPECT_STREQ(r.message, "Church door");
    EXPECT_EQ(std::string(r.file_name, sizeof r.file_name), std::string(sizeof r.file_name, '\0'));
    EXPECT_STREQ(record(0).file_name, "PHOTO");
    EXPECT_EQ(index_entries(), (std::vector<std::string>{"1:160", "1:0"}));
    EXPECT_EQ(index_fault(), "");

    looks.clear();
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_EQ(listed(0), (std::vector<std::string>{"BETA", "PHOTO"}));

    // Detaching every picture leaves the person with none.
    headless_keys({PC_ENTER, PC_ENTER});
    EXPECT_EQ(pick_picture(1), 1);
    headless_keys({PC_ENTER, PC_ENTER});
    EXPECT_EQ(pick_picture(1), 1);
    EXPECT_TRUE(index_entries().empty());
    EXPECT_EQ(index_fault(), "");
    looks.clear();
    headless_keys({HEADLESS_WAIT, LOOK, PC_ENTER});
    EXPECT_EQ(pick_picture(0), 0);
    EXPECT_TRUE(look_has(0, "No pictures assigned to this person."));
}

TEST_F(Pictures, MissingEntryToDetachIsReported) {
    attach(2, "At the seaside");
    attach(1, "Church door");
    // A broken free list in the header: the tree is still read, but the index
    // refuses every change, so the entry cannot be removed.
    std::string idx = host_bytes("T0/pics.idx");
    ASSERT_GE(idx.size(), 1030u);
    idx.replace(1024, 4, std::string("\x06\x04\x00\x00", 4));  // 1030: no block there
    write_host("T0/pics.idx", idx);
    headless_keys({PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER, LOOK, PC_ENTER});
    EXPECT_EQ(pick_picture(1), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(look_has(0, "Could not delete key!"));
    EXPECT_TRUE(look_has(1, "CHURCH.pcx detached from"));
    // The record's name is cleared all the same; the entry stays but lists nothing.
    EXPECT_EQ(record(1).file_name[0], 0);
    EXPECT_STREQ(record(1).message, "Church door");
    EXPECT_EQ(host_bytes("T0/pics.idx"), idx);
    looks.clear();
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_EQ(listed(0), (std::vector<std::string>{"PHOTO"}));

    // The same index refuses a new entry: the user is told, and the record
    // written for it is never listed.
    looks.clear();
    headless_keys({PC_ENTER, PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER});
    add_picture();
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_TRUE(look_has(0, "Could not add to picture index."));
    EXPECT_FALSE(look_has(0, "Picture attached."));
    EXPECT_EQ(host_bytes("T0/pics.idx"), idx);
    looks.clear();
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_EQ(listed(0), (std::vector<std::string>{"PHOTO"}));
}

TEST_F(Pictures, RefusalsAndTheirMessages) {
    struct {
        const char* what;
        std::function<void()> prepare;
        std::function<int()> run;
        const char* message;
        std::vector<int> lead;  // keys before the message's own wait
    } cases[] = {
        {"no pics.idx", [] {}, [] { return pick_picture(0); }, "No pictures assigned to this person.", {}},
        {"no pics.idx, detaching", [] {}, [] { return pick_picture(1); }, "No pictures assigned to this person.", {}},
        {"no assign.pic",
         [] {
             index_handle h;
             ASSERT_EQ(database_index_create("pics.idx", &h, 1), 1);
             index_close(&h);
         },
         [] { return pick_picture(0); },
         "No pictures have been assigned.",
         {}},
        {"pics.idx cannot be made",
         [this] {
             fs::remove(db / "pics.idx");
             fs::create_directory(db / "pics.idx");
         },
         [] {
             add_picture();
             return 0;
         },
         "Could not open or create picture index.",
         {PC_ENTER}},  // the first picture in the chooser
        {"assign.pic cannot be made",
         [this] {
             fs::remove(db / "pics.idx");
             fs::create_directory(db / "assign.pic");
         },
         [] {
             add_picture();
             return 0;
         },
         "Cannot open or create picture file.",
         {PC_ENTER}},
        {"no PCX file",
         [this] {
             for (const char* f : {"PHOTO.PCX", "CHURCH.PCX", "BETA.PCX"}) fs::remove(db / f);
         },
         [] {
             add_picture();
             return 0;
         },
         "No 'PCX' files found.",
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        looks.clear();
        c.prepare();
        for (int k : c.lead) headless_keys({k});
        headless_keys({HEADLESS_WAIT, LOOK, PC_ENTER});
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(headless_keys_left(), 0);
        ASSERT_EQ(looks.size(), 1u);
        EXPECT_TRUE(look_has(0, c.message));
        EXPECT_EQ(win_active_handle(), 0);
    }
    EXPECT_FALSE(fs::is_regular_file(db / "assign.pic"));
    EXPECT_EQ(index_fault(), "");  // the index made before the record file failed is sound and empty
    EXPECT_TRUE(index_entries().empty());
}

// An attach on a full disk leaves no pics.idx that opens damaged and no
// record without its entry; with room again the next attach works. An empty
// pics.idx, as such a failure used to leave, is made again.
TEST_F(Pictures, FullDiskLeavesNothingHalfMade) {
    small_disk disk;
    if (!disk.mount_kib(64)) GTEST_SKIP() << disk.why_not;
    fs::create_directory(disk.dir / "T0");
    fs::copy_file(db / "PHOTO.PCX", disk.dir / "T0" / "PHOTO.PCX");
    ASSERT_EQ(dos_mount(2, disk.dir.c_str()), 0);
    ASSERT_EQ(dos_chdir("C:\\T0"), 0);
    db = disk.dir / "T0";
    disk.fill();
    headless_keys({PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER});
    add_picture();
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_TRUE(look_has(0, "Could not open or create picture index."));
    EXPECT_FALSE(fs::exists(db / "pics.idx"));
    EXPECT_FALSE(fs::exists(db / "pics.new"));

    // Room for the index but not for a record, then room for all.
    disk.unfill();
    index_handle h;
    ASSERT_EQ(picture_index_open(&h, 1), 1);
    index_close(&h);
    disk.fill();
    looks.clear();
    headless_keys({PC_ENTER, LOOK, 'x', PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER});
    add_picture();
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_TRUE(look_has(0, "Message:"));
    EXPECT_TRUE(look_has(1, "Cannot write picture file."));
    EXPECT_EQ(fs::file_size(db / "assign.pic"), 0u) << "no part of a record is kept";
    EXPECT_TRUE(index_entries().empty());
    disk.unfill();
    fs::resize_file(db / "pics.idx", 0);
    attach(0, "With room");
    EXPECT_EQ(index_fault(), "");
    EXPECT_EQ(index_entries(), (std::vector<std::string>{"1:0"}));
    EXPECT_EQ(fs::file_size(db / "assign.pic"), 80u);
    ASSERT_EQ(dos_mount(2, root.c_str()), 0);
}

TEST_F(Pictures, ShowingNeverCreatesTheFiles) {
    for (int detach : {0, 1}) {
        headless_keys({HEADLESS_WAIT, PC_ENTER});
        EXPECT_EQ(pick_picture(detach), 0);
    }
    EXPECT_FALSE(fs::exists(db / "assign.pic"));
    EXPECT_FALSE(fs::exists(db / "pics.idx"));
}

// Viewing writes nothing: the two files keep their times on a writable disk,
// and on read-only media (a read-only mount, or files without write
// permission where mounting is not allowed) both pictures are listed and one
// is shown.
TEST_F(Pictures, ViewingNeedsNoWrite) {
    attach(2, "At the seaside");
    attach(1, "Church door");
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const char* f : {"assign.pic", "pics.idx"}) fs::last_write_time(db / f, long_ago);
    headless_keys({PC_ENTER, PC_ENTER, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    for (const char* f : {"assign.pic", "pics.idx"}) EXPECT_EQ(fs::last_write_time(db / f), long_ago) << f;

    small_disk disk;
    database_close_files();
    if (disk.mount_kib(256)) {
        fs::copy(db, disk.dir / "T0");
        ASSERT_TRUE(disk.make_read_only());
        ASSERT_EQ(dos_mount(2, disk.dir.c_str()), 0);
    } else if (geteuid() != 0) {
        for (const auto& entry : fs::directory_iterator(db))
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    } else {
        GTEST_SKIP() << "root writes to files without write permission and " << disk.why_not;
    }
    ASSERT_EQ(dos_chdir("C:\\T0"), 0);
    ASSERT_EQ(database_open_files(), 0);
    ASSERT_TRUE(database_read_only);
    looks.clear();
    headless_keys({LOOK, PC_DOWN, PC_ENTER, PC_ENTER, LOOK, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(listed(0), (std::vector<std::string>{"CHURCH", "PHOTO"}));
    EXPECT_EQ(trimmed(looks[1][24]), "At the seaside") << "back on the picture shown";
    EXPECT_STREQ(picture_caption, "At the seaside");
    EXPECT_EQ(pcx_u16(pcx_header, PCX_X2), 99) << "PHOTO, 100 x 50, was shown";
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    database_close_files();
    if (disk.mounted) { ASSERT_EQ(dos_mount(2, root.c_str()), 0); }
    for (const auto& entry : fs::directory_iterator(db))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Pictures, VanishedPictureFileIsReported) {
    attach(2, "At the seaside");
    fs::remove(db / "PHOTO.PCX");
    headless_keys({PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_TRUE(look_has(0, "Cannot find picture file PHOTO.pcx."));
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
}

// A picture file that is no usable picture is told in the "[ Sorry ]" box;
// the list, the database and the picture files go on as before.
TEST_F(Pictures, UnusablePictureFileIsReportedAndTheProgramGoesOn) {
    attach(2, "At the seaside");
    std::string records_before = records();
    struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"this is a letter, not a picture" + std::string(200, '.'), "Error not a PCX file"},
        {std::string(40, '\x0A'), "Error reading PCX file header"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        looks.clear();
        write_host("T0/PHOTO.PCX", c.bytes);
        headless_keys({PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER, PC_ESC});
        EXPECT_EQ(pick_picture(0), 1);
        EXPECT_EQ(headless_keys_left(), 0);
        ASSERT_EQ(looks.size(), 1u);
        EXPECT_TRUE(look_has(0, "[ Sorry ]", 20, 20));
        EXPECT_TRUE(look_has(0, c.message, 21, 21));
        EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
        EXPECT_EQ(pcx_file, nullptr);
    }
    EXPECT_EQ(records(), records_before);
    EXPECT_EQ(index_fault(), "");
    // The database is still open and the picture files work.
    EXPECT_EQ(get_person(12), 1);
    EXPECT_STREQ(cur_person.given_names, "Ann");
    attach(1, "The church");
    EXPECT_EQ(index_entries().size(), 2u);
}

TEST_F(Pictures, DamagedRecordsStayInsideTheBuffers) {
    // Record 0: no terminator anywhere; 1: another person's; 2: a name that
    // leads elsewhere; 3: a sound one with a message of 65 characters and no
    // terminator; 4: all 0xFF.
    std::string bytes = std::string(80, 'A');
    bytes[0] = 1;
    bytes[1] = 0;
    bytes += raw_record(2, "OTHER", "not John's");
    bytes += raw_record(1, "..\\X", "path");
    bytes += raw_record(1, "PHOTO", std::string(65, 'm'));
    bytes += std::string(80, '\xFF');
    write_files(bytes, {{"1", 0}, {"1", 80}, {"1", 160}, {"1", 240}, {"1", 320}});
    headless_keys({LOOK, PC_ENTER, PC_ENTER, PC_ESC});
    EXPECT_EQ(pick_picture(0), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(listed(0), (std::vector<std::string>{"PHOTO"}));
    EXPECT_EQ(trimmed(looks[0][24]), std::string(64, 'm'));
    EXPECT_EQ(std::strlen(picture_caption), 64u);
    EXPECT_EQ(pcx_u16(pcx_header, PCX_X2), 99);
}

TEST_F(Pictures, ShortOrMisplacedRecordsEndTheListing) {
    struct {
        const char* what;
        std::string bytes;
        int32_t data;
        const char* shown;
    } cases[] = {
        {"record cut short", raw_record(1, "PHOTO", "x").substr(0, 50), 0, "NO fread"},
        {"offset past the end", raw_record(1, "PHOTO", "x"), 800, "NO fread"},
        {"negative offset", raw_record(1, "PHOTO", "x"), -80, "NO fseek"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_files(c.bytes, {{"1", c.data}});
        headless_start();
        key_hot_set(LOOK, take_look, 0);
        ASSERT_NE(win_open(2, 2, 8, 60, 0, 112, 112), 0);  // the detail screen's window stands for the active one
        headless_keys({PC_ENTER});
        EXPECT_EQ(pick_picture(0), 0);
        EXPECT_EQ(headless_keys_left(), 0);  // the console's key read took the key
        EXPECT_NE(headless_row(3).find(c.shown), std::string::npos) << headless_row(3);
        win_close();
    }
}

TEST_F(Pictures, ListHoldsAtMostTheCommonBound) {
    // 501 pictures of one person: the newest 500 are listed, the oldest is not.
    std::string bytes;
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int i = 0; i <= PICTURE_LIST_MAX; i++) {
        bytes += raw_record(1, i == 0 ? "CHURCH" : "PHOTO", "n" + std::to_string(i));
        entries.push_back({"1", int32_t(i * PICTURE_REC_SIZE)});
    }
    write_files(bytes, entries);
    EXPECT_EQ(index_fault(), "");
    // The last entry of the list is the second oldest; detach it.
    headless_keys({PC_END, PC_ENTER, PC_ENTER});
    EXPECT_EQ(pick_picture(1), 1);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(record(1).file_name[0], 0);
    EXPECT_STREQ(record(0).file_name, "CHURCH");
    EXPECT_EQ(index_entries().size(), size_t(PICTURE_LIST_MAX));
    EXPECT_EQ(index_fault(), "");
}

TEST_F(Pictures, DetailScreenKeysReachThePictures) {
    // F3 attaches PHOTO, F2 lists it, F4 detaches it, Esc leaves the detail screen.
    output_route = 0;
    headless_keys({PC_F3, PC_RIGHT, PC_RIGHT, PC_ENTER});
    headless_type("From the detail screen");
    headless_keys({PC_ENTER, PC_ENTER, LOOK, PC_F2, LOOK, PC_ESC, LOOK, PC_F4, PC_ENTER, PC_ENTER, LOOK, PC_ESC});
    show_detail(1);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_TRUE(look_has(0, "F4-Release picture", 24, 24));
    EXPECT_EQ(listed(1), (std::vector<std::string>{"PHOTO"}));
    EXPECT_EQ(trimmed(looks[1][24]), "From the detail screen");
    for (size_t i : {2u, 3u}) EXPECT_TRUE(look_has(i, "F2-Show picture", 24, 24)) << i;
    ASSERT_EQ(records().size(), 80u);
    EXPECT_EQ(record(0).file_name[0], 0);
    EXPECT_STREQ(record(0).message, "From the detail screen");
    EXPECT_TRUE(index_entries().empty());
    EXPECT_EQ(index_fault(), "");
}

TEST(PicturesReadLine, KeysOfTheMessageLine) {
    struct {
        const char* what;
        std::vector<int> keys;
        int esc;
        int result;
        const char* text;
        const char* echoed;
    } cases[] = {
        {"typed and Enter", {'a', 'b', 'c', PC_ENTER}, 1, READ_LINE_ENTER, "abc", "abc"},
        {"backspace at the start does nothing", {PC_BACKSPACE, 'x', PC_ENTER}, 1, 0, "x", "x"},
        {"backspace erases", {'a', 'b', PC_BACKSPACE, 'c', PC_ENTER}, 1, 0, "ac", "ac"},
        {"controls and extended keys ignored",
         {0x1E01, 'q', PC_F5, PC_LEFT, 0x00E0 | 0x4800, PC_ENTER},
         1,
         0,
         "q",
         "q"},
        {"Esc", {'a', PC_ESC}, 1, READ_LINE_ESC, "", "a"},
        {"Esc while disabled", {'a', PC_ESC, 'b', PC_ENTER}, 0, 0, "ab", "ab"},
        {"Home", {'a', PC_HOME}, 1, READ_LINE_HOME, "", "a"},
        {"PgUp", {PC_PGUP}, 1, READ_LINE_PGUP, "", ""},
        {"End", {PC_END}, 1, READ_LINE_END, "", ""},
        {"PgDn", {PC_PGDN}, 1, READ_LINE_PGDN, "", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless_start();
        esc_enabled = static_cast<unsigned char>(c.esc);
        ASSERT_NE(win_open(5, 0, 7, 79, 0, 112, 112), 0);
        for (int k : c.keys) headless_keys({k});
        char buffer[PICTURE_MESSAGE_SIZE] = "zzzz";
        EXPECT_EQ(read_line(buffer, PICTURE_MESSAGE_MAX), c.result);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(trimmed(headless_row(6).substr(1, 78)), c.echoed);
        EXPECT_EQ(kit_error, c.result == READ_LINE_ESC ? KIT_ERR_ESC : 0);
        win_close();
    }
    esc_enabled = 1;
}

TEST(PicturesReadLine, LengthLimitAndNoWindow) {
    headless_start();
    ASSERT_NE(win_open(5, 0, 7, 79, 0, 112, 112), 0);
    headless_type(std::string(70, 'k').c_str());
    headless_keys({PC_ENTER});
    char buffer[PICTURE_MESSAGE_SIZE + 8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(read_line(buffer, PICTURE_MESSAGE_MAX), 0);
    EXPECT_EQ(std::string(buffer), std::string(64, 'k'));
    EXPECT_EQ(buffer[PICTURE_MESSAGE_SIZE], '#');  // nothing written past max + 1 bytes
    EXPECT_EQ(trimmed(headless_row(6).substr(1, 78)), std::string(64, 'k'));
    win_close();

    headless_start();
    headless_keys({'a', PC_ENTER});
    EXPECT_EQ(read_line(buffer, PICTURE_MESSAGE_MAX), READ_LINE_NO_WINDOW);
    EXPECT_EQ(kit_error, KIT_ERR_NO_WINDOW);
    EXPECT_EQ(headless_keys_left(), 2);
}
