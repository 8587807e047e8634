// The real program, copied with or without its picture module into a layout
// of its own, shows a picture in tmux only where it finds the module: beside
// it (the build tree) or in the installation's directory for it, reached
// from its own path (an installation moved elsewhere). Without a module that
// loads, the picture is told in the "[ Sorry ]" box and the viewer goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

struct module_layout {
    const char* name;
    const char* module_dir;  // under bin/, where the module is put; null for none
    bool damaged;            // an empty file in its place
    const char* sorry;       // the message, or null when the picture is shown
};

const module_layout layouts[] = {
    {"Beside", ".", false, nullptr},
    {"Installed", KS_PICTURES_FROM_PROGRAM, false, nullptr},
    {"Missing", nullptr, false, "Pictures cannot be shown: kinscribe-pictures.so was not found."},
    {"Damaged", ".", true, "Pictures cannot be shown: kinscribe-pictures.so did not load."},
};

void PrintTo(const module_layout& layout, std::ostream* out) { *out << layout.name; }

struct PictureModuleEndToEnd : ::testing::TestWithParam<module_layout> {};

}  // namespace

TEST_P(PictureModuleEndToEnd, APictureIsShownOnlyWhereTheModuleLoads) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    const module_layout& layout = GetParam();
    fs::path root = fs::temp_directory_path() / ("ks_e2e_module_" + std::to_string(getpid()) + layout.name);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "pictures");
    fs::copy_file(KS_BINARY, root / "bin" / "kinscribe");
    if (layout.module_dir) {
        fs::path dir = root / "bin" / layout.module_dir;
        fs::create_directories(dir);
        if (layout.damaged)
            std::ofstream(dir / "kinscribe-pictures.so").put('\0');
        else
            fs::copy_file(KS_PICTURES_MODULE, dir / "kinscribe-pictures.so");
    }
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "FARM.PCX", root / "pictures" / "FARM.PCX");
    {
        e2e::tmux_session s("../bin/kinscribe; echo EXIT=$?; sleep 60", (root / "pictures").string());
        ASSERT_TRUE(s.wait_for("Graphics viewer")) << s.screen();
        s.keys("G");
        ASSERT_TRUE(s.wait_for("Enter letter of drive of picture file:")) << s.screen();
        s.keys("c");
        ASSERT_TRUE(s.wait_for("FARM.PCX")) << s.screen();
        usleep(300000);
        s.keys("Enter");
        if (layout.sorry) {
            ASSERT_TRUE(s.wait_for(layout.sorry)) << s.screen();
            EXPECT_NE(s.screen().find("[ Sorry ]"), std::string::npos);
            EXPECT_EQ(e2e::block_symbols(s.screen()), 0) << s.screen();
        } else {
            ASSERT_TRUE(s.wait_gone("[ C:\\*.PCX;*.JPG;*.JPE;*.PNG;*.GIF;*.BMP ]")) << s.screen();
            ASSERT_TRUE(s.wait_for("C:\\FARM.PCX")) << s.screen();
            EXPECT_GT(e2e::block_symbols(s.screen()), 100) << s.screen();
        }
        // After a key the viewer is back at its list, and the program ends normally.
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("[ C:\\*.PCX;*.JPG;*.JPE;*.PNG;*.GIF;*.BMP ]")) << s.screen();
        EXPECT_TRUE(e2e::leave_viewer_and_quit(s)) << s.screen();
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PictureModuleEndToEnd, ::testing::ValuesIn(layouts),
                         [](const auto& info) { return std::string(info.param.name); });
