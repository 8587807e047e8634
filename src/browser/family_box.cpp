// The family box: fills the row table for the current mode and draws the
// rows that fit in the family window.
#include "browser/family_box.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "db/database.h"
#include "db/partners.h"
#include "platform/cp437.h"
#include "platform/kit/kit.h"
#include "session/own_script.h"
#include "session/subject_box.h"
#include "ui/output.h"

int box_mode = BOX_CHILDREN;
int box_rows;
std::vector<box_row_t> box_row;

namespace {

// The row under construction. Its text is cut at the window's width so that
// drawing a row never wraps onto the next line.
box_row_t building;

// Labels by the person's words: female, male, neutral (db/partners.h).
const char* const first_labels[3][3] = {
    {" SISTER ", " BROTHER ", " SIBLING "},       // siblings
    {" AUNT ", " UNCLE ", " PARENT'S SIBLING "},  // uncles
    {" DAUGHTER ", " SON ", " CHILD "},           // children
};
const char* const half_labels[3] = {" HALF-SISTER ", " HALF-BROTHER ", " HALF-SIBLING "};
const char* const in_law_labels[3] = {" SISTER-IN-LAW ", " BROTHER-IN-LAW ", " SIBLING-IN-LAW "};
const char* const second_prefixes[3][3] = {
    {"   NIECE ", "   NEPHEW ", "   SIBLING'S CHILD "},
    {"   COUSIN ", "   COUSIN ", "   COUSIN "},
    {"   GRANDDAUGHTER ", "   GRANDSON ", "   GRANDCHILD "},
};

int mode_index() { return box_mode >= BOX_SIBLINGS && box_mode <= BOX_CHILDREN ? box_mode : BOX_CHILDREN; }

// Ids of 0 or less name nobody: the fetch gives the empty record without
// asking the index, which would otherwise find the nearest key.
indiv_rec fetch_person(int id) {
    if (id > 0)
        get_person(id);
    else
        clear_person();
    return cur_person;
}
fam_rec fetch_family(int id) {
    if (id > 0)
        get_family(id);
    else
        clear_family();
    return cur_family;
}

// "given surname", or nothing for a person without either name.
void person_name(const indiv_rec& p, char* out, size_t size) {
    if (!p.given_names[0] && !p.surname[0])
        out[0] = 0;
    else
        std::snprintf(out, size, "%s %s", p.given_names, p.surname);
}

int row_length() { return static_cast<int>(std::strlen(building.text)); }

// Appends text to the row, cut at the window's width.
void append(const char* text) {
    size_t len = std::strlen(building.text);
    size_t room = BOX_ROW_VISIBLE - len;
    size_t add = std::strlen(text);
    if (add > room) add = room;
    std::memcpy(building.text + len, text, add);
    building.text[len + add] = 0;
}

void start_row(const char* label, int person, const indiv_rec& p) {
    building.text[0] = 0;
    building.right_id = -1;
    building.right_col = building.right_width = 0;
    append(label);
    building.left_id = person;
    building.left_col = row_length();
    char name[64];
    person_name(p, name, sizeof name);
    append(name);
    building.left_width = row_length() - building.left_col;
}

// Sets the right name to the spouse and appends that name.
void append_spouse(int spouse, const indiv_rec& s) {
    building.right_id = spouse;
    building.right_col = row_length();
    char name[64];
    person_name(s, name, sizeof name);
    append(name);
    building.right_width = row_length() - building.right_col;
}

// Children of a family up to the first 0, without the one left out: every
// one of a wide list, however long.
std::vector<int> collect_children(const fam_rec& f, int left_out) {
    std::vector<int> out;
    for (int slot = 0, slots = family_child_slots(f); slot < slots; ++slot) {
        int child = family_child(f, slot);
        if (child == 0) break;
        if (child != left_out) out.push_back(child);
    }
    return out;
}

// Spouse families of a person up to the first -1, every one of a wide list.
std::vector<int> collect_marriages(const indiv_rec& p) {
    std::vector<int> out;
    for (int slot = 0, slots = person_spouse_slots(p); slot < slots; ++slot) {
        int fam = person_spouse_family(p, slot);
        if (fam == -1) break;
        out.push_back(fam);
    }
    return out;
}

// One first-level person: a row when unmarried, else a row per marriage,
// each followed by that marriage's children.
void list_person(int person, const char* const labels[3], bool in_law) {
    indiv_rec p = fetch_person(person);
    const char* label = labels[person_words(p, person)];
    std::vector<int> marriages = collect_marriages(p);
    start_row(label, person, p);
    if (marriages.empty()) {
        building.attr = in_law ? 30 : 31;
        emit_box_row();
        return;
    }
    for (std::size_t m = 0; m < marriages.size(); ++m) {
        if (m > 0) start_row(label, person, p);
        list_marriage(marriages[m], person, recorded_male(p), in_law);
    }
}

// The children of one family as first-level persons, without left_out.
void list_family_children(int family, int left_out, const char* const labels[3]) {
    fam_rec f = fetch_family(family);
    for (int child : collect_children(f, left_out)) list_person(child, labels, false);
}

// A row naming one marriage of a subject with more than the subject box's
// five, so that the children below it are seen as that marriage's:
// " MARRIAGE 6 & Wife6 Bride  1906".
void list_marriage_heading(int number, int family, int listed, const indiv_rec& p) {
    fam_rec f = fetch_family(family);
    int spouse = family_other_partner(f, listed, recorded_male(p));
    char label[32];
    std::snprintf(label, sizeof label, " MARRIAGE %d & ", number);
    start_row(label, spouse, fetch_person(spouse));
    if (f.marriage_date[0]) {
        append("  ");
        append(f.marriage_date);
    }
    building.attr = 31;
    emit_box_row();
}

// The children of every marriage of listed, without left_out. In siblings
// mode a marriage other than the subject's parent family gives half-siblings;
// with only_others set, the marriages to the partner other_partner and the
// subject's parent family are skipped (they were listed through that partner).
void list_first_level(int listed, int other_partner, int left_out, bool only_others) {
    if (listed <= 0) return;
    indiv_rec p = fetch_person(listed);
    std::vector<int> marriages = collect_marriages(p);
    int mode = mode_index();
    const bool headed = mode == BOX_CHILDREN && listed == subject_id && marriages.size() > MAX_SPOUSES;
    for (std::size_t m = 0; m < marriages.size(); ++m) {
        if (headed) list_marriage_heading(static_cast<int>(m) + 1, marriages[m], listed, p);
        if (only_others) {
            if (marriages[m] == subject_parent_family) continue;
            fam_rec f = fetch_family(marriages[m]);
            int partner = family_other_partner(f, listed, recorded_male(p));
            if (other_partner > 0 && partner == other_partner) continue;
        }
        bool half = mode == BOX_SIBLINGS && marriages[m] != subject_parent_family;
        list_family_children(marriages[m], left_out, half ? half_labels : first_labels[mode]);
    }
}

}  // namespace

const char* box_mode_title(int mode) {
    switch (mode) {
    case BOX_SIBLINGS: return "[ Siblings/In-laws ]";
    case BOX_UNCLES: return "[ Uncles/Aunts/Cousins ]";
    default: return "[ Children/Grandchildren ]";
    }
}

void write_box_row(const box_row_t& row) {
    win_text_attr(row.attr);
    win_printf("%s", row.text);
    draw_name_in_own_script(row.left_id, row.left_col, row.left_width);
    if (row.right_id > 0) draw_name_in_own_script(row.right_id, row.right_col, row.right_width);
}

std::string box_row_as_written(const box_row_t& row) {
    const std::string text = row.text;
    std::string left, right;
    const bool has_left = stored_name(row.left_id, &left);
    const bool has_right = row.right_id > 0 && stored_name(row.right_id, &right);
    // The PC text between the names, and each name the store lacks, in UTF-8.
    const auto part = [&](size_t from, size_t to) { return cp437_to_utf8(text.substr(from, to - from)); };
    const auto at = [&](int col) { return std::min(text.size(), static_cast<size_t>(col < 0 ? 0 : col)); };
    const size_t left_at = at(row.left_col), left_end = std::max(left_at, at(row.left_col + row.left_width));
    std::string out = part(0, left_at) + (has_left ? left : part(left_at, left_end));
    const size_t right_at = at(row.right_col), right_end = std::max(right_at, at(row.right_col + row.right_width));
    if (row.right_id <= 0 || right_at < left_end) return out + part(left_end, text.size());
    out += part(left_end, right_at) + (has_right ? right : part(right_at, right_end));
    return out + part(right_end, text.size());
}

void emit_box_row() {
    box_row.push_back(building);
    if (box_rows <= box_last_row) {
        if (box_rows > 0) win_printf("\n");
        write_box_row(building);
    }
    ++box_rows;
}

void list_marriage(int family_id, int listed, bool listed_is_male, bool in_law) {
    fam_rec f = fetch_family(family_id);
    bool as_husband = spouse_is_husband(f, listed, listed_is_male);
    int spouse = family_other_partner(f, listed, listed_is_male);
    indiv_rec s = fetch_person(spouse);
    append(" & ");
    // The spouse's own title: an uncle's husband is an uncle too.
    if (box_mode == BOX_UNCLES) append(partner_words(s, as_husband) == WORDS_MALE ? "Uncle " : "Aunt ");
    append_spouse(spouse, s);
    int attr = in_law ? 30 : 31;
    building.attr = attr;
    emit_box_row();

    for (int child : collect_children(f, 0)) {
        indiv_rec c = fetch_person(child);
        const char* prefix = second_prefixes[mode_index()][person_words(c, child)];
        start_row(prefix, child, c);
        int first_marriage = person_spouse_family(c, 0);
        if (first_marriage != -1) {
            fam_rec cf = fetch_family(first_marriage);
            int partner = family_other_partner(cf, child, recorded_male(c));
            indiv_rec cs = fetch_person(partner);
            append(" & ");
            append_spouse(partner, cs);
        }
        building.attr = attr;
        emit_box_row();
    }
}

void list_spouse_side(int k) {
    fam_rec f = cur_family;
    int left_out = box_mode == BOX_UNCLES ? mother_id : (k >= 0 && k < MAX_SPOUSES) ? spouse_table[k].spouse_id : 0;
    const char* const* labels = box_mode == BOX_UNCLES ? first_labels[BOX_UNCLES] : in_law_labels;
    for (int child : collect_children(f, left_out)) list_person(child, labels, true);
}

void fill_family_box(int subject) {
    box_rows = 0;
    box_row.clear();
    if (output_route == 0) show_subject_box(subject);
    win_activate(family_window);
    win_clear(30);
    win_goto(0, 0);

    int mode = mode_index();
    if (mode == BOX_CHILDREN) {
        list_first_level(subject, -1, 0, false);
    } else if (subject_parent_family != -1 && mode == BOX_SIBLINGS) {
        // Brothers and sisters through the father's marriages; with no father
        // recorded, the parent family itself still holds the full siblings.
        if (father_id > 0)
            list_first_level(father_id, -1, subject, false);
        else
            list_family_children(subject_parent_family, subject, first_labels[BOX_SIBLINGS]);
        // The mother's other marriages hold half-siblings too.
        if (mother_id > 0) list_first_level(mother_id, father_id, subject, true);
    } else if (subject_parent_family != -1 && mode == BOX_UNCLES && father_parent_family != -1) {
        int grandfather = family_husband(fetch_family(father_parent_family));
        if (grandfather > 0)
            list_first_level(grandfather, -1, father_id, false);
        else
            list_family_children(father_parent_family, father_id, first_labels[BOX_UNCLES]);
    }

    if (mode == BOX_UNCLES && mother_parent_family != -1) {
        fetch_family(mother_parent_family);
        list_spouse_side(0);
    }
    if (mode == BOX_SIBLINGS) {
        for (int k = 0; k < spouse_count && k < MAX_SPOUSES; ++k) {
            indiv_rec s = fetch_person(spouse_table[k].spouse_id);
            int pf = person_parent_family(s);
            if (pf != -1) {
                fetch_family(pf);
                list_spouse_side(k);
            }
        }
    }
}
