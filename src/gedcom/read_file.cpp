// Reading a whole GEDCOM file: a first pass notes every record's identifier
// so that unusable numbers can be replaced before any link is read; the second
// pass builds and writes the records, and then the links that were written on
// one side only get their other side.
#include "gedcom/gedcom.h"

static ged_input input;

int ged_read_file(FILE* file) {
    if (!ged_ids_begin()) return -1;
    ged_input_open(&input, file);
    char* line;
    int len;
    while ((line = ged_next_header_line(&input, &len))) {
        ged_line l;
        ged_parse_line(line, &l);
        if (l.level != 0 || !l.xref) continue;
        int noted = 1;
        if (ged_tag_is(l, "INDI"))
            noted = ged_ids_note_record(GED_KIND_PERSON, l.xref, l.xref_len);
        else if (ged_tag_is(l, "FAM"))
            noted = ged_ids_note_record(GED_KIND_FAMILY, l.xref, l.xref_len);
        if (!noted) {
            ged_ids_end();
            return -1;
        }
    }
    ged_ids_assign();
    if (!ged_links_begin()) {
        ged_ids_end();
        return -1;
    }
    ged_input_rewind(&input);
    ged_build_begin();
    while ((line = ged_next_line(&input, &len))) ged_build_line(line);
    ged_build_end();
    ged_links_complete();
    ged_links_end();
    ged_ids_end();
    return 0;
}
