// The command line's answers as lines of text.
#include "reports/answers.h"

#include "dates/dates.h"
#include "db/database.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "relate/relate.h"
#include "reports/descendants.h"
#include "reports/duplicates.h"
#include "reports/mistakes.h"
#include "ui/output.h"

namespace {

// A text's lines, the empty ones at its start and end dropped, trailing
// blanks cut.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // On a line of blanks alone find_last_not_of returns npos, and adding 1 wraps it to 0, so
        // the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        // An empty line is kept once a line with text has come before it, so the gaps inside an
        // answer survive; those at the end are popped after the loop.
        if (!line.empty() || !lines.empty()) lines.push_back(line);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

std::vector<std::string> relationship_answer(int first, int second) {
    // The words are placed in columns of the window: they are read back from
    // a window as tall as the screen allows.
    int top = 0, bottom = SCREEN_ROWS - 2;
    if (!win_open(top, 0, bottom, SCREEN_COLS - 1, 5, 7, 7)) return {};
    // Route 0 is the one Show Relationships sets for its screen mode; the words must land in the
    // window, since they are read back from its cells.
    output_route = 0;
    relate_persons(first, second, RELATE_SCREEN);
    std::string text;
    for (int row = top; row <= bottom; ++row) {
        // Each row is read at full width, padding included, and closed with a newline, so that
        // lines_of can split the text and cut the blanks.
        for (int col = 0; col < SCREEN_COLS; ++col) text += static_cast<char>(screen_buf[row][col].ch);
        text += '\n';
    }
    // The cells are already copied into text, so the window can go before the lines are cut.
    win_close();
    return lines_of(text);
}

std::vector<std::string> ancestors_answer(int person) {
    output_route = 0;
    out_keep_window_text();
    // In this mode trace_ancestors fills and lists only the second table and skips the search for
    // relationships, so no first person has to be set up.
    trace_ancestors(person, RELATE_ANCESTORS);
    return lines_of(out_kept_window_text());
}

std::vector<std::string> descendants_answer(int person) {
    std::vector<std::string> lines;
    for (const register_row& r : descendants_register(person)) lines.push_back(r.text);
    return lines;
}

std::vector<std::string> mistakes_answer() {
    std::vector<std::string> lines;
    for (const mistake_row& m : find_mistakes()) lines.push_back(m.text);
    return lines;
}

std::vector<std::string> duplicates_answer() {
    std::vector<std::string> lines;
    for (const duplicate_pair& p : find_duplicates()) lines.push_back(p.text);
    return lines;
}

std::string person_line(int person) {
    get_person(person);
    char years[16];
    person_years(cur_person, years, sizeof years);
    std::string line = std::to_string(person) + "  " + cur_person.given_names;
    // Each separator goes in only together with its part, so a person without a surname or years
    // gets no stray blanks.
    if (cur_person.surname[0]) line += std::string(" ") + cur_person.surname;
    if (years[0]) line += std::string("  ") + years;
    return line;
}
