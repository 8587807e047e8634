// The file chooser and the Graphics viewer, run headless over host
// directories mounted as drives. A hot key (F10) takes a copy of the screen
// while a list or a message waits, so the tests can look at it. The lists
// lay their entries out in rows of several; Right moves to the next entry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "choose/choose.h"
#include "pcx/pcx.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/video/graphics.h"
#include "platform/video/video.h"

namespace fs = std::filesystem;

static const fs::path PICTURES = KS_SOURCE_DIR "/tests/fixtures/pcx";
constexpr int LOOK = PC_F10;

static std::vector<std::vector<std::string>> looks;  // screens taken by LOOK, rows 0 to 24
static std::vector<std::vector<int>> look_attrs;

static void take_look() {
    std::vector<std::string> rows;
    std::vector<int> attrs;
    for (int r = 0; r < SCREEN_ROWS; r++) {
        rows.push_back(headless_row(r));
        for (int c = 0; c < SCREEN_COLS; c++) attrs.push_back(headless_attr(r, c));
    }
    looks.push_back(rows);
    look_attrs.push_back(attrs);
}

// Where a text stands in a screen taken, inside rows first..last: row * 80 + column, or -1.
static int find_in(size_t look, const std::string& text, int first = 0, int last = 24) {
    for (int r = first; r <= last; r++) {
        size_t at = looks[look][size_t(r)].find(text);
        if (at != std::string::npos) return r * SCREEN_COLS + int(at);
    }
    return -1;
}
static int attr_at(size_t look, int pos) { return look_attrs[look][size_t(pos)]; }

class ChooseFlow : public ::testing::Test {
protected:
    fs::path root;
    char mask[96];
    void SetUp() override {
        char tmpl[] = "/tmp/ks_choose_XXXXXX";
        root = mkdtemp(tmpl);
        // C: holds GEN with pictures and subdirectories; D: holds one picture in
        // its root; E: has nothing to show; F: has a root without subdirectories.
        fs::create_directories(root / "c" / "gen" / "zed");
        fs::create_directories(root / "c" / "gen" / "Alpha" / "inner");
        fs::create_directories(root / "c" / "gen" / "empty");
        fs::create_directories(root / "d" / "sub");
        fs::create_directories(root / "e");
        fs::create_directories(root / "f");
        fs::copy_file(PICTURES / "p16small.pcx", root / "c" / "gen" / "photo.pcx");
        fs::copy_file(PICTURES / "p256sml.pcx", root / "c" / "gen" / "beta.pcx");
        fs::copy_file(PICTURES / "p16full.pcx", root / "c" / "gen" / "Alpha" / "church.pcx");
        fs::copy_file(PICTURES / "v2mono.pcx", root / "d" / "one.pcx");
        std::ofstream(root / "c" / "gen" / "notes.txt") << "x";
        std::ofstream(root / "e" / "readme.txt") << "x";
        std::ofstream(root / "f" / "a.pcx") << "x";
        dos_reset();
        for (int d : {2, 3, 4, 5}) ASSERT_EQ(dos_mount(d, (root / std::string(1, char('c' + d - 2))).c_str()), 0);
        headless_start();
        graph_reset();
        graph_register_driver();
        key_hot_set(LOOK, take_look, 0);
        esc_enabled = 1;
        looks.clear();
        look_attrs.clear();
    }
    void TearDown() override {
        key_hot_clear_all();
        dos_reset();
        fs::remove_all(root);
    }
    const char* run(int view, int mode, const char* m) {
        std::snprintf(mask, sizeof mask, "%s", m);
        return choose_file(view, mode, 10, 12, 20, 68, 0, 112, 112, 15, 1, mask, nullptr);
    }
    std::string cwd(int drive) {
        char buf[DOS_CWD_SIZE];
        return dos_getcwd_drive(drive, buf, sizeof buf) == 0 ? buf : "<error>";
    }
};

TEST_F(ChooseFlow, TitlesAndTheOrderOfEntries) {
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(run(0, 1, "c:\\gen\\*.pcx"), nullptr);
    EXPECT_EQ(kit_error, KIT_ERR_ESC);
    EXPECT_STREQ(mask, "C:\\GEN\\*.PCX");  // upper-cased in place
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_NE(find_in(0, "[ C:\\GEN\\*.PCX ]", 10, 10), -1);
    // Directories first with their backslash, the parent before letters, each group sorted.
    std::vector<std::string> order = {"..\\", "ALPHA\\", "EMPTY\\", "ZED\\", "BETA.PCX", "PHOTO.PCX"};
    int before = -1;
    for (const std::string& e : order) {
        int at = find_in(0, e, 11, 19);
        EXPECT_GT(at, before) << e;
        before = at;
    }
    EXPECT_EQ(find_in(0, "NOTES.TXT"), -1);
    EXPECT_EQ(attr_at(0, find_in(0, "..\\", 11, 19)), 15);  // the bar starts on the first entry

    // A root: "[ D:\*.PCX ]", no way up.
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(run(0, 1, "D:\\*.pcx"), nullptr);
    EXPECT_NE(find_in(1, "[ D:\\*.PCX ]", 10, 10), -1);
    EXPECT_EQ(find_in(1, "..\\", 11, 19), -1);
    EXPECT_NE(find_in(1, "SUB\\", 11, 19), -1);
    EXPECT_NE(find_in(1, "ONE.PCX", 11, 19), -1);
    // Mode 2 lists no directories.
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(run(0, 2, "C:\\GEN\\*.PCX"), nullptr);
    EXPECT_EQ(find_in(2, "ZED\\", 11, 19), -1);
    EXPECT_NE(find_in(2, "BETA.PCX", 11, 19), -1);
}

TEST_F(ChooseFlow, ResultsOfTheThreeModes) {
    // Mode 1: into ALPHA (second entry), then its file: the full path.
    headless_keys({PC_RIGHT, PC_ENTER, LOOK, PC_RIGHT, PC_RIGHT, PC_ENTER});
    const char* path = run(0, 1, "C:\\GEN\\*.PCX");
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "C:\\GEN\\ALPHA\\CHURCH.PCX");
    EXPECT_EQ(kit_error, 0);
    EXPECT_NE(find_in(0, "[ C:\\GEN\\ALPHA\\*.PCX ]", 10, 10), -1);
    // A file in a root has one backslash.
    headless_keys({PC_RIGHT, PC_ENTER});
    EXPECT_STREQ(run(0, 1, "D:\\*.PCX"), "D:\\ONE.PCX");
    // Mode 0: a directory's name relative to the listed one; the parent is "..".
    headless_keys({PC_RIGHT, PC_ENTER});
    EXPECT_STREQ(run(0, 0, "C:\\GEN\\*.*"), "ALPHA");
    headless_keys({PC_ENTER});
    EXPECT_STREQ(run(0, 0, "C:\\GEN\\*.*"), "..");
    // Mode 1: the parent entry lists the parent.
    headless_keys({PC_ENTER, LOOK, PC_ESC});
    EXPECT_EQ(run(0, 1, "C:\\GEN\\ZED\\*.PCX"), nullptr);
    EXPECT_NE(find_in(looks.size() - 1, "[ C:\\GEN\\*.PCX ]", 10, 10), -1);
    // Mode 2 in the mask's directory.
    headless_keys({PC_RIGHT, PC_ENTER});
    EXPECT_STREQ(run(0, 2, "C:\\GEN\\*.PCX"), "C:\\GEN\\PHOTO.PCX");
}

TEST_F(ChooseFlow, FailuresSetKitError) {
    headless_keys({});
    EXPECT_EQ(run(0, 1, "C:\\NOWHERE\\*.PCX"), nullptr);
    EXPECT_EQ(kit_error, CHOOSE_ERR_NO_DIRECTORY);
    EXPECT_EQ(run(0, 1, "Q:\\*.PCX"), nullptr);  // a drive that is not ready
    EXPECT_EQ(kit_error, CHOOSE_ERR_NO_DIRECTORY);
    EXPECT_EQ(run(0, 1, "E:\\*.PCX"), nullptr);  // no picture, no subdirectory
    EXPECT_EQ(kit_error, CHOOSE_ERR_NOTHING_FOUND);
    EXPECT_EQ(run(0, 2, "C:\\GEN\\ZED\\*.PCX"), nullptr);
    EXPECT_EQ(kit_error, CHOOSE_ERR_NOTHING_FOUND);
    EXPECT_EQ(run(0, 0, "F:\\*.*"), nullptr);  // mode 0 with nothing to choose
    EXPECT_EQ(kit_error, CHOOSE_ERR_NOTHING_FOUND);
    // A list too narrow for its entries shows them cut at its border and
    // still chooses by position.
    std::snprintf(mask, sizeof mask, "C:\\GEN\\*.PCX");
    headless_keys({PC_RIGHT, LOOK, PC_ENTER});
    EXPECT_STREQ(choose_file(0, 2, 10, 12, 20, 18, 0, 112, 112, 15, 1, mask, nullptr), "C:\\GEN\\PHOTO.PCX");
    for (int r = 11; r <= 19; ++r) EXPECT_EQ(looks.back()[size_t(r)][18], '\xB3') << "right border, row " << r;
    EXPECT_NE(find_in(looks.size() - 1, "\xB3PHOTO\xB3", 11, 19), -1) << "the entry, cut";
    // In a subdirectory the parent entry is there even when no file matches.
    headless_keys({LOOK, PC_ESC});
    EXPECT_EQ(run(0, 1, "C:\\GEN\\EMPTY\\*.PCX"), nullptr);
    EXPECT_EQ(kit_error, KIT_ERR_ESC);
    EXPECT_NE(find_in(looks.size() - 1, "..\\", 11, 19), -1);
}

TEST_F(ChooseFlow, BarKeepsItsPositionAcrossDirectories) {
    // Root of GEN: ..\ ALPHA\ EMPTY\ ZED\ BETA.PCX PHOTO.PCX. Position 1 is ALPHA;
    // in ALPHA (..\ INNER\ CHURCH.PCX) the bar starts on INNER\, position 1.
    headless_keys({PC_RIGHT, PC_ENTER, LOOK, PC_ESC});
    EXPECT_EQ(run(0, 1, "C:\\GEN\\*.PCX"), nullptr);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(attr_at(0, find_in(0, "INNER\\", 11, 19)), 15);
    EXPECT_EQ(attr_at(0, find_in(0, "..\\", 11, 19)), 112);
    // Position 3 (ZED\) is beyond the end of ZED's list (..\ only): the bar starts on the first.
    headless_keys({PC_RIGHT, PC_RIGHT, PC_RIGHT, PC_ENTER, LOOK, PC_ESC});
    EXPECT_EQ(run(0, 1, "C:\\GEN\\*.PCX"), nullptr);
    EXPECT_EQ(attr_at(1, find_in(1, "..\\", 11, 19)), 15);
}

TEST_F(ChooseFlow, DrivesAndDirectoriesComeBack) {
    ASSERT_EQ(dos_chdir("C:\\GEN\\ZED"), 0);
    ASSERT_EQ(dos_chdir("D:\\SUB"), 0);
    struct {
        std::vector<int> keys;
        const char* mask;
        int mode;
    } cases[] = {
        {{PC_ENTER, PC_ENTER, PC_RIGHT, PC_ENTER}, "D:\\*.PCX", 1},  // into D:\SUB, back up, then a file
        {{PC_ENTER, PC_ESC}, "D:\\*.PCX", 1},                        // Esc inside D:\SUB
        {{PC_ESC}, "C:\\GEN\\ALPHA\\*.PCX", 1},
        {{PC_ENTER}, "D:\\*.*", 0},
        {{}, "D:\\NOWHERE\\*.PCX", 1},
        {{}, "E:\\*.PCX", 1},
        {{PC_ESC}, "*.PCX", 1},  // the current directory of the current drive
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mask);
        for (int k : c.keys) headless_keys({k});
        run(0, c.mode, c.mask);
        EXPECT_EQ(dos_get_drive(), 2);
        EXPECT_EQ(cwd(2), "C:\\GEN\\ZED");
        EXPECT_EQ(cwd(3), "D:\\SUB");
        EXPECT_EQ(cwd(4), "E:\\");
        EXPECT_EQ(headless_keys_left(), 0);
    }
    // With D: current as well.
    ASSERT_EQ(dos_set_drive(3), 0);
    headless_keys({PC_ENTER, PC_ESC});
    EXPECT_EQ(run(0, 1, "C:\\*.PCX"), nullptr);
    EXPECT_EQ(dos_get_drive(), 3);
    EXPECT_EQ(cwd(2), "C:\\GEN\\ZED");
}

TEST_F(ChooseFlow, ViewingModeShowsAndReturnsToTheList) {
    // GEN: ..\ ALPHA\ EMPTY\ ZED\ BETA.PCX PHOTO.PCX. PHOTO.PCX (position 5) is
    // shown, a key ends the picture, the list comes back with the bar on it.
    screen_snapshot before, after;
    screen_save(&before);
    headless_keys({PC_END, PC_ENTER, PC_ENTER, LOOK, PC_ENTER, PC_ENTER, PC_ESC});
    EXPECT_EQ(run(1, 1, "C:\\GEN\\*.PCX"), nullptr);
    EXPECT_EQ(kit_error, KIT_ERR_ESC);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(attr_at(0, find_in(0, "PHOTO.PCX", 11, 19)), 15);
    // The picture shown last was PHOTO.PCX (100 x 50), with its path as caption.
    EXPECT_EQ(pcx_u16(pcx_header, PCX_X2), 99);
    EXPECT_STREQ(picture_caption, "C:\\GEN\\PHOTO.PCX");
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    EXPECT_FALSE(cursor_visible);
    screen_save(&after);
    EXPECT_EQ(std::memcmp(before.cells, after.cells, sizeof before.cells), 0);
    EXPECT_EQ(cwd(2), "C:\\");
}

// A file named as a picture that is none: the "[ Sorry ]" box, then the list
// again with the bar on it.
TEST_F(ChooseFlow, ViewingModeTellsOfAFileThatIsNoPicture) {
    headless_keys({PC_ENTER, HEADLESS_WAIT, LOOK, PC_ENTER, LOOK, PC_ESC});
    EXPECT_EQ(run(1, 1, "F:\\*.PCX"), nullptr);
    EXPECT_EQ(kit_error, KIT_ERR_ESC);
    EXPECT_EQ(headless_keys_left(), 0);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_NE(find_in(0, "[ Sorry ]", 20, 20), -1);
    EXPECT_NE(find_in(0, " Error reading PCX file header", 21, 21), -1);
    EXPECT_EQ(find_in(1, "[ Sorry ]"), -1);
    EXPECT_EQ(attr_at(1, find_in(1, "A.PCX", 11, 19)), 15);
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    EXPECT_EQ(pcx_file, nullptr);
}

TEST_F(ChooseFlow, LongPathsKeepTheirEndInTheCaption) {
    // Nested directories until the path passes the caption's 64 characters.
    std::string host = (root / "c").string(), dos = "C:";
    for (const char* d : {"FIRSTDIR", "SECONDIR", "THIRDDIR", "FOURTHDI", "FIFTHDIR", "SIXTHDIR", "LASTDIR"}) {
        host += std::string("/") + d;
        dos += std::string("\\") + d;
    }
    fs::create_directories(host);
    fs::copy_file(PICTURES / "p16small.pcx", host + "/photo.pcx");
    std::string want = dos + "\\PHOTO.PCX";
    ASSERT_GT(want.size(), 64u);
    headless_keys({PC_RIGHT, PC_ENTER, PC_ENTER, PC_ESC});
    std::string m = dos + "\\*.PCX";
    EXPECT_EQ(run(1, 1, m.c_str()), nullptr);
    EXPECT_EQ(std::strlen(picture_caption), 64u);
    EXPECT_EQ(std::string(picture_caption), "..." + want.substr(want.size() - 61));
}

class GraphicsViewerFlow : public ChooseFlow {};

TEST_F(GraphicsViewerFlow, PromptListsAndMessages) {
    esc_enabled = 0;
    headless_keys({LOOK, '1',                                // not a letter: asked again
                   'e', HEADLESS_WAIT, LOOK, PC_ENTER,       // no picture on E:
                   'q', HEADLESS_WAIT, LOOK, PC_ENTER,       // Q: is not ready
                   'd', LOOK, PC_RIGHT, PC_ENTER, PC_ENTER,  // D:, its picture shown,
                   PC_ESC,                                   // Esc in the list
                   PC_ESC});
    menu_graphics_viewer();
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(esc_enabled, 0);
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_NE(find_in(0, "[ Picture viewer ]", 8, 8), -1);
    EXPECT_NE(find_in(0, " Enter letter of drive of picture file: ", 10, 10), -1);
    EXPECT_EQ(attr_at(0, find_in(0, "Enter letter", 10, 10)), 48);
    EXPECT_NE(find_in(1, "No picture files found."), -1);
    EXPECT_NE(find_in(2, "[ Sorry ]", 20, 20), -1);
    EXPECT_NE(find_in(2, " Drive Q: is not ready.", 21, 21), -1);
    // The list covers the lower part of the prompt window: title and prompt stay.
    EXPECT_NE(find_in(3, "[ Picture viewer ]", 8, 8), -1);
    EXPECT_NE(find_in(3, "Enter letter of drive of picture file: d", 10, 10), -1);
    EXPECT_NE(find_in(3, "[ D:\\*.PCX;*.JPG;*.JPE;*.PNG;*.GIF;*.BMP ]", 11, 11), -1);
    EXPECT_EQ(pcx_u16(pcx_header, PCX_X2), 199);  // D:\ONE.PCX was shown
    EXPECT_EQ(find_in(looks.size() - 1, "No picture"), -1);
}

// The cursor shows where the drive letter is typed, the first time and after
// the list has hidden it.
TEST_F(GraphicsViewerFlow, CursorAtThePromptEachTime) {
    esc_enabled = 0;
    cursor_hide();  // as the main menu has it
    EXPECT_THROW(menu_graphics_viewer(), headless_out_of_keys);
    EXPECT_TRUE(cursor_visible) << "at the first prompt";
    headless_start();
    cursor_hide();
    headless_keys({'d', PC_ESC});
    EXPECT_THROW(menu_graphics_viewer(), headless_out_of_keys);
    EXPECT_TRUE(cursor_visible) << "at the prompt after the list";
    EXPECT_NE(headless_row(10).find(" Enter letter of drive of picture file: "), std::string::npos) << headless_row(10);
}
