// Builds person and family records from the lines of a GEDCOM file. A line's
// tag is the word after its level number and acts only inside the record kind
// it belongs to; the lines of every other record change nothing.
#include <cstring>

#include "dates/dates.h"
#include "gedcom/copy_trimmed.h"
#include "gedcom/gedcom.h"
#include "gedcom/line_words.h"
#include "platform/kit/kit.h"

int event_code;
int count_individuals, count_families, count_last_names, count_renumbered;
int count_unnamed;
int cur_person_id, cur_family_id;
int family_child_count;
bool ged_pass_stopped;

namespace {

constexpr uint32_t TAG_NAME = ged_tag_code("NAME"), TAG_SEX = ged_tag_code("SEX"), TAG_BIRT = ged_tag_code("BIRT"),
                   TAG_CHR = ged_tag_code("CHR"), TAG_DEAT = ged_tag_code("DEAT"), TAG_FAMS = ged_tag_code("FAMS"),
                   TAG_FAMC = ged_tag_code("FAMC"), TAG_PEDI = ged_tag_code("PEDI"), TAG_HUSB = ged_tag_code("HUSB"),
                   TAG_WIFE = ged_tag_code("WIFE"), TAG_CHIL = ged_tag_code("CHIL"), TAG_MARR = ged_tag_code("MARR"),
                   TAG_DATE = ged_tag_code("DATE"), TAG_INDI = ged_tag_code("INDI"), TAG_FAM = ged_tag_code("FAM"),
                   TAG_TRLR = ged_tag_code("TRLR");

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
int marriages_dropped, children_dropped, spouses_dropped;  // links of the pending records beyond their slots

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
    if (value[0] != '@' || value[1] != '#' || value[2] != 'D') return value;
    const char* close = ged_find_at(value + 3);
    return close ? ged_skip_blanks(close + 1) : value;
}

// A date longer than its field, whose first characters were copied into it:
// the date's standard form instead when that fits, the rest of the field
// NULs. Rare, so kept out of the reading's common path.
[[gnu::noinline]] void store_long_date(char* field, const char* date, int len) {
    char form[DATE_BYTES];
    int n = date_shorten(date, len, form, DATE_BYTES - 1);
    if (n) {
        std::memcpy(field, form, static_cast<size_t>(n));
        std::memset(field + n, 0, static_cast<size_t>(DATE_BYTES - n));
    }
    ged_loss_count(GED_LOSS_DATES, n ? 1 : 0);
}

// The field that an empty DATE of version 7 left empty, which the PHRASE
// line under it fills, at the level it must have; null when none waits.
char* phrase_field;
int phrase_level;

// The date text after the name of the Gregorian calendar, which is the one
// a date is read in without a name.
const char* without_gregorian_word(const char* value) {
    return std::strncmp(value, "GREGORIAN ", 10) == 0 ? ged_skip_blanks(value + 10) : value;
}

[[gnu::noinline]] void phrase_line(const ged_line& l) {
    if (l.level == phrase_level && ged_tag_is(l, "PHRASE") && !phrase_field[0] &&
        !ged_copy_trimmed(phrase_field, DATE_BYTES, l.value, l.value_len, DATE_BYTES - 1))
        ged_loss_count(GED_LOSS_DATES, 0);
    if (l.level <= phrase_level) phrase_field = nullptr;
}

// A DATE line directly under an event line: its date goes to the event's field.
void store_date_line(const char* value, int len, int level) {
    char* field = nullptr;
    switch (event_code) {
    case 1: field = cur_person.birth_date; break;
    case 2: field = cur_person.chr_date; break;
    case 3: field = cur_person.death_date; break;
    case 4: field = cur_family.marriage_date; break;
    default: break;
    }
    const char* date = ged_version7 ? without_gregorian_word(value) : without_calendar_escape(value);
    if (field && !field[0] && ged_version7 && !*ged_skip_blanks(date)) {
        phrase_field = field;
        phrase_level = level + 1;
    }
    // GEDCOM lists the preferred of repeated facts first: a field once filled keeps its date.
    if (field && !field[0]) {
        int date_len = len - static_cast<int>(date - value);
        if (!ged_copy_trimmed(field, DATE_BYTES, date, date_len, DATE_BYTES - 1))
            store_long_date(field, date, date_len);
    }
    event_code = 0;
}

void start_event(int code, int level) {
    event_code = code;
    event_level = level;
}

// The number a link stores, 0 when its value names no identifier or the link
// is left out.
int link_number(int kind, const ged_line& l) {
    int len;
    long number;
    const char* id = ged_value_xref_within(l.value, &len, &number);
    return id ? ged_ids_link_number(kind, id, len, number) : 0;
}

// The parents are those of the first level-1 FAMC, unless a later one says by a
// PEDI line that the person was born into its family; a FAMC deeper down
// belongs to an event or an ordinance and links no parents.
void first_parent_family(const ged_line& l) {
    int id = link_number(GED_KIND_FAMILY, l);
    if (id && person_parent_family(cur_person) == -1) set_person_parent_family(cur_person, id);
    famc_open = id;
}

void parents_by_pedigree(const ged_line& l) {
    if (value_is(l.value, "birth")) {
        set_person_parent_family(cur_person, famc_open);
        parents_by_birth = true;
    }
}

void spouse_family_line(const ged_line& l) {
    int id = link_number(GED_KIND_FAMILY, l);
    if (id && records_wide)
        ged_wide_note_spouse_family(id);
    else if (id && person_fams_count < PERSON_SPOUSE_SLOTS)
        set_person_spouse_family(cur_person, person_fams_count++, id);
    else if (id) {
        ++marriages_dropped;
        ged_links_note_dropped_marriage(cur_person_id, id);
    }
}

// The name's procedures are given a copy of the line: the line itself, whose
// address is then taken nowhere, stays in registers.
void person_line(const ged_line& l, uint32_t tag) {
    if (l.level == 1) famc_open = 0;
    if (tag == TAG_NAME) {
        ged_line name = l;
        ged_name_line(name);
        return;
    }
    if (ged_name_level >= 0) {
        ged_line part = l;
        ged_name_under_line(part);
    }
    switch (tag) {
    case TAG_FAMC:
        if (l.level == 1) first_parent_family(l);
        break;
    case TAG_PEDI:
        if (l.level == 2 && famc_open && !parents_by_birth) parents_by_pedigree(l);
        break;
    case TAG_SEX:
        cur_person.sex[0] = l.value[0];
        cur_person.sex[1] = 0;
        break;
    case TAG_BIRT: start_event(1, l.level); break;
    case TAG_CHR: start_event(2, l.level); break;
    case TAG_DEAT: start_event(3, l.level); break;
    case TAG_FAMS: spouse_family_line(l); break;
    default: break;
    }
}

void child_line(const ged_line& l) {
    int id = link_number(GED_KIND_PERSON, l);
    if (id && records_wide)
        ged_wide_note_child(id);
    else if (id && family_child_count < FAMILY_CHILD_SLOTS)
        set_family_child(cur_family, family_child_count++, id);
    else if (id) {
        ++children_dropped;
        ged_links_note_dropped_child(cur_family_id, id);
    }
}

// A HUSB or WIFE line fills the slot it names; one that finds that slot
// taken fills the other one when it is empty (a couple of one sex, named by
// the same tag twice). A third partner has no slot and is counted as lost.
void partner_line(const ged_line& l, bool husband) {
    int id = link_number(GED_KIND_PERSON, l);
    if (!id) return;
    int named = family_partner(cur_family, husband);
    int other = family_partner(cur_family, !husband);
    if (named == 0 || named == id) {
        set_family_partner(cur_family, husband, id);
    } else if (other == 0) {
        set_family_partner(cur_family, !husband, id);
    } else if (other != id) {
        ++spouses_dropped;
        ged_links_note_dropped_spouse(cur_family_id, id);
    }
}

void family_line(const ged_line& l, uint32_t tag) {
    switch (tag) {
    case TAG_HUSB: partner_line(l, true); break;
    case TAG_WIFE: partner_line(l, false); break;
    case TAG_CHIL: child_line(l); break;
    case TAG_MARR: start_event(4, l.level); break;
    default: break;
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
    ged_loss_note(GED_LOSS_SPOUSES, spouses_dropped);
    children_dropped = spouses_dropped = 0;
    if (!cur_family_id) ged_loss_note(GED_LOSS_FAMILIES, 1);
    ged_flush_family();
}

void record_header(int kind, const char* xref, int xref_len, long xref_number) {
    int id;
    if (single_pass) {
        id = ged_ids_take_record(kind, xref, xref_len, xref_number);
        if (id < 0) {
            ged_pass_stopped = true;
            return;
        }
    } else {
        bool renumbered;
        id = ged_ids_record_number(kind, xref, xref_len, &renumbered);
        if (renumbered) ++count_renumbered;
        if (!xref && id) ++count_unnamed;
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

// A record header whose identifier opens with "@" but does not close within
// the line (a blank or a NUL in it, or the line longer than is read) gives the
// record no number, and the record is not kept. It is counted when it is
// a person's or a family's: its last word says so, or the line was cut and
// what it starts lies past what is read.
[[gnu::noinline]] void unreadable_header(const char* line, int len) {
    bool kept_kind = len >= GED_LINE_MAX;
    if (!kept_kind) {
        int end = len;
        while (end > 0 && ged_ends_word(line[end - 1])) --end;
        int start = end;
        while (start > 0 && !ged_ends_word(line[start - 1])) --start;
        uint32_t last_word = ged_tag_code(line + start, end - start);
        kept_kind = last_word == TAG_INDI || last_word == TAG_FAM;
    }
    if (kept_kind) ged_loss_note(GED_LOSS_UNREADABLE_IDS, 1);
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
    marriages_dropped = children_dropped = spouses_dropped = 0;
    ged_losses_reset();
    cur_person_id = cur_family_id = 0;
    family_child_count = 0;
    phrase_field = nullptr;
    start_person();
    count_individuals = count_families = count_last_names = count_renumbered = count_unnamed = 0;
    clear_family();
    clear_person();
}

namespace {

// The words of a line as the file wrote them, for the store of whole lives,
// which keeps every letter and the whole line, where the PC line the records
// are built from is not the file's line itself (not plain ASCII within its
// length); the PC line's words when they cannot be had.
[[gnu::noinline]] void words_as_written(const char* utf8, int utf8_len, const ged_line& pc_words, uint32_t pc_tag,
                                        ged_line* out, uint32_t* tag) {
    *out = pc_words;
    *tag = pc_tag;
    const char* rest;
    int level = ged_line_level(utf8, &rest);
    if (level >= 0) ged_line_words(level, rest, utf8 + utf8_len, out, tag);
}

// A line of version 7 whose PC text is not the line itself: its identifier
// and a pointer it holds are read from the whole line, since they are ASCII
// and may lie past what the PC text keeps of a long line.
[[gnu::noinline]] void pointers_of_whole_line(const char* utf8, int utf8_len, ged_line* l, uint32_t* tag) {
    const char* rest = utf8;
    int level = ged_line_level(utf8, &rest);
    if (level < 0) return;
    ged_line whole;
    uint32_t whole_tag;
    ged_line_words(level, rest, utf8 + utf8_len, &whole, &whole_tag);
    if (whole.xref) {
        l->xref = whole.xref;
        l->xref_len = whole.xref_len;
        l->xref_number = whole.xref_number;
        l->tag = whole.tag;
        l->tag_len = whole.tag_len;
        *tag = whole_tag;
    }
    int len;
    long number;
    if (ged_value_xref_within(whole.value, &len, &number)) {
        l->value = whole.value;
        l->value_len = whole.value_len;
    }
}

// A line as ged_next_line gives it, its length and whether it holds a byte
// above 127; its PC text is what the records are built from. True for a line
// of level 0, the only lines that write records or stop the single pass.
bool build_line(const char* utf8, int utf8_len, bool high) {
    char pc[GED_PC_LINE_ROOM];
    int len = utf8_len;
    const char* line = ged_pc_line(utf8, &len, high, pc);
    const char* rest;
    int level = ged_line_level(line, &rest);
    if (level < 0) return false;
    if (level <= 1) event_code = 0;
    // Only a record header ends a record that builds nothing, whose lines
    // only the store of whole lives may keep.
    if (level > 0 && record_kind == IN_OTHER && !lives_in_shared_record) return false;
    ged_line l;
    uint32_t tag;
    ged_line_words(level, rest, line + len, &l, &tag);
    if (level > 0 && lives_capturing) {
        if (line == utf8) {
            lives_capture_line(l, tag);
        } else {
            ged_line kept;
            uint32_t kept_tag;
            words_as_written(utf8, utf8_len, l, tag, &kept, &kept_tag);
            lives_capture_line(kept, kept_tag);
        }
        if (record_kind == IN_OTHER) return false;
    }
    if (ged_version7 && line != utf8) pointers_of_whole_line(utf8, utf8_len, &l, &tag);
    if (level == 0) {
        if ((l.xref || ged_version7) && tag == TAG_INDI) {
            record_header(GED_KIND_PERSON, l.xref, l.xref_len, l.xref_number);
        } else if ((l.xref || ged_version7) && tag == TAG_FAM) {
            record_header(GED_KIND_FAMILY, l.xref, l.xref_len, l.xref_number);
        } else {
            if (tag == TAG_TRLR)
                flush_pending();
            else if (!l.xref && l.tag[0] == '@')
                unreadable_header(line, len);
            record_kind = IN_OTHER;
        }
        if (lives_capturing && line == utf8) {
            lives_capture_header(l, tag);
        } else if (lives_capturing) {
            ged_line kept;
            uint32_t kept_tag;
            words_as_written(utf8, utf8_len, l, tag, &kept, &kept_tag);
            lives_capture_header(kept, kept_tag);
        }
        return true;
    }
    if (phrase_field) phrase_line(l);
    if (tag == TAG_DATE) {
        if (event_code && level == event_level + 1) store_date_line(l.value, l.value_len, level);
    } else if (record_kind == IN_PERSON) {
        person_line(l, tag);
    } else {
        family_line(l, tag);
    }
    return false;
}

}  // namespace

void ged_build_lines(ged_input* in, bool (*must_end)()) {
    const char* line;
    int len;
    while ((line = ged_next_line(in, &len)))
        if (build_line(line, len, in->line_high) && must_end()) return;
}

void ged_build_end() { flush_pending(); }
