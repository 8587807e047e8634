// The pick list with notes: the note of the entry under the bar on the bottom line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "choose/pick_noted.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"

namespace {

char entry_a[] = "PHOTO1.PCX", entry_b[] = "PHOTO2.PCX", entry_c[] = "WEDDING.PCX";
char note_a[] = "At the seaside, 1931", note_b[] = "School portrait", note_c[] = "";
char* items[] = {entry_a, entry_b, entry_c, nullptr};
char* notes[] = {note_a, note_b, note_c};

std::string bottom_note() {
    std::string row = headless_row(24);
    size_t from = row.find_first_not_of(' ');
    return from == std::string::npos ? "" : row.substr(from, row.find_last_not_of(' ') - from + 1);
}

}  // namespace

TEST(ChoosePickNoted, NoteFollowsTheBar) {
    headless_start();
    esc_enabled = 1;
    EXPECT_THROW(pick_noted(notes, 5, 20, 12, 60, 0, 112, 112, 15, items, 0, nullptr), headless_out_of_keys);
    EXPECT_EQ(bottom_note(), "At the seaside, 1931");
    EXPECT_EQ(headless_row(24).find('A'), static_cast<size_t>((80 - 20) / 2 - 1));

    headless_start();
    esc_enabled = 1;
    headless_keys({PC_RIGHT});
    EXPECT_THROW(pick_noted(notes, 5, 20, 12, 60, 0, 112, 112, 15, items, 0, nullptr), headless_out_of_keys);
    EXPECT_EQ(bottom_note(), "School portrait");

    // A move that redraws the whole page shows the note of the new entry too.
    char* many[40];
    char* many_notes[40];
    static char texts[39][8], note_texts[39][12];
    for (int i = 0; i < 39; ++i) {
        std::snprintf(texts[i], sizeof texts[i], "E%02d", i);
        std::snprintf(note_texts[i], sizeof note_texts[i], "note %d", i);
        many[i] = texts[i];
        many_notes[i] = note_texts[i];
    }
    many[39] = nullptr;
    headless_start();
    headless_keys({PC_END});
    EXPECT_THROW(pick_noted(many_notes, 5, 20, 8, 30, 0, 112, 112, 15, many, 0, nullptr), headless_out_of_keys);
    EXPECT_EQ(bottom_note(), "note 38");

    // Enter returns the position; the bottom line keeps the last note.
    headless_start();
    headless_keys({'w', PC_ENTER});
    EXPECT_EQ(pick_noted(notes, 5, 20, 12, 60, 0, 112, 112, 15, items, 0, nullptr), 2);
    EXPECT_EQ(bottom_note(), "");
    EXPECT_EQ(kit_error, 0);
}
