// Telling a GEDCOM file from any other before anything is made from it: its
// first record, after a byte order mark and blank lines, is the header
// "0 HEAD", read in whatever character set the file is written in.
#include "gedcom/gedcom.h"
#include "gedcom/line_words.h"

// An input of its own, so that the look at the file's start leaves the
// reader's input alone.
static ged_input probe;

bool ged_starts_with_head(FILE* file) {
    ged_input_open(&probe, file);
    // "0 HEAD" is ASCII in every 8-bit set: a set left to be settled by the
    // file's bytes above 127 is taken as ANSI here, since settling it would read
    // the whole file, as the reading then does again.
    if (probe.decoder.tentative) {
        probe.decoder.charset = GED_CS_ANSI;
        probe.decoder.tentative = false;
    }
    bool head = false;
    int len;
    while (const char* utf8 = ged_next_line(&probe, &len)) {
        char pc[GED_PC_LINE_ROOM];
        const char* line = ged_pc_line(utf8, &len, probe.line_high, pc);
        if (!*ged_skip_blanks(line)) continue;
        ged_line l;
        ged_parse_line(line, &l);
        head = l.level == 0 && !l.xref && ged_tag_is(l, "HEAD");
        break;
    }
    std::rewind(file);
    return head;
}
