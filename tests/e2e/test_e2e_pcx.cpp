// The Graphics viewer of the real program in tmux: a demo picture is shown as
// coloured block symbols, and after a key the text screen is back cell for cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

// With COLORTERM=truecolor the symbols come in exact colours, still cells
// that tmux reads back.
struct PcxEndToEnd : ::testing::TestWithParam<bool> {};

TEST_P(PcxEndToEnd, GraphicsViewerShowsAPictureAndTheTextComesBack) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    bool true_colour = GetParam();
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_pcx_" + std::to_string(getpid()) + (true_colour ? "t" : ""));
    fs::create_directories(dir);
    for (const char* name : {"FARM.PCX", "THOMAS.PCX"})
        fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / name, dir / name, fs::copy_options::overwrite_existing);
    {
        std::string colours = true_colour ? "COLORTERM=truecolor " : "COLORTERM= ";
        e2e::tmux_session s(colours + KS_BINARY + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(s.wait_for("Graphics viewer")) << s.screen();
        s.keys("G");
        ASSERT_TRUE(s.wait_for("Enter letter of drive of picture file:")) << s.screen();
        s.keys("c");
        ASSERT_TRUE(s.wait_for("[ C:\\*.PCX;*.JPG;*.JPE;*.PNG;*.GIF;*.BMP ]")) << s.screen();
        ASSERT_TRUE(s.wait_for("THOMAS.PCX")) << s.screen();
        for (const char* move : {"", "Right"}) {
            if (*move) s.keys(move);
            usleep(300000);
            std::string before = s.screen(), before_colours = s.screen_with_colours();
            s.keys("Enter");
            ASSERT_TRUE(s.wait_gone("[ C:\\*.PCX;*.JPG;*.JPE;*.PNG;*.GIF;*.BMP ]")) << s.screen();
            std::string frame = s.screen();
            EXPECT_GT(e2e::block_symbols(frame), 100) << frame;
            bool rgb = s.screen_with_colours().find("38;2;") != std::string::npos;
            EXPECT_EQ(rgb, true_colour);
            EXPECT_EQ(frame.find("Enter letter of drive"), std::string::npos);
            // FARM is a 16-colour picture: its caption (the path) comes as a
            // text row under the picture. THOMAS, in 256 colours, has none.
            if (!*move) {
                ASSERT_TRUE(s.wait_for("C:\\FARM.PCX")) << s.screen();
                frame = s.screen();
                size_t caption_at = frame.find("C:\\FARM.PCX");
                EXPECT_GT(frame.rfind("\xE2\x96", caption_at), frame.find('\n')) << "the picture above it";
                EXPECT_EQ(frame.find("\xE2\x96", caption_at), std::string::npos) << "nothing of it below";
            }
            s.keys("Enter");
            ASSERT_TRUE(s.wait_for("[ C:\\*.PCX;*.JPG;*.JPE;*.PNG;*.GIF;*.BMP ]")) << s.screen();
            usleep(300000);
            EXPECT_EQ(s.screen(), before);
            EXPECT_EQ(s.screen_with_colours(), before_colours);
        }
        EXPECT_TRUE(e2e::leave_viewer_and_quit(s)) << s.screen();
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Colours, PcxEndToEnd, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "TrueColour" : "Palette"); });
