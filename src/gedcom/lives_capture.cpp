// Keeping whole lives while a conversion reads its file: the lines of each
// person and family (names with their parts, events and attributes with what
// lies under them, notes, sources, links to files) and of the NOTE, SOUR and
// OBJE records they point at become the items of their record in the store.
// Values are copied as the bytes the line holds, so that any text the line
// input gives is kept as it is.
#include <cerrno>
#include <cstring>

#include "gedcom/gedcom.h"
#include "gedcom/line_words.h"
#include "lives/lives.h"

bool lives_capturing, lives_in_shared_record;

namespace {

constexpr uint32_t tag(const char (&t)[5]) { return ged_tag_code(t); }
constexpr uint32_t tag(const char (&t)[4]) { return ged_tag_code(t); }

// What a level-1 line opened, to which the lines under it belong.
enum subject_kind {
    SUBJECT_NONE,
    SUBJECT_NAME,
    SUBJECT_TRANSLITERATION,
    SUBJECT_EVENT,
    SUBJECT_MEDIA,
    SUBJECT_SHARED_FILE
};

struct capture_state {
    int kind;  // LIVES_KIND_* of the record being kept, 0 when none is
    uint32_t id;
    subject_kind subject;
    bool media_file;      // a FILE under an inline OBJE: the FORM and TITL under it are the link's
    uint32_t shared_tag;  // NOTE, SOUR or OBJE: the tag of the shared record being kept
    int text_level;       // the level of the line whose text is the last item, which CONT and CONC go on; -1 none
    bool event_on_trial;  // an event of a tag of the file's own: kept only when a DATE or PLAC comes under it
    bool event_kept;
    size_t event_start;
};
capture_state c;

// The value as the line wrote it: after the tag and the one blank that
// parts them, to the end of the line (or a NUL in it), blanks kept.
struct text_span {
    const char* text;
    size_t len;
};
text_span written_value(const ged_line& l) {
    const char* end = l.value + l.value_len;
    const char* p = l.tag + l.tag_len;
    if (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p))) end = static_cast<const char*>(nul);
    return {p, static_cast<size_t>(end - p)};
}

// The identifier the value points at when the value is a pointer and nothing
// more, such as "@N7@"; null otherwise.
const char* pointer_of(const ged_line& l, int* len) {
    long number;
    const char* id = ged_value_xref_within(l.value, len, &number);
    if (!id) return nullptr;
    const char* after = ged_skip_blanks(id + *len + 1);
    return *after ? nullptr : id;
}

void text_item(int code, const ged_line& l) {
    text_span v = written_value(l);
    lives_item(code, v.text, v.len);
    c.text_level = l.level;
}

// A NOTE or SOUR line: a pointer item, or the text that CONT and CONC lines go on.
void note_or_source(int ref_code, int text_code, const ged_line& l) {
    int len;
    if (const char* id = pointer_of(l, &len))
        lives_item(ref_code, id, static_cast<size_t>(len));
    else
        text_item(text_code, l);
}

bool person_event_tag(uint32_t code) {
    switch (code) {
    case tag("BIRT"):
    case tag("CHR"):
    case tag("DEAT"):
    case tag("BURI"):
    case tag("CREM"):
    case tag("ADOP"):
    case tag("BAPM"):
    case tag("BARM"):
    case tag("BASM"):
    case tag("BLES"):
    case tag("CHRA"):
    case tag("CONF"):
    case tag("FCOM"):
    case tag("ORDN"):
    case tag("NATU"):
    case tag("EMIG"):
    case tag("IMMI"):
    case tag("CENS"):
    case tag("PROB"):
    case tag("WILL"):
    case tag("GRAD"):
    case tag("RETI"):
    case tag("EVEN"):
    case tag("FACT"):
    case tag("CAST"):
    case tag("DSCR"):
    case tag("EDUC"):
    case tag("IDNO"):
    case tag("NATI"):
    case tag("NCHI"):
    case tag("NMR"):
    case tag("OCCU"):
    case tag("PROP"):
    case tag("RELI"):
    case tag("RESI"):
    case tag("SSN"):
    case tag("TITL"):
    case tag("BAPL"):
    case tag("CONL"):
    case tag("ENDL"):
    case tag("SLGC"): return true;
    default: return false;
    }
}

bool family_event_tag(uint32_t code) {
    switch (code) {
    case tag("ANUL"):
    case tag("CENS"):
    case tag("DIV"):
    case tag("DIVF"):
    case tag("ENGA"):
    case tag("MARB"):
    case tag("MARC"):
    case tag("MARR"):
    case tag("MARL"):
    case tag("MARS"):
    case tag("RESI"):
    case tag("EVEN"):
    case tag("FACT"):
    case tag("NCHI"):
    case tag("SLGS"): return true;
    default: return false;
    }
}

void start_event(const ged_line& l, bool on_trial) {
    c.event_on_trial = on_trial;
    c.event_kept = false;
    c.event_start = lives_record_size();
    lives_item(LIVES_EVENT, l.tag, static_cast<size_t>(l.tag_len));
    text_span v = written_value(l);
    if (v.len) text_item(LIVES_EVENT_VALUE, l);
    c.subject = SUBJECT_EVENT;
}

void end_subject() {
    if (c.subject == SUBJECT_EVENT && c.event_on_trial && !c.event_kept) lives_record_cut(c.event_start);
    c.subject = SUBJECT_NONE;
    c.media_file = false;
}

void record_line(const ged_line& l, uint32_t code) {
    bool person = c.kind == LIVES_KIND_PERSON;
    end_subject();
    if (code == tag("NAME") && person) {
        text_item(LIVES_NAME, l);
        c.subject = SUBJECT_NAME;
    } else if (code == tag("NOTE") || ged_tag_is(l, "SNOTE")) {
        note_or_source(LIVES_NOTE_REF, LIVES_NOTE, l);
    } else if (code == tag("SOUR")) {
        note_or_source(LIVES_SOURCE_REF, LIVES_SOURCE, l);
    } else if (code == tag("OBJE")) {
        if (person && c.id && (lives_media_persons.empty() || lives_media_persons.back() != c.id))
            lives_media_persons.push_back(c.id);
        int len;
        if (const char* id = pointer_of(l, &len)) {
            lives_item(LIVES_MEDIA_REF, id, static_cast<size_t>(len));
        } else {
            lives_item(LIVES_MEDIA, "", 0);
            c.subject = SUBJECT_MEDIA;
        }
    } else if (person ? person_event_tag(code) : family_event_tag(code)) {
        start_event(l, false);
    } else if (l.tag_len > 1 && l.tag[0] == '_') {
        start_event(l, true);
    }
}

int name_part_code(uint32_t code) {
    switch (code) {
    case tag("GIVN"): return LIVES_GIVEN;
    case tag("SURN"): return LIVES_SURNAME;
    case tag("NPFX"): return LIVES_PREFIX;
    case tag("NSFX"): return LIVES_SUFFIX;
    case tag("NICK"): return LIVES_NICKNAME;
    case tag("SPFX"): return LIVES_SURNAME_PREFIX;
    case tag("TYPE"): return LIVES_NAME_TYPE;
    default: return 0;
    }
}

int event_part_code(uint32_t code) {
    switch (code) {
    case tag("TYPE"): return LIVES_EVENT_TYPE;
    case tag("DATE"): return LIVES_EVENT_DATE;
    case tag("PLAC"): return LIVES_EVENT_PLACE;
    case tag("AGE"): return LIVES_EVENT_AGE;
    case tag("CAUS"): return LIVES_EVENT_CAUSE;
    default: return 0;
    }
}

int media_part_code(uint32_t code) {
    switch (code) {
    case tag("FILE"): return LIVES_MEDIA_FILE;
    case tag("FORM"): return LIVES_MEDIA_FORM;
    case tag("TITL"): return LIVES_MEDIA_TITLE;
    default: return 0;
    }
}

void event_part(const ged_line& l, uint32_t code) {
    if (int part = event_part_code(code)) {
        text_item(part, l);
        c.event_kept |= part == LIVES_EVENT_DATE || part == LIVES_EVENT_PLACE;
    } else if (code == tag("NOTE") || ged_tag_is(l, "SNOTE")) {
        note_or_source(LIVES_EVENT_NOTE_REF, LIVES_EVENT_NOTE, l);
    } else if (code == tag("SOUR")) {
        note_or_source(LIVES_EVENT_SOURCE_REF, LIVES_EVENT_SOURCE, l);
    }
}

// A line under a level-1 line of a person or a family.
void part_line(const ged_line& l, uint32_t code) {
    int part;
    if (l.level == 2 && c.subject == SUBJECT_NAME && code == tag("TRAN")) {
        // A transliteration is a name of its own, its parts one level down;
        // the parts of the name written after it are not kept.
        text_item(LIVES_NAME, l);
        lives_item(LIVES_NAME_TYPE, "TRAN", 4);
        c.subject = SUBJECT_TRANSLITERATION;
    } else if (l.level == 2 && c.subject == SUBJECT_NAME && (part = name_part_code(code))) {
        text_item(part, l);
    } else if (l.level == 3 && c.subject == SUBJECT_TRANSLITERATION && (part = name_part_code(code)) &&
               part != LIVES_NAME_TYPE) {
        text_item(part, l);
    } else if (l.level == 2 && c.subject == SUBJECT_EVENT) {
        event_part(l, code);
    } else if (c.subject == SUBJECT_MEDIA && (part = media_part_code(code)) &&
               (l.level == 2 || (l.level == 3 && c.media_file && part != LIVES_MEDIA_FILE))) {
        if (l.level == 2) c.media_file = part == LIVES_MEDIA_FILE;
        text_item(part, l);
    }
}

// A line of a shared record below its header: a SOUR's title, an OBJE's file
// with its form and title (under the file or beside it).
void shared_line(const ged_line& l, uint32_t code) {
    if (l.level == 1) c.subject = code == tag("FILE") ? SUBJECT_SHARED_FILE : SUBJECT_NONE;
    bool under_file = l.level == 2 && c.subject == SUBJECT_SHARED_FILE;
    if (c.shared_tag == tag("SOUR")) {
        if (code == tag("TITL") && l.level == 1) text_item(LIVES_TEXT, l);
    } else if (c.shared_tag == tag("OBJE")) {
        int part = media_part_code(code);
        if (part && (l.level == 1 || (under_file && part != LIVES_MEDIA_FILE))) text_item(part, l);
    }
}

void end_record() {
    end_subject();
    if (c.kind == LIVES_KIND_SHARED || (c.kind && c.id))
        lives_record_end(c.kind, c.id);
    else
        lives_record_drop();
    c.kind = 0;
    lives_in_shared_record = false;
}

}  // namespace

void lives_capture_begin() {
    lives_capturing = false;
    lives_in_shared_record = false;
    c = capture_state{};
    c.text_level = -1;
    lives_media_persons.clear();
    if (preview_mode || !database_stage_active()) return;
    if (!lives_write_begin(database_stage_dir())) {
        database_note_write_error(errno);
        return;
    }
    lives_capturing = true;
}

void lives_capture_header(const ged_line& l, uint32_t code) {
    end_record();
    c.text_level = -1;
    if (ged_build_stopped()) return;
    // Only records of version 7 may lack an identifier.
    if (code == tag("INDI") && (l.xref || ged_version7)) {
        c.kind = LIVES_KIND_PERSON;
        c.id = static_cast<uint32_t>(cur_person_id);
    } else if (code == tag("FAM") && (l.xref || ged_version7)) {
        c.kind = LIVES_KIND_FAMILY;
        c.id = static_cast<uint32_t>(cur_family_id);
    } else if (l.xref &&
               (code == tag("NOTE") || code == tag("SOUR") || code == tag("OBJE") || ged_tag_is(l, "SNOTE"))) {
        // A shared note of version 7 is kept as a NOTE record is.
        c.kind = LIVES_KIND_SHARED;
        c.id = 0;
        c.shared_tag = code ? code : tag("NOTE");
        lives_item(LIVES_KEY, l.xref, static_cast<size_t>(l.xref_len));
        if (c.shared_tag == tag("NOTE")) text_item(LIVES_TEXT, l);
        lives_in_shared_record = true;
    }
}

void lives_capture_line(const ged_line& l, uint32_t code) {
    if (!c.kind) return;
    if (code == tag("CONT") || code == tag("CONC")) {
        if (c.text_level < 0 || l.level != c.text_level + 1) return;
        if (code == tag("CONT")) lives_item_extend("\n", 1);
        text_span v = written_value(l);
        lives_item_extend(v.text, v.len);
        return;
    }
    c.text_level = -1;
    if (c.kind == LIVES_KIND_SHARED)
        shared_line(l, code);
    else if (l.level == 1)
        record_line(l, code);
    else
        part_line(l, code);
}

bool lives_capture_end(bool built) {
    if (!lives_capturing) return true;
    lives_capturing = false;
    if (!built) {
        lives_write_abandon();
        return true;
    }
    end_record();
    return lives_write_end();
}
