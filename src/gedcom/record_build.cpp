// Builds person and family records from the lines of a GEDCOM file. A line's
// tag is the word after its level number and acts only inside the record kind
// it belongs to; the lines of every other record change nothing.
#include <cstring>

#include "gedcom/gedcom.h"
#include "platform/kit/kit.h"

int event_code;
int count_individuals, count_families, count_last_names, count_renumbered;
int cur_person_id, cur_family_id;
int family_child_count;
bool ged_pass_stopped;

namespace {

constexpr int IN_OTHER = 0, IN_PERSON = 1, IN_FAMILY = 2;
int record_kind;
int event_level;  // the level of the event line a DATE must lie directly under
bool person_pending, family_pending;
// The single pass takes each record's number as its header comes and stops
// at the first record that must be renumbered.
bool single_pass;
// The pending person's parent family: the family of the level-1 FAMC whose
// lines are being read (0 none), and whether a PEDI of birth chose the parents.
int famc_open;
bool parents_by_birth;
int marriages_dropped, children_dropped;  // links of the pending records beyond their slots

// Whether a value is the word, in any letter case, with nothing but blanks after it.
bool value_is(const char* value, const char* word) {
    for (; *word; ++value, ++word)
        if ((*value | 0x20) != *word) return false;
    while (*value == ' ' || *value == '\t') ++value;
    return *value == 0;
}

void start_person() {
    ged_name_start();
    famc_open = 0;
    parents_by_birth = false;
}

// The date text after a leading calendar escape such as "@#DJULIAN@" and the
// blanks after it, so that the stored characters are the date's own.
const char* without_calendar_escape(const char* value) {
    if (std::strncmp(value, "@#D", 3) != 0) return value;
    const char* close = std::strchr(value + 3, '@');
    if (!close) return value;
    ++close;
    while (*close == ' ' || *close == '\t') ++close;
    return close;
}

void start_event(int code, int level) {
    event_code = code;
    event_level = level;
}

// The number a link stores, 0 when its value names no identifier or the link is left out.
int link_number(int kind, const char* value) {
    int len;
    const char* id = ged_value_xref(value, &len);
    return id ? ged_ids_link_number(kind, id, len) : 0;
}

// The parents are those of the first level-1 FAMC, unless a later one says by a
// PEDI line that the person was born into its family; a FAMC deeper down
// belongs to an event or an ordinance and links no parents.
void parent_family_line(const ged_line& l) {
    if (l.level == 1 && ged_tag_is(l, "FAMC")) {
        int id = link_number(GED_KIND_FAMILY, l.value);
        if (id && person_parent_family(cur_person) == -1) set_person_parent_family(cur_person, id);
        famc_open = id;
    } else if (l.level == 2 && famc_open && !parents_by_birth && ged_tag_is(l, "PEDI") && value_is(l.value, "birth")) {
        set_person_parent_family(cur_person, famc_open);
        parents_by_birth = true;
    }
}

void person_line(const ged_line& l) {
    if (l.level == 1) famc_open = 0;
    parent_family_line(l);
    if (ged_tag_is(l, "NAME")) {
        ged_name_line(l);
        return;
    }
    ged_name_part_line(l);
    if (ged_tag_is(l, "SEX")) {
        cur_person.sex[0] = l.value[0];
        cur_person.sex[1] = 0;
    } else if (ged_tag_is(l, "BIRT")) {
        start_event(1, l.level);
    } else if (ged_tag_is(l, "CHR")) {
        start_event(2, l.level);
    } else if (ged_tag_is(l, "DEAT")) {
        start_event(3, l.level);
    } else if (ged_tag_is(l, "FAMS")) {
        int id = link_number(GED_KIND_FAMILY, l.value);
        if (id && person_fams_count < PERSON_SPOUSE_SLOTS)
            set_person_spouse_family(cur_person, person_fams_count++, id);
        else if (id) {
            ++marriages_dropped;
            ged_links_note_dropped_marriage(cur_person_id, id);
        }
    }
}

void family_line(const ged_line& l) {
    if (ged_tag_is(l, "HUSB")) {
        int id = link_number(GED_KIND_PERSON, l.value);
        if (id) set_family_husband(cur_family, id);
    } else if (ged_tag_is(l, "WIFE")) {
        int id = link_number(GED_KIND_PERSON, l.value);
        if (id) set_family_wife(cur_family, id);
    } else if (ged_tag_is(l, "CHIL")) {
        int id = link_number(GED_KIND_PERSON, l.value);
        if (id && family_child_count < FAMILY_CHILD_SLOTS)
            set_family_child(cur_family, family_child_count++, id);
        else if (id) {
            ++children_dropped;
            ged_links_note_dropped_child(cur_family_id, id);
        }
    } else if (ged_tag_is(l, "MARR")) {
        start_event(4, l.level);
    }
}

void flush_person() {
    ged_name_finish();
    ged_loss_note(GED_LOSS_MARRIAGES, marriages_dropped);
    marriages_dropped = 0;
    if (!cur_person_id) ged_loss_note(GED_LOSS_PERSONS, 1);
    ged_flush_person();
}

void flush_family() {
    ged_loss_note(GED_LOSS_CHILDREN, children_dropped);
    children_dropped = 0;
    if (!cur_family_id) ged_loss_note(GED_LOSS_FAMILIES, 1);
    ged_flush_family();
}

void record_header(int kind, const ged_line& l) {
    int id;
    if (single_pass) {
        id = ged_ids_take_record(kind, l.xref, l.xref_len);
        if (id < 0) {
            ged_pass_stopped = true;
            return;
        }
    } else {
        bool renumbered;
        id = ged_ids_record_number(kind, l.xref, l.xref_len, &renumbered);
        if (renumbered) ++count_renumbered;
    }
    if (kind == GED_KIND_PERSON) {
        if (person_pending) flush_person();
        person_pending = true;
        start_person();
        cur_person_id = id;
        record_kind = IN_PERSON;
    } else {
        if (family_pending) flush_family();
        family_pending = true;
        cur_family_id = id;
        record_kind = IN_FAMILY;
    }
}

void flush_pending() {
    if (family_pending) flush_family();
    if (person_pending) flush_person();
    family_pending = person_pending = false;
}

}  // namespace

void ged_build_begin(bool one_pass) {
    single_pass = one_pass;
    ged_pass_stopped = false;
    event_code = 0;
    event_level = 0;
    record_kind = IN_OTHER;
    person_pending = family_pending = false;
    marriages_dropped = children_dropped = 0;
    ged_losses_reset();
    cur_person_id = cur_family_id = 0;
    family_child_count = 0;
    start_person();
    count_individuals = count_families = count_last_names = count_renumbered = 0;
    ged_forget_recent_names();
    clear_family();
    clear_person();
}

void ged_build_line(char* line) {
    if (ged_pass_stopped) return;
    ged_line l;
    ged_parse_line(line, &l);
    if (l.level < 0) return;
    if (l.level <= 1) event_code = 0;
    if (l.level == 0) {
        if (l.xref && ged_tag_is(l, "INDI")) {
            record_header(GED_KIND_PERSON, l);
        } else if (l.xref && ged_tag_is(l, "FAM")) {
            record_header(GED_KIND_FAMILY, l);
        } else {
            if (ged_tag_is(l, "TRLR")) flush_pending();
            record_kind = IN_OTHER;
        }
        return;
    }
    if (record_kind == IN_OTHER) return;
    if (ged_tag_is(l, "DATE")) {
        if (event_code && l.level == event_level + 1) store_date_line(l.value);
        return;
    }
    if (record_kind == IN_PERSON)
        person_line(l);
    else
        family_line(l);
}

void ged_build_end() { flush_pending(); }

void store_date_line(const char* value) {
    char* field = nullptr;
    switch (event_code) {
        case 1: field = cur_person.birth_date; break;
        case 2: field = cur_person.chr_date; break;
        case 3: field = cur_person.death_date; break;
        case 4: field = cur_family.marriage_date; break;
        default: break;
    }
    value = without_calendar_escape(value);
    // GEDCOM lists the preferred of repeated facts first: a field once filled keeps its date.
    if (field && !field[0]) ged_copy_trimmed(field, 16, value, GED_LINE_MAX, 15);
    event_code = 0;
}
