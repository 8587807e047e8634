// Reading a whole GEDCOM file. Most files are read in a single pass that
// builds and writes each record as it goes. A record whose number is unusable
// (out of range, or kept by an earlier record of its kind) must be given a
// new one that no identifier of the whole file keeps, and links read before
// it may name it: such a file is read again from the start in two passes,
// the first noting every record's identifier, the second building the
// records, so that the output is the same as if it had been read so always.
// Then the links that were written on one side only get their other side.
#include <cerrno>
#include <cstdio>

#include "gedcom/gedcom.h"

static ged_input input;
bool ged_version7;

// Set by a reading in format 1 that lost what format 2 keeps.
static bool wide_needed;

static bool write_failed() { return !preview_mode && database_store_failed(); }

// The first of the two passes: 0 when the table of renumbered records cannot be had.
static int note_every_record() {
    char* line;
    int len;
    while ((line = ged_next_header_line(&input, &len))) {
        char pc[GED_PC_LINE_ROOM];
        ged_line l;
        // The identifiers of version 7 are ASCII, and its lines may be long.
        ged_parse_line(ged_version7 ? line : ged_pc_line(line, &len, input.line_high, pc), &l);
        if (l.level != 0 || (!l.xref && !ged_version7)) continue;
        int noted = 1;
        if (ged_tag_is(l, "INDI"))
            noted = ged_ids_note_record(GED_KIND_PERSON, l.xref, l.xref_len);
        else if (ged_tag_is(l, "FAM"))
            noted = ged_ids_note_record(GED_KIND_FAMILY, l.xref, l.xref_len);
        if (!noted) return 0;
    }
    return 1;
}

// The record buffers as the reading found them. Clearing a record empties
// its texts but leaves the bytes after each end as they were, and those
// bytes are written with it: a reading that starts again starts from them.
static indiv_rec person_at_start;
static fam_rec family_at_start;

// Forgets what the stopped single pass made: the name list, or the files.
static bool start_output_again() {
    cur_person = person_at_start;
    cur_family = family_at_start;
    ged_reset_counters();
    if (preview_mode) return preview_names_begin() == 1;
    // Closing the files forgets the format of the records they held.
    const bool wide = records_wide;
    const bool made = database_recreate_files();
    records_wide = wide;
    return made;
}

// A conversion in 16 bits that has met a person past their limit is read
// again wide whatever follows, and the wide reason names persons first: the
// rest of the file is not read for nothing.
static bool narrow_cannot_hold() {
    return !records_wide && !preview_mode && ged_loss_records[GED_LOSS_PERSONS] > 0;
}

// A write that failed ends the reading: nothing after it could be kept.
static bool reading_must_end() { return ged_build_stopped() || write_failed() || narrow_cannot_hold(); }

// The records' lines from where the input stands, built with record numbers
// from a single pass or from the tables of two; false when the single pass
// stopped at a record to renumber.
static bool build_records(bool one_pass) {
    ged_build_begin(one_pass);
    lives_capture_begin();
    if (!preview_mode) database_store_begin();
    if (!write_failed()) ged_build_lines(&input, reading_must_end);
    const bool stopped = ged_build_stopped();
    const bool too_large = narrow_cannot_hold();
    const bool built = !stopped && !too_large && !write_failed();
    if (built) ged_build_end();
    // The links are worked out while the last records are being stored.
    if (!preview_mode) database_store_finish();
    // Only what the file's own lines named counts for the choice of format:
    // the other sides that working out the links adds find room or not in
    // either format alike. Preview says so as the conversion would.
    if ((built || too_large) && !records_wide) wide_needed = ged_wide_needed();
    if (built) ged_links_work_out();
    if (!preview_mode) database_store_end();
    if (!lives_capture_end(built && !write_failed())) database_note_write_error(errno);
    if (write_failed()) {
        ged_show_counters();
        return true;
    }
    if (stopped) return false;
    if (too_large) return true;
    if (!ged_links_complete()) database_note_write_error(errno);
    ged_show_counters();
    return true;
}

// The set the reading found: a set guessed at the start is settled by the
// file's first byte above 127.
static void note_charset() {
    ged_charset_found = input.decoder.charset;
    ged_unreadable_found = input.decoder.unreadable;
}

// The reading in the current format, from the file's start: the input is
// opened for the first reading and rewound for one that starts again.
static int read_in_format(FILE* file, bool again) {
    ged_ids_begin();
    ged_links_begin();
    if (records_wide) ged_wide_begin();
    if (again)
        ged_input_rewind(&input);
    else
        ged_input_open(&input, file);
    ged_version7 = ged_header_says_version7(input.decoder.raw, input.decoder.raw_len);
    note_charset();
    ged_show_charset();
    person_at_start = cur_person;
    family_at_start = cur_family;
    bool built = build_records(true);
    ged_links_end();
    ged_ids_end();
    note_charset();
    if (built) return write_failed() ? -2 : 0;
    ged_ids_begin();
    ged_input_rewind(&input);
    if (!note_every_record() || !start_output_again()) {
        ged_ids_end();
        return write_failed() ? -2 : -1;
    }
    ged_links_begin();
    // The lists the stopped pass gathered are not the records'.
    if (records_wide) ged_wide_begin();
    ged_ids_assign();
    ged_input_rewind(&input);
    build_records(false);
    ged_links_end();
    ged_ids_end();
    note_charset();
    return write_failed() ? -2 : 0;
}

// A conversion writes format 1 unless asked for format 2; a tree that format
// 1 could not hold whole is read again in format 2.
int ged_read_file(FILE* file) {
    records_wide = !preview_mode && ged_wide_wanted;
    ged_wide_reason[0] = 0;
    if (records_wide) std::snprintf(ged_wide_reason, sizeof ged_wide_reason, "%s", "    Wide database: asked for.");
    wide_needed = false;
    int result = read_in_format(file, false);
    if (result != 0 || records_wide || preview_mode || !wide_needed) return result;
    records_wide = true;
    if (!start_output_again()) return write_failed() ? -2 : -1;
    return read_in_format(file, true);
}
