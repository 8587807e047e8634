// A database that fails its check on open: the user is told which file is
// damaged and what to do, and may have it converted again at once when the
// GEDCOM file it was made from is still there.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "db/check_database.h"
#include "db/database.h"
#include "platform/kit/kit.h"
#include "ui/ui.h"

bool database_damage_found;
database_fault database_damage;
char database_damage_dir[DOS_CWD_SIZE];
const char* database_replace_name;
bool (*database_convert_again)(const char* gedcom_host, const char* database_dir);

bool database_check_current() {
    database_damage_found = false;
    char here[PATH_MAX];
    if (dos_host_path(".", false, here, sizeof here) != 0) return true;
    if (database_check_open(here, &database_damage) == 0) return true;
    database_damage_found = true;
    if (dos_getcwd(database_damage_dir, sizeof database_damage_dir) != 0) database_damage_dir[0] = 0;
    return false;
}

namespace {

constexpr int BOX_TEXT_MAX = 76;  // a box's text and its borders within 80 columns

// The message and the question in one red box; 1 yes, 0 no or Esc.
int ask_in_box(const char* text) {
    const char question[] = " Convert it again now? (Y/N) ";
    int width = static_cast<int>(std::strlen(text)) + 3;
    int left = 40 - width / 2;
    if (!win_open(19, left, 22, left + width, 0, 79, 79)) return 0;
    win_title("[ Sorry ]", 2, 79);
    win_text_attr(78);
    win_putc(' ');
    win_puts(text);
    win_goto(1, 0);
    win_puts(question);
    int answer = ask_yes_no(0);
    win_close();
    return answer == 1;
}

}  // namespace

int database_answer_damage() {
    char dir[DOS_CWD_SIZE];
    std::snprintf(dir, sizeof dir, "%s", database_damage_dir);
    const char* slash = std::strrchr(dir, '\\');
    const char* name = slash ? slash + 1 : dir;
    manifest m;
    char here[PATH_MAX];
    bool known = dos_host_path(dir, false, here, sizeof here) == 0 && manifest_read(here, &m) == 1 && m.source[0];
    const char* slash_in_source = known ? std::strrchr(m.source, '/') : nullptr;
    const char* source = !known ? "its GEDCOM file" : slash_in_source ? slash_in_source + 1 : m.source;
    // One line of a box that fits the screen: a long source name is cut.
    char text[160];
    std::snprintf(text, sizeof text, "The database %.12s is damaged (%.15s): convert ", name, database_damage.file);
    int room = BOX_TEXT_MAX - static_cast<int>(std::strlen(text)) - 6;
    std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), "%.*s again", room > 0 ? room : 0, source);
    if (!known || !database_convert_again || access(m.source, R_OK) != 0) {
        sorry_box(text);
        return -2;
    }
    if (!ask_in_box(text) || !database_convert_again(m.source, dir)) return -2;
    if (dos_chdir(dir) != 0) return -2;
    if (database_open_files() == 0) return 0;
    dos_chdir(saved_dir + 2);
    return -2;
}
