// Photographs: where an OBJE's FILE points, the decoding of JPEG, PNG, GIF
// and BMP by the picture module, the viewer's photographs and their failures,
// and conversions that attach what a GEDCOM file or a GEDZIP archive names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "pcx/pcx.h"
#include "pictures/pictures.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/video/pictures_module.h"
#include "platform/video/video.h"
#include "session/session.h"
#include "test_gedcom_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path PHOTOS = fs::path(KS_SOURCE_DIR) / "tests" / "fixtures" / "photos";

// Reads in binary mode, so the string holds the file's bytes unchanged, zeros included. A file
// that cannot be opened gives an empty string and no error, so tests that index into the result
// check its size or use at() first.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that is closed at the end of the statement, so the bytes are in the
// file before the next call or child process reads it.
void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Asks the shell whether it can find the command. Tests that need an outside tool skip themselves
// when it is absent, so its absence does not count as a failure.
bool have_tool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// std::system gives a wait status, not an exit code: a command that ends with status 1 does not
// come back as plain 1 until WEXITSTATUS unpacks it. A shell that was ended by a signal, or never
// started, gives -1, which no exit status can equal.
int run(const std::string& command) {
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A directory that lives as long as its owner. The destructor deletes the whole tree, so an object
// of this type must not be copied: the first copy to go would take the files from the other.
struct scratch_dir {
    fs::path path;
    scratch_dir() {
        // mkdtemp writes the chosen name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/ks_photos_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~scratch_dir() { fs::remove_all(path); }
};

// The records of assign.pic: person, name, message.
struct picture_line {
    int person;
    std::string name, message;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of records, so a test checks
    // their number, order and contents in one step.
    bool operator==(const picture_line&) const = default;
};
// Reads the host file directly, not through the program's own reader, and keeps the order of the
// records in the file. A missing assign.pic gives an empty vector, and a last piece shorter than
// PICTURE_REC_SIZE is ignored.
std::vector<picture_line> picture_records(const fs::path& dir) {
    std::string bytes = bytes_of(dir / "assign.pic");
    std::vector<picture_line> out;
    for (size_t at = 0; at + PICTURE_REC_SIZE <= bytes.size(); at += PICTURE_REC_SIZE) {
        picture_rec r;
        std::memcpy(&r, bytes.data() + at, sizeof r);
        // A text that fills its field need not end in a zero byte, so strnlen stops at the field's
        // size where strlen would read on into the next one.
        out.push_back({picture_person(r), std::string(r.file_name, strnlen(r.file_name, sizeof r.file_name)),
                       std::string(r.message, strnlen(r.message, sizeof r.message))});
    }
    return out;
}

}  // namespace

// Each value is paired with its kind of place and the path kept from it. Relative values keep
// their directories, with %20 decoded and a leading "./" and outer spaces dropped; absolute ones
// keep the last component only, so "c:/photos/a.gif" gives "a.gif". The form "%2E%2E" is refused
// just like "..", which holds only if the escapes are decoded before the components are judged.
TEST(PhotoPlace, EveryFormOfAFileValue) {
    const struct {
        const char* value;
        int where;
        const char* path;
    } cases[] = {
        {"media/anna%20at%20twenty.jpg", PHOTO_RELATIVE, "media/anna at twenty.jpg"},
        {"./photo.jpg", PHOTO_RELATIVE, "photo.jpg"},
        {"  photo.png ", PHOTO_RELATIVE, "photo.png"},
        {"100%.jpg", PHOTO_RELATIVE, "100%.jpg"},  // a 5.5.1 name: no hex digits after "%"
        {"C:\\Users\\Anna\\Pictures\\Portrait.JPG", PHOTO_BASE_NAME, "Portrait.JPG"},
        {"c:/photos/a.gif", PHOTO_BASE_NAME, "a.gif"},
        {"\\\\server\\share\\b.bmp", PHOTO_BASE_NAME, "b.bmp"},
        {"/home/anna/photos/c.png", PHOTO_BASE_NAME, "c.png"},
        {"file:///home/anna/my%20photo.jpg", PHOTO_BASE_NAME, "my photo.jpg"},
        {"file://laptop/C:/photos/d.jpg", PHOTO_BASE_NAME, "d.jpg"},
        {"https://example.org/e.jpg", PHOTO_WEB, ""},
        {"ftp://example.org/e.jpg", PHOTO_WEB, ""},
        {"../outside.jpg", PHOTO_REFUSED, ""},
        {"media/../../outside.jpg", PHOTO_REFUSED, ""},
        {"media/%2E%2E/%2e%2e/x.jpg", PHOTO_REFUSED, ""},
        {"", PHOTO_NOWHERE, ""},
    };
    for (const auto& c : cases) {
        photo_place p = photo_place_of(c.value);
        EXPECT_EQ(p.where, c.where) << c.value;
        EXPECT_EQ(p.path, c.path) << c.value;
    }
}

// The module the program loads with its first picture, beside the test binary.
struct PhotoDecode : ::testing::Test {
    const pictures_table* pictures = nullptr;
    // A skip in SetUp keeps the test body from running, so the tests may use the pictures pointer
    // without checking it for null.
    void SetUp() override {
        pictures = video_pictures();
        if (!pictures) GTEST_SKIP() << video_pictures_error;
    }
    // The image starts zeroed, so after a failure rgb is null unless the decoder itself has set
    // it. After a success the caller owns the pixels and hands them back with free_picture.
    picture_image decode(const fs::path& p, int* result) {
        picture_image image{};
        *result = pictures->decode_picture(p.c_str(), &image);
        return image;
    }
};

TEST_F(PhotoDecode, JpegPngGifAndBmpGiveTheirPixels) {
    int result;
    picture_image jpeg = decode(PHOTOS / "media" / "anna at twenty.jpg", &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(jpeg.width, 48);
    EXPECT_EQ(jpeg.height, 36);
    // Pixels are three bytes each, row after row without padding: row 18, column 24 of a picture
    // 48 wide is pixel 18 * 48 + 24 = 888, at byte 2664. JPEG is lossy, so the colour is checked
    // by bounds and not by exact values.
    const uint8_t* middle = jpeg.rgb + (18 * 48 + 24) * 3;  // the yellow disc on the gradient
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[1], 200);
    EXPECT_LT(middle[2], 60);
    pictures->free_picture(&jpeg);

    picture_image png = decode(PHOTOS / "media" / "carl.png", &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(png.width, 40);
    ASSERT_EQ(png.height, 40);
    // PNG is lossless, so these pixels must match exactly: the first one, in the top left corner,
    // and the one at row 20, column 20, which is pixel 820 at byte 2460.
    const uint8_t green[3] = {0, 128, 0}, white[3] = {255, 255, 255};
    EXPECT_EQ(std::memcmp(png.rgb, green, 3), 0);
    EXPECT_EQ(std::memcmp(png.rgb + (20 * 40 + 20) * 3, white, 3), 0);

    // GIF and BMP (the Windows 3 form, and the one of today, whose header of
    // version 4 or 5 is longer) made from the PNG by ImageMagick hold its pixels exactly.
    if (!have_tool("convert")) GTEST_SKIP() << "convert is not installed";
    scratch_dir dir;
    // The name before the colon in the output argument fixes the format ImageMagick writes, so the
    // file's extension does not decide it.
    for (const char* kind : {"gif", "bmp3", "bmp"}) {
        fs::path made = dir.path / (std::string("carl.") + kind);
        ASSERT_EQ(run("convert " + e2e::quote((PHOTOS / "media" / "carl.png").string()) + " -type TrueColor " + kind +
                      ":" + e2e::quote(made.string())),
                  0);
        // The information header follows the 14 bytes of the file header and begins with its own
        // size, low byte first. The sizes of versions 4 and 5, 108 and 124, both fit in that low
        // byte. The check makes sure that this round really tests a long header, whatever the
        // installed ImageMagick writes by default.
        if (std::string(kind) == "bmp") {
            unsigned char header_size = static_cast<unsigned char>(bytes_of(made).at(14));
            EXPECT_TRUE(header_size == 108 || header_size == 124) << int(header_size);
        }
        picture_image other = decode(made, &result);
        ASSERT_EQ(result, 0) << kind;
        ASSERT_EQ(other.width, 40) << kind;
        ASSERT_EQ(other.height, 40) << kind;
        EXPECT_EQ(std::memcmp(other.rgb, png.rgb, 40 * 40 * 3), 0) << kind;
        pictures->free_picture(&other);
    }
    pictures->free_picture(&png);
}

// Covers files cut short, right signatures followed by noise, sizes too large to allocate for, a
// text file and an empty one. Each must give -1 and leave no pixels behind, which is why nothing
// is freed here.
TEST_F(PhotoDecode, DamagedFilesAreRefused) {
    scratch_dir dir;
    std::string png = bytes_of(PHOTOS / "media" / "carl.png"), jpeg = bytes_of(PHOTOS / "media" / "anna at twenty.jpg");
    std::string huge_png = png;
    // Byte 16 is the highest byte of the big-endian width in the IHDR chunk, so 40 (0x00000028)
    // becomes 0x7F000028, or 2,130,706,472.
    huge_png[16] = 0x7F;  // a width of two thousand million
    // A BMP of 2 x 2 pixels, 24 bits, with a header of version 5 (124 bytes).
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The sizes must agree for the header to be well formed: 14 + 124 bytes of headers put the
    // pixels at offset 138, and two rows of 6 bytes, each padded to 8, make the 16 bytes of
    // pixels. The six fields from the header's size to the image size take 24 bytes, and zeros
    // fill the remaining 100. The string with embedded zeros needs its explicit length of 4, or it
    // would end at the first one.
    std::string v5 = "BM" + le32(14 + 124 + 16) + le32(0) + le32(14 + 124) + le32(124) + le32(2) + le32(2) +
                     std::string("\1\0\x18\0", 4) + le32(0) + le32(16) + std::string(124 - 24, '\0') +
                     std::string(16, '\x40');
    std::string huge_bmp = v5;
    // Offset 18 is the width, after the 14 bytes of file header and the 4 of the header's size.
    // Only this field changes, so the refusal comes from the width alone.
    huge_bmp.replace(18, 4, le32(0x7FFFFFFF));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() / 2)},
        {"huge.png", huge_png},
        {"cut.jpg", jpeg.substr(0, 40)},
        {"noise.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'x')},
        {"noise.gif", "GIF89a" + std::string(100, '\x01')},
        {"noise.bmp", "BM" + std::string(100, '\xFF')},
        {"huge.bmp", huge_bmp},
        {"text.txt", "0 HEAD\n1 CHAR UTF-8\n"},
        {"empty.png", ""},
    };
    for (const auto& c : cases) {
        write_bytes(dir.path / c.name, c.bytes);
        int result;
        picture_image image = decode(dir.path / c.name, &result);
        EXPECT_EQ(result, -1) << c.name;
        EXPECT_EQ(image.rgb, nullptr) << c.name;
    }
}

// The viewer with a photograph, headless: the frame is the photograph's own;
// one it cannot decode is told and the caller's screen comes back.
struct PhotoView : ::testing::Test {
    scratch_dir dir;
    // The scratch directory is mounted as drive 2, which the tests address as C:. BROKEN.JPG has
    // the opening bytes of a JPEG and then only filler, so its name and its start both promise a
    // picture that the decoder cannot deliver.
    void SetUp() override {
        headless_start();
        dos_reset();
        fs::copy_file(PHOTOS / "media" / "carl.png", dir.path / "CARL.PNG");
        write_bytes(dir.path / "BROKEN.JPG", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, 'x'));
        ASSERT_EQ(dos_mount(2, dir.path.c_str()), 0);
        std::snprintf(picture_caption, sizeof picture_caption, "Carl in the garden");
    }
    // TearDown runs before the fixture's members are destroyed, so the drive is unmounted while
    // its directory still exists.
    void TearDown() override { dos_reset(); }
};

TEST_F(PhotoView, AFrameOfThePhotographsOwnSizeWithItsCaption) {
    if (!video_pictures()) GTEST_SKIP() << video_pictures_error;
    fs::path frame = dir.path / "frame.png";
    // The variable names the file in which the presented frame is looked for below. It is cleared
    // again after the picture closes, so that later frames in this process do not go there.
    setenv("KINSCRIBE_FRAME_PNG", frame.c_str(), 1);
    ASSERT_TRUE(show_pcx_draw("C:\\CARL.PNG", "Carl Berg"));
    EXPECT_EQ(vga_mode, VIDEO_PHOTO);
    EXPECT_EQ(video_frame_width(), 40);
    EXPECT_EQ(video_frame_height(), 40);
    EXPECT_STREQ(video_text_rows[0], "Carl Berg");
    EXPECT_STREQ(video_text_rows[1], "Carl in the garden");
    video_present();
    show_pcx_close();
    unsetenv("KINSCRIBE_FRAME_PNG");
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    std::string png = bytes_of(frame);
    // The checks below index up to byte 23, so a missing or shortened file has to stop the test
    // here. Width and height are big-endian at bytes 16 to 19 and 20 to 23, and 40 fits in the
    // last byte of each.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 40);  // IHDR width
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 40);  // and height
}

TEST_F(PhotoView, APhotographThatCannotBeDecodedIsToldAndTheScreenStays) {
    if (!video_pictures()) GTEST_SKIP() << video_pictures_error;
    // A coloured letter marks the screen. Without it a viewer that merely cleared the screen could
    // look the same as one that put it back.
    put_char_at(3, 3, 'Q', 0x1F);
    screen_snapshot before;
    screen_save(&before);
    // No keys are queued, so the message box throws while waiting for one. That leaves the message
    // on the screen, where the next lines can read it.
    EXPECT_THROW(show_pcx("C:\\BROKEN.JPG", nullptr), headless_out_of_keys);
    EXPECT_NE(headless_row(20).find("[ Sorry ]"), std::string::npos) << headless_row(20);
    EXPECT_NE(headless_row(21).find("Picture file: C:\\BROKEN.JPG cannot be read"), std::string::npos)
        << headless_row(21);
    EXPECT_EQ(vga_mode, VIDEO_TEXT_MODE);
    // The exception cut the first call short before it could restore anything, so the screen is
    // put back by hand. The second call gets its keys and runs to its end; no keys left means that
    // it waited and took the Enter, and the cells must then equal those saved at the start.
    headless_start();
    screen_restore(&before);
    headless_keys({HEADLESS_WAIT, PC_ENTER});
    show_pcx("C:\\BROKEN.JPG", nullptr);
    EXPECT_EQ(headless_keys_left(), 0);
    screen_snapshot after;
    screen_save(&after);
    EXPECT_EQ(std::memcmp(before.cells, after.cells, sizeof before.cells), 0);
}

TEST(PictureFileFor, ThePcxOfF3FirstThenAPhotographOfTheName) {
    scratch_dir dir;
    for (const char* name : {"ANNA.PCX", "ANNA.JPG", "CARL.PNG", "DORA~1.GIF"}) write_bytes(dir.path / name, "x");
    dos_reset();
    ASSERT_EQ(dos_mount(2, dir.path.c_str()), 0);
    // The names passed below carry no drive or directory, so they are looked up in the current
    // directory of the current drive.
    ASSERT_EQ(dos_set_drive(2), 0);
    const struct {
        const char *name, *file;
    } cases[] = {{"ANNA", "ANNA.pcx"}, {"CARL", "CARL.png"}, {"DORA~1", "DORA~1.gif"}, {"GONE", "GONE.pcx"}};
    for (const auto& c : cases) {
        char file[PICTURE_FILE_SIZE];
        picture_file_for(c.name, file);
        EXPECT_STREQ(file, c.file) << c.name;
    }
    dos_reset();
}

// Conversions by the real program.
struct PhotoConvert : ::testing::Test {
    scratch_dir dir;
    std::string out, err;
    // Runs the built program as a child and returns its exit status. Its output goes through files
    // in the scratch directory into out and err, which each call overwrites, so check them before
    // converting again. Input comes from /dev/null, so the program cannot sit waiting for a key.
    int convert(const fs::path& file, const fs::path& into) {
        fs::path o = dir.path / "out.txt", e = dir.path / "err.txt";
        int status = run(std::string(KS_BINARY) + " --convert " + e2e::quote(file.string()) + " --into " +
                         e2e::quote(into.string()) + " >" + e2e::quote(o.string()) + " 2>" + e2e::quote(e.string()) +
                         " </dev/null");
        out = bytes_of(o);
        err = bytes_of(e);
        return status;
    }
};

TEST_F(PhotoConvert, AGedzipArchiveWithTwoPhotographs) {
    if (!have_tool("zip")) GTEST_SKIP() << "zip is not installed";
    fs::path tree = dir.path / "tree", into = dir.path / "into";
    fs::create_directories(tree / "media");
    fs::create_directories(into);
    fs::copy_file(PHOTOS / "family.ged", tree / "gedcom.ged");
    for (const char* photo : {"anna at twenty.jpg", "carl.png"})
        fs::copy_file(PHOTOS / "media" / photo, tree / "media" / photo);
    // Media that no person links, and a link, which zip -y stores as one.
    fs::create_directories(tree / "media" / "letters");
    write_bytes(tree / "media" / "letters" / "1901.pdf", "%PDF-1.4\n");
    // The link points at a file outside the tree that a Linux system normally has. Had it been
    // followed, its target would turn up in the unpacked tree, and the check on "passwd" below
    // would notice.
    fs::create_symlink("/etc/passwd", tree / "media" / "passwd");
    fs::path archive = dir.path / "family.gdz";
    // zip runs inside the tree so that the entries are named gedcom.ged and media/..., without the
    // scratch directory's path in front.
    ASSERT_EQ(run("cd " + e2e::quote(tree.string()) + " && zip -q -r -y " + e2e::quote(archive.string()) +
                  " gedcom.ged media"),
              0);
    // Beside the archive nothing else: what is attached comes from inside it.
    fs::remove_all(tree);

    // Three attachments come from two files, because persons 1 and 3 share one photograph. It is
    // stored once, under a short name in the DOS style: "anna at twenty.jpg" loses its spaces, is
    // cut to ANNAAT and gets ~1.
    ASSERT_EQ(convert(archive, into), 0) << out << err;
    EXPECT_NE(out.find("Individuals:  3"), std::string::npos) << out;
    EXPECT_NE(out.find("3 photographs attached."), std::string::npos) << out;
    // The web address and media/missing.jpg.
    EXPECT_NE(out.find("2 photographs named by the file were not found."), std::string::npos) << out;
    EXPECT_NE(out.find("1 photograph refused: its name leads outside the file's place."), std::string::npos) << out;
    fs::path db = into / "FAMILY0";
    EXPECT_EQ(bytes_of(db / "ANNAAT~1.JPG"), bytes_of(PHOTOS / "media" / "anna at twenty.jpg"));
    EXPECT_EQ(bytes_of(db / "CARL.PNG"), bytes_of(PHOTOS / "media" / "carl.png"));
    // Every entry unpacked in the archive's own tree, but the link.
    EXPECT_NE(out.find("1 archive entry not unpacked: a link or outside it."), std::string::npos) << out;
    EXPECT_EQ(bytes_of(db / "archive" / "media" / "letters" / "1901.pdf"), "%PDF-1.4\n");
    EXPECT_EQ(bytes_of(db / "archive" / "media" / "carl.png"), bytes_of(PHOTOS / "media" / "carl.png"));
    // symlink_status looks at the entry itself. A plain exists would follow a link and report on
    // its target, so a dangling link would pass unnoticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(db / "archive" / "media" / "passwd")));
    EXPECT_FALSE(fs::exists(db / "archive" / "gedcom.ged"));
    std::vector<picture_line> want = {
        {1, "ANNAAT~1", "Anna at twenty"}, {2, "CARL", "carl.png"}, {3, "ANNAAT~1", "Anna at twenty"}};
    EXPECT_EQ(picture_records(db), want);
    EXPECT_EQ(run(std::string(KS_BINARY) + " --check " + e2e::quote(db.string()) + " >/dev/null"), 0);

    // Cut short, the archive is refused with its reason, status 1 and nothing made.
    std::string whole = bytes_of(archive);
    // A ZIP archive keeps its central directory at the end, so the first half has entries but no
    // list of them.
    write_bytes(archive, whole.substr(0, whole.size() / 2));
    fs::path into2 = dir.path / "into2";
    fs::create_directories(into2);
    EXPECT_EQ(convert(archive, into2), 1);
    EXPECT_NE(err.find("Damaged GEDZIP archive"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(into2));
}

// Watches a child process, because the question is what a fresh start of the program loads. The
// version option and a plain GEDCOM file must do without libzip; only the .gdz conversion may
// bring it in.
TEST_F(PhotoConvert, TheZipLibraryIsLoadedOnlyForAnArchive) {
    if (!have_tool("zip")) GTEST_SKIP() << "zip is not installed";
    fs::path tree = dir.path / "tree";
    fs::create_directories(tree);
    fs::copy_file(PHOTOS / "family.ged", tree / "gedcom.ged");
    ASSERT_EQ(run("cd " + e2e::quote(tree.string()) + " && zip -q family.gdz gedcom.ged"), 0);
    // The dynamic loader names each library it loads.
    auto loads_libzip = [&](const std::string& args) {
        fs::path log = dir.path / "loader.txt";
        run("LD_DEBUG=libs " + std::string(KS_BINARY) + " " + args + " >/dev/null 2>" + e2e::quote(log.string()) +
            " </dev/null");
        std::string text = bytes_of(log);
        // Without this check a loader that ignored LD_DEBUG would leave an empty log, and the two
        // expectations that libzip is absent would pass without proving anything.
        EXPECT_NE(text.find("calling init"), std::string::npos) << "LD_DEBUG said nothing";
        return text.find("libzip.so") != std::string::npos;
    };
    EXPECT_FALSE(loads_libzip("--version"));
    EXPECT_FALSE(loads_libzip("--convert " + e2e::quote((tree / "gedcom.ged").string()) + " --into " +
                              e2e::quote(tree.string())));
    EXPECT_TRUE(loads_libzip("--convert " + e2e::quote((tree / "family.gdz").string()) + " --into " +
                             e2e::quote(tree.string())));
}

TEST_F(PhotoConvert, NamesOfTheMachineThatWroteTheFileAndNamesThatShortenAlike) {
    fs::path tree = dir.path / "tree";
    fs::create_directories(tree / "sub");
    std::string jpeg = bytes_of(PHOTOS / "media" / "anna at twenty.jpg"), png = bytes_of(PHOTOS / "media" / "carl.png");
    write_bytes(tree / "Portrait of Anna.jpg", jpeg);
    write_bytes(tree / "sub" / "Portrait of Carl.JPG", jpeg);
    write_bytes(tree / "a.jpg", jpeg);
    write_bytes(tree / "a.png", png);
    write_bytes(tree / "letter.pdf", "%PDF-1.4\n");
    // This file really exists one level above the GEDCOM file, so "../secret.png" is turned away
    // for its path and not because nothing is there.
    write_bytes(dir.path / "secret.png", png);
    write_bytes(tree / "family.ged",
                "0 HEAD\n1 CHAR ASCII\n1 GEDC\n2 VERS 5.5.1\n"
                "0 @I1@ INDI\n1 NAME Anna /Berg/\n"
                "1 OBJE\n2 FILE C:\\Users\\Anna\\Pictures\\Portrait of Anna.jpg\n3 FORM jpg\n3 TITL Anna\n"
                "1 OBJE\n2 FILE a.jpg\n3 FORM jpg\n"
                "1 OBJE\n2 FILE letter.pdf\n3 FORM pdf\n"
                "0 @I2@ INDI\n1 NAME Carl /Berg/\n"
                "1 OBJE\n2 FORM jpg\n2 TITL Carl\n2 FILE sub/portrait of carl.jpg\n"
                "1 OBJE\n2 FILE a.png\n3 FORM png\n"
                "1 OBJE @M1@\n"
                "0 @M1@ OBJE\n1 FILE ../secret.png\n2 FORM png\n"
                "0 TRLR\n");
    // Each person gets two photographs. The Windows path is reduced to its last component and
    // found beside family.ged, and "sub/portrait of carl.jpg" finds a file whose name differs in
    // case. The PDF is neither attached nor counted as missing. A photograph without a TITL takes
    // its file name as the message, as "a.jpg" shows.
    ASSERT_EQ(convert(tree / "family.ged", tree), 0) << out << err;
    EXPECT_NE(out.find("4 photographs attached."), std::string::npos) << out;
    EXPECT_NE(out.find("1 photograph refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    fs::path db = tree / "FAMILY0";
    // Both portraits keep theirs under the DOS layer's ~N; a.jpg and a.png
    // get bases of their own, so that each record's name finds one file.
    std::vector<picture_line> want = {
        {1, "PORTRA~1", "Anna"}, {1, "A", "a.jpg"}, {2, "PORTRA~2", "Carl"}, {2, "A~1", "a.png"}};
    EXPECT_EQ(picture_records(db), want);
    for (const char* name : {"PORTRA~1.JPG", "A.JPG", "PORTRA~2.JPG"}) EXPECT_EQ(bytes_of(db / name), jpeg) << name;
    EXPECT_EQ(bytes_of(db / "A~1.PNG"), png);
    EXPECT_FALSE(fs::exists(db / "SECRET.PNG"));
    EXPECT_FALSE(fs::exists(db / "LETTER.PDF"));
}

// Converting again over a database: what was attached by hand (F3) stays,
// after the file's photographs, which replace those of the last conversion.
struct PhotoConvertAgain : GedcomDrive {
    // The attacher is set after the base fixture's SetUp, so that nothing done there can replace
    // it.
    void SetUp() override {
        GedcomDrive::SetUp();
        ged_photo_attacher = attach_named_photos;
        fs::create_directories(root / "TREE" / "media");
        fs::copy_file(PHOTOS / "family.ged", root / "TREE" / "FAMILY.GED");
        fs::copy_file(PHOTOS / "media" / "anna at twenty.jpg", root / "TREE" / "media" / "anna at twenty.jpg");
        fs::copy_file(PHOTOS / "media" / "carl.png", root / "TREE" / "media" / "carl.png");
    }
    // The reader's conversion into C:\DB, over the database there when replace is set.
    void convert_into_db(bool replace) {
        // "DB" is a relative name, and the test moves into C:\DB between conversions, so each one
        // has to start from the root again. The calls then depend on their order: the stage must
        // exist before files are created in it, the records are read before photographs are
        // attached to them, and only database_finish makes the result the database in DB.
        dos_chdir("C:\\");
        ASSERT_TRUE(database_stage_begin("DB", "C:\\TREE\\FAMILY.GED", replace));
        ASSERT_TRUE(database_create_files_at(database_stage_dir()));
        ASSERT_TRUE(read_path("C:\\TREE\\FAMILY.GED"));
        ged_attach_photos("C:\\TREE\\FAMILY.GED", false);
        ASSERT_EQ(database_finish(), 0);
    }
};

TEST_F(PhotoConvertAgain, PicturesAttachedByHandStayAndTheFilesOwnAreMadeAnew) {
    convert_into_db(false);
    fs::path db = root / "DB";
    const std::vector<picture_line> converted = {
        {1, "ANNAAT~1", "Anna at twenty"}, {2, "CARL", "carl.png"}, {3, "ANNAAT~1", "Anna at twenty"}};
    ASSERT_EQ(picture_records(db), converted);

    // F3 on Carl: a PCX of the database directory with a message typed.
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "tests" / "fixtures" / "pcx" / "p16small.pcx", db / "CARL~1.PCX");
    ASSERT_EQ(dos_chdir("DB"), 0);
    ASSERT_EQ(database_open_files(), 0);
    headless_start();
    // The picture is added to the person shown, so this selects Carl. The queued keys play the
    // whole dialogue, with the message typed between the Enters, and the check for leftover keys
    // proves that it asked for neither fewer nor more.
    shown_subject = 2;
    headless_keys({PC_ENTER});
    headless_type("By hand");
    headless_keys({PC_ENTER, PC_ENTER});
    add_picture();
    ASSERT_EQ(headless_keys_left(), 0);
    database_close_files();
    std::vector<picture_line> with_f3 = converted;
    with_f3.push_back({2, "CARL~1", "By hand"});
    ASSERT_EQ(picture_records(db), with_f3);

    // Twice again: the same records, the same files, nothing doubled.
    for (int pass = 0; pass < 2; ++pass) {
        convert_into_db(true);
        EXPECT_EQ(picture_records(db), with_f3) << pass;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(db))
            if (e.path().extension() != ".dta" && e.path().extension() != ".idx" && e.is_regular_file())
                files.push_back(e.path().filename().string());
        // Directory iteration has no fixed order. Sorting by bytes puts upper case before lower
        // case and "." before "~", which gives the order of the expected list.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"ANNAAT~1.JPG", "CARL.PNG", "CARL~1.PCX", "assign.pic", "lives.dat",
                                                   "manifest.crc"}))
            << pass;
        ASSERT_EQ(dos_chdir("C:\\DB"), 0);
        EXPECT_TRUE(database_check_current()) << pass;
    }

    // The file no longer links Carl's photograph: it goes, his F3 picture stays.
    std::string ged = bytes_of(root / "TREE" / "FAMILY.GED");
    // The line to remove is exactly 12 characters, its newline included. If the fixture no longer
    // held it, find would give npos and replace would throw, so the test cannot go on with an
    // unchanged file.
    ged.replace(ged.find("1 OBJE @O2@\n"), 12, "");
    write_bytes(root / "TREE" / "FAMILY.GED", ged);
    convert_into_db(true);
    // Carl's own record now stands last, after person 3, because records made by hand follow all
    // those of the file. CARL.PNG goes because no record names it any more, while the PCX is still
    // in use.
    EXPECT_EQ(picture_records(db),
              (std::vector<picture_line>{
                  {1, "ANNAAT~1", "Anna at twenty"}, {3, "ANNAAT~1", "Anna at twenty"}, {2, "CARL~1", "By hand"}}));
    EXPECT_FALSE(fs::exists(db / "CARL.PNG"));
    EXPECT_TRUE(fs::exists(db / "CARL~1.PCX"));
}
