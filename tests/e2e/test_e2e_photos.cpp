// The photographs of a GEDCOM file in the real program in tmux: converted
// as the program starts on the file, then shown from the detail screen's F2 as block
// symbols with the person's names and the caption under them, a JPEG and a PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// From the name prompt: the person's detail screen, F2 and the first picture
// of the list shown; the screen then, or "" at the first screen that did not come.
std::string show_first_photo(const e2e::tmux_session& s, const std::string& id, const std::string& name,
                             const std::string& caption) {
    s.keys(id + " Enter");
    if (!s.wait_for("[ Subject (" + id + ") ]")) return "";
    s.keys("F5");
    if (!s.wait_for("[ Detail ]")) return "";
    s.keys("F2");
    if (!s.wait_for(name)) return "";
    s.keys("Enter");
    if (!s.wait_for(caption) || !s.wait_gone(name)) return "";
    return s.screen();
}

}  // namespace

TEST(PhotosEndToEnd, AJpegAndAPngOfTheFileShownWithTheirCaptions) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_photos_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(KS_SOURCE_DIR) / "tests" / "fixtures" / "photos", dir, fs::copy_options::recursive);
    {
        e2e::tmux_session s("COLORTERM= " + std::string(KS_BINARY) + " family.ged; echo EXIT=$?; sleep 60",
                            dir.string());
        ASSERT_TRUE(s.wait_for("3 photographs attached.", 20000)) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        std::string frame = show_first_photo(s, "1", "ANNAAT~1", "Anna at twenty");
        ASSERT_FALSE(frame.empty()) << s.screen();
        EXPECT_GT(e2e::block_symbols(frame), 100) << frame;
        size_t caption_at = frame.find("Anna at twenty"), names_at = frame.find("Anna Berg");
        ASSERT_NE(names_at, std::string::npos) << frame;
        EXPECT_LT(names_at, caption_at) << "the names above the caption";
        EXPECT_GT(frame.rfind("\xE2\x96", names_at), frame.find('\n')) << "the picture above them";
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("ANNAAT~1")) << s.screen();  // the list again
        for (int i = 0; i < 2; ++i) {
            s.keys("Escape");
            usleep(200000);
        }
        ASSERT_TRUE(s.wait_gone("[ Detail ]")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // The PNG has no TITL: its caption is the file's name.
        frame = show_first_photo(s, "2", "CARL", "carl.png");
        ASSERT_FALSE(frame.empty()) << s.screen();
        EXPECT_GT(e2e::block_symbols(frame), 100) << frame;
        EXPECT_NE(frame.find("Carl Berg"), std::string::npos) << frame;
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("CARL")) << s.screen();
        for (int i = 0; i < 4; ++i) {
            s.keys("Escape");
            usleep(250000);
        }
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        s.keys("Q");
        EXPECT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    fs::remove_all(dir);
}
