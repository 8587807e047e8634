// A bounded monkey: random keys (arrows, letters, digits, function keys, Esc,
// Enter, mouse reports) over every screen of the demo database, a few
// thousand within about a minute. It fails on a crash (an exit status other
// than 0), a hang (Esc brings no main menu back within 10 s) or a terminal
// left broken by an end of the program (mouse reporting, the alternate
// screen or the hidden cursor left on). The program is started again each
// time the keys end it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

const char* const named_keys[] = {"Up",    "Down", "Left",   "Right", "Home", "End",  "PPage", "NPage",
                                  "Enter", "Tab",  "BSpace", "F1",    "F2",   "F3",   "F4",    "F5",
                                  "F6",    "F7",   "F8",     "F9",    "F10",  "Space"};
const char letters[] = "abcdefghijklmnopqrstuvwxyzVSPCGQY0123456789";

// The ways in from the main menu, so that every screen is met: the family
// screen of subject 1 (or of a name), the relationships of two persons, the
// preview, a conversion, the picture viewer, the help.
const char* const ways_in[] = {
    "V Enter 1 Enter", "V Enter a Enter", "S Enter 1 Enter 2 Enter", "P c Enter", "C c Enter", "G c Enter", "F1"};

bool at_main_menu(const std::string& screen) {
    return screen.find("Convert GEDCOM file") != std::string::npos &&
           screen.find("Graphics viewer") != std::string::npos;
}

}  // namespace

TEST(MonkeyEndToEnd, RandomKeysOverEveryScreen) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    const fs::path dir = fs::temp_directory_path() / ("ks_e2e_monkey_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& f : fs::directory_iterator(fs::path(KS_SOURCE_DIR) / "demo"))
        fs::copy_file(f.path(), dir / f.path().filename());
    const char* seed_text = std::getenv("KS_MONKEY_SEED");
    const unsigned seed = seed_text ? static_cast<unsigned>(std::atoi(seed_text)) : 20261220u;
    std::mt19937 random(seed);
    SCOPED_TRACE("KS_MONKEY_SEED=" + std::to_string(seed));

    // Each normal end (Quit with status 0; Left or Right at the main menu,
    // which end it with 32766 or 32767, seen as 254 and 255) writes how tmux
    // sees the terminal then: mouse, alternate screen, cursor. Any other
    // status ends the loop.
    const std::string log = (dir / "ends.log").string();
    const std::string run = "while true; do KINSCRIBE_PRINTER=" + e2e::quote((dir / "PRINTED.PRN").string()) + " " +
                            KS_BINARY +
                            "; status=$?; case $status in 0|254|255) ;; *) break ;; esac; tmux display -p " +
                            "'RESTORED=#{mouse_any_flag}#{alternate_on}#{cursor_flag}' >> " + e2e::quote(log) +
                            "; done; echo EXIT=$status; sleep 120";
    int sent = 0, rounds = 0;
    {
        e2e::tmux_session s(run, dir.string());
        ASSERT_TRUE(e2e::convert_demo_and_view(s)) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("View families")) << s.screen();

        const auto start = std::chrono::steady_clock::now();
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        while (sent < 3000 && std::chrono::steady_clock::now() - start < std::chrono::seconds(40)) {
            s.keys(ways_in[rounds++ % (sizeof ways_in / sizeof ways_in[0])]);
            for (int burst = 0; burst < 30; ++burst) {
                std::string batch;
                for (int k = 0; k < 8; ++k, ++sent) {
                    const int what = pick(10);
                    if (what < 5) {
                        batch += std::string(" ") + named_keys[pick(sizeof named_keys / sizeof named_keys[0])];
                    } else if (what < 9) {
                        batch += std::string(" ") + letters[pick(sizeof letters - 1)];
                    } else {
                        // A mouse report, X10 form: a press, motion or release at a random cell.
                        const char report[] = {'\x1b',
                                               '[',
                                               'M',
                                               static_cast<char>(32 + "\x00\x02\x03\x20"[pick(4)]),
                                               static_cast<char>(33 + pick(80)),
                                               static_cast<char>(33 + pick(25)),
                                               0};
                        if (!batch.empty()) s.keys(batch);
                        batch.clear();
                        s.keys("-l " + e2e::quote(report));
                    }
                }
                if (!batch.empty()) s.keys(batch);
                // Esc in a call of its own, as a key and not the start of a sequence.
                if (pick(3) == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    s.keys("Escape");
                    ++sent;
                }
            }
            // Alive: Esc, pressed again and again, brings the main menu back
            // (or the program had quit and was started again) within 10 s.
            bool alive = false;
            std::string screen;
            for (int waited = 0; waited < 10000 && !alive; waited += 250) {
                s.keys("Escape");
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                screen = s.screen();
                ASSERT_EQ(screen.find("EXIT="), std::string::npos)
                    << "the program ended in failure after " << sent << " keys:\n"
                    << screen;
                alive = at_main_menu(screen);
            }
            ASSERT_TRUE(alive) << "no main menu 10 s after Esc, after " << sent << " keys:\n" << screen;
        }
        EXPECT_GE(sent, 1000) << "too few keys sent in the time";
        // A last Quit, so that at least one end of the program is checked.
        s.keys("Q");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        s.keys("Escape");
        for (int waited = 0; waited < 10000 && !fs::exists(log); waited += 100)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::ifstream in(log);
    std::string line;
    int ends = 0;
    while (std::getline(in, line)) {
        ++ends;
        EXPECT_EQ(line, "RESTORED=001") << "mouse reporting, alternate screen, cursor after an end of the program";
    }
    EXPECT_GE(ends, 1);
    std::printf("monkey: %d keys in %d rounds, %d ends of the program checked\n", sent, rounds, ends);
    fs::remove_all(dir);
}
