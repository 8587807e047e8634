// The PCX viewer: pictures made by netpbm and ImageMagick decoded into the
// emulated video memory and compared pixel for pixel with those programs' own
// decoding; the geometry, captions, refusals, failures and damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pcx/pcx.h"
#include "pcx/pcx_names.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/video/font8x8.h"
#include "platform/video/graphics.h"
#include "platform/video/video.h"

namespace fs = std::filesystem;

static const std::string FIXTURES = KS_SOURCE_DIR "/tests/fixtures/pcx";

struct rgb_image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return rgb.data() + (size_t(y) * w + x) * 3; }
};

// Runs a decoder that no one here wrote and reads the binary PPM it prints.
static bool decode_with(const std::string& command, rgb_image* out) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return false;
    int maxval = 0;
    bool ok = std::fscanf(p, "P6 %d %d %d", &out->w, &out->h, &maxval) == 3 && maxval == 255 && std::fgetc(p) != EOF;
    if (ok) {
        out->rgb.resize(size_t(out->w) * out->h * 3);
        ok = std::fread(out->rgb.data(), 1, out->rgb.size(), p) == out->rgb.size();
    }
    pclose(p);
    return ok;
}

static bool have_tool(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A fresh headless run with C: on the fixtures and the graphics driver registered.
class PcxView : public ::testing::Test {
protected:
    void SetUp() override {
        headless_start();
        graph_reset();
        graph_register_driver();
        dos_reset();
        ASSERT_EQ(dos_mount(2, FIXTURES.c_str()), 0);
        picture_caption[0] = 0;
    }
    void TearDown() override {
        if (vga_mode != VIDEO_TEXT_MODE) show_pcx_close();
        dos_reset();
    }
    // The colour that a pixel of the picture has on the screen, through the
    // palette the picture itself names (16 colours: the header's; 256: the trailing one).
    const uint8_t* shown_rgb(int x, int y) {
        int c = video_pixel(x, y);
        if (vga_mode == VIDEO_VGA_256) return trailing_palette + 1 + 3 * c;
        return pcx_header.raw + PCX_PALETTE16 + 3 * c;
    }
    // Compares every picture pixel that the mode shows with the oracle's.
    void expect_matches(const rgb_image& want, const char* what) {
        int left = vga_mode == VIDEO_VGA_256 ? 0 : pic_left * 8;
        int width = std::min(want.w, video_frame_width() - left);
        int rows = std::min(want.h, rows_to_draw);
        ASSERT_GT(width, 0);
        ASSERT_GT(rows, 0);
        int wrong = 0;
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < width; x++)
                if (std::memcmp(shown_rgb(left + x, pic_top + y), want.at(x, y), 3) != 0 && wrong++ < 5)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
        EXPECT_EQ(wrong, 0) << what;
    }
};

TEST_F(PcxView, DecodesLikeNetpbmAndImageMagick) {
    if (!have_tool("pcxtoppm") || !have_tool("convert")) GTEST_SKIP() << "pcxtoppm or convert is not installed";
    struct {
        const char* file;
        int mode;
        int rows;  // scan lines the mode shows
    } cases[] = {
        {"p16small.pcx", VIDEO_EGA_HI, 50},   // 4 planes, 100 x 50
        {"p16full.pcx", VIDEO_EGA_HI, 315},   // 640 x 350, rows 5 to 319
        {"p16large.pcx", VIDEO_EGA_HI, 315},  // 700 x 400, clipped right and below
        {"p256sml.pcx", VIDEO_VGA_256, 50},   // one plane with the trailing palette
        {"p256lrg.pcx", VIDEO_VGA_256, 200},  // 400 x 250, clipped to 320 x 200
        {"im256sml.pcx", VIDEO_VGA_256, 80}, {"im256lrg.pcx", VIDEO_VGA_256, 200}, {"v3_256.pcx", VIDEO_VGA_256, 50},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = FIXTURES + "/" + c.file;
        std::string dos_path = std::string("C:\\") + c.file;
        ASSERT_TRUE(show_pcx_draw(dos_path.c_str(), nullptr));
        EXPECT_EQ(vga_mode, c.mode);
        EXPECT_EQ(rows_to_draw, c.rows);
        std::vector<std::string> oracles = {"pcxtoppm '" + path + "'"};
        // ImageMagick takes version 3 at its word and ignores the trailing palette.
        if (std::strcmp(c.file, "v3_256.pcx") != 0) oracles.push_back("convert 'pcx:" + path + "' -depth 8 ppm:-");
        for (const std::string& cmd : oracles) {
            rgb_image want;
            ASSERT_TRUE(decode_with(cmd, &want)) << cmd;
            EXPECT_EQ(want.w, pcx_u16(pcx_header, PCX_X2) + 1);
            expect_matches(want, cmd.c_str());
        }
        show_pcx_close();
        EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    }
}

TEST_F(PcxView, VersionTwoGoesToAllPlanesAndVersionThreeKeepsTheColours) {
    if (!have_tool("pcxtoppm")) GTEST_SKIP() << "pcxtoppm is not installed";
    // A one-plane version-2 picture is drawn in the 16-colour mode, black and white.
    ASSERT_TRUE(show_pcx_draw("C:\\V2MONO.PCX", nullptr));
    EXPECT_EQ(vga_mode, VIDEO_EGA_HI);
    rgb_image want;
    ASSERT_TRUE(decode_with("pcxtoppm '" + FIXTURES + "/v2mono.pcx'", &want));
    const uint8_t* one = pcx_header.raw + PCX_PALETTE16 + 3;
    int wrong = 0;
    for (int y = 0; y < want.h; y++)
        for (int x = 0; x < want.w; x++) {
            int expect = std::memcmp(want.at(x, y), one, 3) == 0 ? 15 : 0;
            if (video_pixel(pic_left * 8 + x, pic_top + y) != expect) wrong++;
        }
    EXPECT_EQ(wrong, 0);
    show_pcx_close();

    // Version 3: the picture's palette is not loaded; the mode's own stays.
    bios_set_video_mode(VIDEO_VGA_256);
    uint8_t defaults[256][3];
    std::memcpy(defaults, vga_dac, sizeof defaults);
    bios_set_video_mode(VIDEO_TEXT_MODE);
    ASSERT_TRUE(show_pcx_draw("C:\\V3_256.PCX", nullptr));
    EXPECT_EQ(std::memcmp(defaults, vga_dac, sizeof defaults), 0);
    EXPECT_EQ(set_picture_palette(), 0);
    show_pcx_close();
    ASSERT_TRUE(show_pcx_draw("C:\\P256SML.PCX", nullptr));
    EXPECT_EQ(vga_dac[255][0], trailing_palette[1 + 765] / 4);
    EXPECT_NE(std::memcmp(defaults, vga_dac, sizeof defaults), 0);
}

TEST_F(PcxView, GeometryFrameAndCaptions) {
    // 640 x 350: from row 5 to row 319, column 0; the frame's top at row 3 and its bottom at 322.
    ASSERT_TRUE(show_pcx_draw("C:\\P16FULL.PCX", nullptr));
    EXPECT_EQ(pic_left, 0);
    EXPECT_EQ(pic_top, 5);
    EXPECT_EQ(rows_to_draw, 315);
    for (int x = 0; x < 640; x += 37) {
        EXPECT_EQ(video_pixel(x, 3), 4) << x;
        EXPECT_EQ(video_pixel(x, 322), 4) << x;
    }
    show_pcx_close();

    // 100 x 50: centred at byte column 33, row 140, framed from (260, 138) to (367, 191).
    std::strcpy(picture_caption, "C:\\P16SMALL.PCX");
    ASSERT_TRUE(show_pcx_draw("C:\\P16SMALL.PCX", nullptr));
    EXPECT_EQ(pic_left, 264 / 8);
    EXPECT_EQ(pic_top, 140);
    for (int x = 260; x <= 367; x++) {
        EXPECT_EQ(video_pixel(x, 138), 4) << x;
        EXPECT_EQ(video_pixel(x, 191), 4) << x;
    }
    // The right edge shares its byte with the picture's last one, whose
    // padding bits the picture rows then write over.
    for (int y = 138; y <= 191; y++) {
        EXPECT_EQ(video_pixel(260, y), 4) << y;
        if (y < 140 || y >= 190) { EXPECT_EQ(video_pixel(367, y), 4) << y; }
    }
    EXPECT_EQ(video_pixel(259, 138), 0);
    EXPECT_EQ(video_pixel(368, 191), 0);
    // The caption: yellow 8 x 8 glyphs from (320 - 4 x its length, 340).
    int len = int(std::strlen(picture_caption));
    int x0 = 320 - 4 * len;
    EXPECT_EQ(x0, 260);
    int wrong = 0, ink = 0;
    for (int i = 0; i < len; i++) {
        const uint8_t* g = font8x8_glyph(picture_caption[i]);
        for (int row = 0; row < 8; row++)
            for (int col = 0; col < 8; col++) {
                int expect = (g[row] & (0x80 >> col)) ? 14 : 0;
                ink += expect != 0;
                if (video_pixel(x0 + i * 8 + col, 340 + row) != expect) wrong++;
            }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(ink, 100);
    // Nothing else is written in the caption rows; the names line holds one blank only.
    int lit = 0;
    for (int y = 323; y < 350; y++)
        for (int x = 0; x < 640; x++)
            if ((y < 340 || y >= 348 || x < x0 || x >= x0 + 8 * len) && video_pixel(x, y) != 0) lit++;
    EXPECT_EQ(lit, 0);
}

TEST_F(PcxView, NamesLine) {
    char line[PCX_NAMES_LINE_SIZE];
    pcx_join_names("Thomas Edward", "HARTWELL", line, sizeof line);
    EXPECT_STREQ(line, "Thomas Edward HARTWELL");
    pcx_join_names(nullptr, nullptr, line, sizeof line);
    EXPECT_STREQ(line, " ");
    std::string longest(80, 'G');
    pcx_join_names(longest.c_str(), "X", line, sizeof line);
    EXPECT_EQ(std::strlen(line), size_t(PCX_NAMES_LINE_SIZE - 1));
}

TEST_F(PcxView, TextScreenComesBackAsItWas) {
    for (int r = 0; r < SCREEN_ROWS; r++)
        for (int c = 0; c < SCREEN_COLS; c++) put_char_at(r, c, 'A' + (r * 7 + c) % 26, (r * 16 + c) & 0x7F);
    cursor_goto(12, 7);
    screen_snapshot before;
    screen_save(&before);
    for (const char* file : {"C:\\P16SMALL.PCX", "C:\\P256LRG.PCX"}) {
        headless_keys({PC_ENTER});
        show_pcx(file, "Thomas Edward HARTWELL");
        EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
        EXPECT_EQ(term_frame_presenter, nullptr);
        EXPECT_EQ(headless_keys_left(), 0);
        screen_snapshot after;
        screen_save(&after);
        EXPECT_EQ(std::memcmp(before.cells, after.cells, sizeof before.cells), 0) << file;
        EXPECT_EQ(after.row, before.row);
        EXPECT_EQ(after.col, before.col);
    }
    EXPECT_EQ(headless_stdout(), "");
}

TEST_F(PcxView, PresenterIsOnOnlyInGraphics) {
    ASSERT_TRUE(show_pcx_draw("C:\\P16SMALL.PCX", nullptr));
    EXPECT_EQ(term_frame_presenter, video_present);
    show_pcx_close();
    EXPECT_EQ(term_frame_presenter, nullptr);
}

TEST_F(PcxView, HeadlessFrameGoesToPng) {
    char tmpl[] = "/tmp/ks_frame_XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("KINSCRIBE_FRAME_PNG", tmpl, 1);
    headless_keys({PC_ENTER});
    show_pcx("C:\\P256SML.PCX", nullptr);
    unsetenv("KINSCRIBE_FRAME_PNG");
    std::ifstream in(tmpl, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(tmpl);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    auto be32 = [&](size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
    EXPECT_EQ(be32(16), 320);  // IHDR width and height of the 256-colour mode
    EXPECT_EQ(be32(20), 200);
    if (have_tool("pngtopnm") && have_tool("pcxtoppm")) {
        // The PNG shows the picture in the colours of its palette, 6 bits a colour.
        std::ofstream(std::string(tmpl) + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        rgb_image frame, want;
        ASSERT_TRUE(decode_with("pngtopnm '" + std::string(tmpl) + ".png'", &frame));
        ASSERT_TRUE(decode_with("pcxtoppm '" + FIXTURES + "/p256sml.pcx'", &want));
        std::remove((std::string(tmpl) + ".png").c_str());
        int wrong = 0;
        for (int y = 0; y < want.h; y++)
            for (int x = 0; x < want.w; x++)
                for (int k = 0; k < 3; k++)
                    if (std::abs(frame.at(x, y)[k] - want.at(x, y)[k]) > 4) wrong++;
        EXPECT_EQ(wrong, 0);
    }
}

// Fixtures made on the spot in a directory of their own, mounted as D:.
class PcxDamaged : public PcxView {
protected:
    fs::path dir;
    void SetUp() override {
        PcxView::SetUp();
        char tmpl[] = "/tmp/ks_pcx_XXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_EQ(dos_mount(3, dir.c_str()), 0);
    }
    void TearDown() override {
        PcxView::TearDown();
        fs::remove_all(dir);
    }
    void write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::vector<uint8_t> header(int version, int planes, int bpl, int x2, int y2) {
        std::vector<uint8_t> h(PCX_HEADER_SIZE, 0);
        h[0] = 10;
        h[1] = uint8_t(version);
        h[2] = 1;
        h[3] = planes == 1 ? 8 : 1;
        h[8] = uint8_t(x2), h[9] = uint8_t(x2 >> 8);
        h[10] = uint8_t(y2), h[11] = uint8_t(y2 >> 8);
        h[65] = uint8_t(planes);
        h[66] = uint8_t(bpl), h[67] = uint8_t(bpl >> 8);
        return h;
    }
    // Runs show_pcx to the program's end; the exit status.
    int exit_status(const char* path) {
        try {
            show_pcx(path, nullptr);
        } catch (const headless_exit& e) { return e.status; }
        return 9999;
    }
};

// A file that is not a usable picture is told in a "[ Sorry ]" box; the
// caller's screen comes back, the file is closed and the program goes on.
TEST_F(PcxDamaged, HeaderFailuresAreToldInASorryBoxAndReturn) {
    std::vector<uint8_t> cut_out = header(5, 4, 2, 15, 3);
    cut_out[4] = 1;  // X1 = 1
    std::vector<uint8_t> top_cut = header(5, 4, 2, 15, 3);
    top_cut[7] = 1;  // Y1 = 256
    std::vector<uint8_t> not_pcx = header(5, 4, 2, 15, 3);
    not_pcx[0] = 0x0B;
    write("SHORT.PCX", std::vector<uint8_t>(127, 10));
    write("EMPTY.PCX", {});
    write("NOTPCX.PCX", not_pcx);
    write("WRONG.GED", not_pcx);
    write("CUTOUT.PCX", cut_out);
    write("TOPCUT.PCX", top_cut);
    std::string long_name = "D:\\" + std::string(60, 'B') + ".PCX";
    struct {
        const char* path;
        std::string message;
        int result;  // of read_pcx_header
    } cases[] = {
        {"D:\\NOPE.PCX", "PCX file: D:\\NOPE.PCX not found", -2},
        {"D:\\NOPE", "PCX file: D:\\NOPE.pcx not found", -2},
        {"D:\\NODIR.X\\NOPE", "PCX file: D:\\NODIR.X\\NOPE not found", -2},  // a dot anywhere: nothing appended
        {long_name.c_str(), "PCX file: " + long_name.substr(0, 55) + " not found", -2},
        {"D:\\SHORT.PCX", "Error reading PCX file header", -3},
        {"D:\\EMPTY.PCX", "Error reading PCX file header", -3},
        {"D:\\NOTPCX.PCX", "Error not a PCX file", -4},
        {"D:\\WRONG.GED", "Error not a PCX file", -4},
        {"D:\\CUTOUT.PCX", "Error PCC file not PCX file", 0},
        {"D:\\TOPCUT.PCX", "Error PCC file not PCX file", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(read_pcx_header(c.path), c.result);
        if (pcx_file) std::fclose(pcx_file);
        pcx_file = nullptr;

        // While the box waits: the message in it, over the caller's screen.
        headless_start();
        put_char_at(3, 3, 'Q', 0x1F);
        screen_snapshot before;
        screen_save(&before);
        EXPECT_THROW(show_pcx(c.path, nullptr), headless_out_of_keys);
        EXPECT_NE(headless_row(20).find("[ Sorry ]"), std::string::npos) << headless_row(20);
        size_t box_left = 40 - (c.message.size() + 3) / 2;
        EXPECT_EQ(headless_row(21).find(" " + c.message + " "), box_left + 1) << headless_row(21);
        EXPECT_EQ(pcx_file, nullptr) << "closed before the box waits";
        EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);

        // A key closes it and show_pcx returns to the caller's screen.
        headless_start();
        screen_restore(&before);
        headless_keys({HEADLESS_WAIT, PC_ENTER});
        show_pcx(c.path, nullptr);
        EXPECT_EQ(headless_keys_left(), 0);
        screen_snapshot after;
        screen_save(&after);
        EXPECT_EQ(std::memcmp(before.cells, after.cells, sizeof before.cells), 0);
        EXPECT_EQ(headless_stdout(), "");
    }
    // A path without a dot gets ".pcx", and the lookup ignores case.
    headless_start();
    headless_keys({PC_ENTER});
    EXPECT_EQ(exit_status("C:\\p16small"), 9999);
    EXPECT_EQ(headless_stdout(), "");
    std::string long_path = "D:\\" + std::string(90, 'A');
    EXPECT_EQ(read_pcx_header(long_path.c_str()), -2);
}

TEST_F(PcxDamaged, GraphicsFailureRestoresTextAndEndsWithOne) {
    graph_reset();  // no driver registered: the graphics start fails
    headless_keys({PC_ENTER});
    EXPECT_EQ(exit_status("C:\\P16SMALL.PCX"), 1);
    EXPECT_EQ(headless_stdout(), graph_error_message(GRAPH_DRIVER_NOT_FOUND));
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
}

TEST_F(PcxDamaged, SinglePlaneRefusedBelowVga) {
    for (int r = 0; r < SCREEN_ROWS; r++)
        for (int c = 0; c < SCREEN_COLS; c++) put_char_at(r, c, '0' + (r + c) % 10, 0x1E);
    screen_snapshot before, after;
    screen_save(&before);
    graph_adapter = 3;  // EGA
    headless_keys({HEADLESS_WAIT, PC_ENTER});
    show_pcx("C:\\P256SML.PCX", nullptr);
    EXPECT_EQ(headless_keys_left(), 0);  // the sorry box waited for its key
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    screen_save(&after);
    EXPECT_EQ(std::memcmp(before.cells, after.cells, sizeof before.cells), 0);
    EXPECT_EQ(pcx_file, nullptr);
    // The 16-colour kinds still show there.
    headless_keys({PC_ENTER});
    show_pcx("C:\\P16SMALL.PCX", nullptr);
    headless_keys({PC_ENTER});
    show_pcx("C:\\V2MONO.PCX", nullptr);
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(headless_stdout(), "");
}

TEST_F(PcxDamaged, MissingPaletteIsToldOnlyWhereItIsNeeded) {
    // A tiny 256-colour picture has no room for a trailing palette.
    std::vector<uint8_t> small = header(5, 1, 4, 3, 1);
    for (int i = 0; i < 8; i++) small.push_back(uint8_t(i + 1));
    write("TINY256.PCX", small);
    std::vector<uint8_t> planar = header(5, 4, 1, 7, 1);
    for (int i = 0; i < 8; i++) planar.push_back(0x0F);
    write("TINY16.PCX", planar);
    cursor_goto(1, 1);
    headless_keys({PC_ENTER, PC_ENTER});
    show_pcx("D:\\TINY256.PCX", nullptr);
    EXPECT_EQ(headless_row(0).substr(0, 11), "NO PALLETTE");
    EXPECT_EQ(headless_keys_left(), 0);
    headless_start();
    headless_keys({PC_ENTER});
    show_pcx("D:\\TINY16.PCX", nullptr);
    EXPECT_EQ(headless_row(0).find("NO PALLETTE"), std::string::npos);
    EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(PcxDamaged, TruncatedAndAbsurdFilesDecodeSafely) {
    // The full-screen picture cut short: what was decoded is shown, the rest stays black.
    std::ifstream in(FIXTURES + "/p16full.pcx", std::ios::binary);
    std::vector<uint8_t> full((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(full.size(), 3000u);
    write("CUT.PCX", std::vector<uint8_t>(full.begin(), full.begin() + 3000));
    ASSERT_TRUE(show_pcx_draw("D:\\CUT.PCX", nullptr));
    EXPECT_TRUE(pcx_ended);
    EXPECT_EQ(video_pixel(0, 6), 4);  // the red band at the picture's top
    int lit = 0;
    for (int x = 0; x < 640; x++) lit += video_pixel(x, 318) != 0;
    EXPECT_EQ(lit, 0);
    show_pcx_close();

    // Size fields at their extremes, with data that runs on long runs.
    std::vector<uint8_t> data;
    for (int i = 0; i < 4000; i++) data.push_back(i % 3 ? 0xFF : 0xC1);
    struct {
        int version, planes, bpl, x2, y2;
    } cases[] = {
        {5, 255, 65535, 65535, 65535},
        {5, 4, 65535, 65535, 65535},
        {5, 1, 65535, 65535, 65535},
        {2, 4, 65535, 65535, 65535},
        {5, 4, 0, 65535, 65535},
        {5, 0, 80, 639, 349},
        {3, 1, 1, 0, 0},
        {5, 1, 320, 319, 65535},
        {2, 1, 90, 700, 300},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> file = header(c.version, c.planes, c.bpl, c.x2, c.y2);
        file.insert(file.end(), data.begin(), data.end());
        write("ABSURD.PCX", file);
        headless_keys({PC_ENTER});
        show_pcx("D:\\ABSURD.PCX", nullptr);
        EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
        EXPECT_EQ(headless_keys_left(), 0);
    }
    // The decoder never writes outside its window, whatever the offsets.
    vga_mode = VIDEO_EGA_HI;
    vga_write(0x12345678, 7);
    EXPECT_EQ(vga_read(0x5678), 7);
    vga_mode = VIDEO_TEXT_MODE;
}

TEST_F(PcxView, NamesLineAboveTheCaptionWhenAsked) {
    std::strcpy(picture_caption, "At the farm");
    // "Thomas Edward HARTWELL" is 22 characters: the blank at 312 - 88 = 224, the names after it.
    ASSERT_TRUE(show_pcx_draw("C:\\P16SMALL.PCX", "Thomas Edward HARTWELL"));
    int lit = 0, outside = 0;
    for (int y = 330; y < 338; y++)
        for (int x = 0; x < 640; x++) {
            if (video_pixel(x, y) == 0) continue;
            EXPECT_EQ(video_pixel(x, y), 14);
            if (x >= 232 && x < 232 + 22 * 8)
                lit++;
            else
                outside++;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    // The same lines as text rows, for a terminal that shows the frame in symbols.
    EXPECT_STREQ(video_text_rows[0], "Thomas Edward HARTWELL");
    EXPECT_STREQ(video_text_rows[1], "At the farm");
    show_pcx_close();
    EXPECT_STREQ(video_text_rows[1], "") << "the text mode clears them";
    ASSERT_TRUE(show_pcx_draw("C:\\P16SMALL.PCX", nullptr));
    for (int y = 330; y < 338; y++)
        for (int x = 0; x < 640; x++) EXPECT_EQ(video_pixel(x, y), 0);
    EXPECT_STREQ(video_text_rows[0], "");
    show_pcx_close();
}

TEST(PictureInTerminal, ProtocolFromTheSettingTmuxTheTerminalsAnswerAndTheEnvironment) {
    const term_graphics_answer none{}, sixel{false, true, 0, 0}, kitty{true, false, 0, 0};
    const struct {
        const char* setting;
        bool tmux;
        term_graphics_answer answer;
        int detected, protocol;
    } cases[] = {
        {nullptr, false, none, VIDEO_SYMBOLS, VIDEO_SYMBOLS},
        {nullptr, false, sixel, VIDEO_SYMBOLS, VIDEO_SIXEL},  // xterm -ti vt340: only its answer says so
        {nullptr, false, kitty, VIDEO_SYMBOLS, VIDEO_KITTY},
        {nullptr, false, none, VIDEO_ITERM, VIDEO_ITERM},
        {nullptr, true, sixel, VIDEO_KITTY, VIDEO_SYMBOLS},  // tmux drops the protocols
        {"sixel", true, none, VIDEO_SYMBOLS, VIDEO_SIXEL},   // the setting decides
        {"KITTY", false, sixel, VIDEO_SYMBOLS, VIDEO_KITTY},
        {"symbols", false, kitty, VIDEO_KITTY, VIDEO_SYMBOLS},
        {"other", false, sixel, VIDEO_SYMBOLS, VIDEO_SIXEL},  // an unknown setting is no setting
    };
    for (const auto& c : cases)
        EXPECT_EQ(video_choose_protocol(c.setting, c.tmux, c.answer, c.detected), c.protocol)
            << (c.setting ? c.setting : "-") << " " << c.tmux << " " << c.detected;
}

TEST(PictureInTerminal, AreaKeepsTheFourToThreeShapeOfTheRealCells) {
    const struct {
        int cols, rows, cell_w, cell_h, w, h;
    } cases[] = {
        {80, 24, 6, 13, 69, 24},     // xterm's default font: 414 x 312 pixels
        {80, 24, 9, 18, 64, 24},     // 576 x 432
        {80, 25, 8, 16, 67, 25},     // 533 x 400
        {80, 25, 0, 0, 67, 25},      // cells unknown: twice as high as wide
        {200, 60, 10, 20, 160, 60},  // a wide terminal: the height limits
        {80, 60, 8, 16, 80, 30},     // a tall one: the width limits
        {1, 1, 8, 16, 1, 1},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        video_fit_cells(c.cols, c.rows, c.cell_w, c.cell_h, 4, 3, &w, &h);
        EXPECT_EQ(w, c.w) << c.cols << "x" << c.rows << " cells of " << c.cell_w << "x" << c.cell_h;
        EXPECT_EQ(h, c.h) << c.cols << "x" << c.rows << " cells of " << c.cell_w << "x" << c.cell_h;
        if (c.cell_w > 0 && w > 10) {
            double shape = double(w * c.cell_w) / (h * c.cell_h);
            EXPECT_NEAR(shape, 4.0 / 3.0, 0.03);
        }
    }
}
