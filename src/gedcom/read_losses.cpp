// The counts of what the fixed records could not hold and of the characters
// that could not be read, and the rows that say them.
#include <cstdio>
#include <cstring>

#include "gedcom/gedcom.h"

int ged_loss_records[GED_LOSS_KINDS], ged_loss_items[GED_LOSS_KINDS];
int ged_charset_found;
long ged_unreadable_found;

namespace {

// The texts of a row, for one record and for several: for several, a %d is
// the count of records, a second %d that of the items and a third that of the
// records without items; for one, the first is that of the items and the second
// the records without items. A {limit} is the text's limit, one of the record
// format's, written with commas between thousands.
struct loss_text {
    const char* one;
    const char* many;
    int limit;
};
const loss_text loss_texts[GED_LOSS_KINDS] = {
    {"    1 family had more than {limit} children: %d not kept.",
     "    %d families had more than {limit} children: %d not kept.", FAMILY_CHILD_SLOTS},
    {"    1 person had more than {limit} marriages: %d not kept.",
     "    %d persons had more than {limit} marriages: %d not kept.", PERSON_SPOUSE_SLOTS},
    {"    1 name was longer than its field and was cut.", "    %d names were longer than their fields and were cut.",
     0},
    {"    1 person beyond the {limit} the database holds was not kept.",
     "    %d persons beyond the {limit} the database holds were not kept.", MAX_RECORD_ID},
    {"    1 family beyond the {limit} the database holds was not kept.",
     "    %d families beyond the {limit} the database holds were not kept.", MAX_RECORD_ID},
    {"    1 family had more than 2 spouses: %d not kept.", "    %d families had more than 2 spouses: %d not kept.", 0},
    {"    1 date was longer than its field: %d shortened, %d cut.",
     "    %d dates were longer than their field: %d shortened, %d cut.", 0},
    {"    1 record had an unreadable identifier and was not kept.",
     "    %d records had unreadable identifiers and were not kept.", 0},
};

// A limit, which is not negative, written with a comma between each three
// digits from the right: 32,767.
void write_grouped(char* text, int size, int n) {
    int len = std::snprintf(text, static_cast<size_t>(size), "%d", n);
    int commas = (len - 1) / 3;
    if (len <= 0 || len + commas >= size) return;
    for (int from = len - 1, to = len + commas, digits = 0; from >= 0; --from, ++digits) {
        if (digits && digits % 3 == 0) text[--to] = ',';
        text[--to] = text[from];
    }
    text[len + commas] = 0;
}

// The format of a row: the text with its {limit} filled in.
void row_format(char* format, int size, const char* text, int limit) {
    static constexpr char PLACE[] = "{limit}";
    const char* at = std::strstr(text, PLACE);
    if (!at) {
        std::snprintf(format, static_cast<size_t>(size), "%s", text);
        return;
    }
    char number[sizeof "2,147,483,647"];
    write_grouped(number, sizeof number, limit);
    std::snprintf(format, static_cast<size_t>(size), "%.*s%s%s", static_cast<int>(at - text), text, number,
                  at + sizeof PLACE - 1);
}

}  // namespace

void ged_losses_reset() {
    for (int k = 0; k < GED_LOSS_KINDS; ++k) ged_loss_records[k] = ged_loss_items[k] = 0;
}

void ged_loss_note(int kind, int items) {
    if (items > 0) ged_loss_count(kind, items);
}

void ged_loss_count(int kind, int items) {
    ++ged_loss_records[kind];
    ged_loss_items[kind] += items;
}

// What the 16-bit records lose that the wide ones keep: the preview counts it
// as a reading in 16 bits does, and the conversion writes it wide.
static bool ged_loss_kept_when_wide(int kind) {
    return kind == GED_LOSS_CHILDREN || kind == GED_LOSS_MARRIAGES || kind == GED_LOSS_PERSONS ||
           kind == GED_LOSS_FAMILIES;
}

int ged_result_rows(char (*rows)[GED_RESULT_ROW]) {
    int n = 0;
    if (ged_wide_reason[0]) std::snprintf(rows[n++], GED_RESULT_ROW, "%s", ged_wide_reason);
    if (count_renumbered)
        std::snprintf(rows[n++], GED_RESULT_ROW, "    %d record%s given new numbers.", count_renumbered,
                      count_renumbered == 1 ? "" : "s");
    if (count_unnamed)
        std::snprintf(rows[n++], GED_RESULT_ROW, "    %d record%s without an identifier given numbers.", count_unnamed,
                      count_unnamed == 1 ? "" : "s");
    for (int k = 0; k < GED_LOSS_KINDS; ++k) {
        int records = ged_loss_records[k];
        if (!records || (ged_wide_reason[0] && ged_loss_kept_when_wide(k))) continue;
        int items = ged_loss_items[k];
        char format[2 * GED_RESULT_ROW];
        row_format(format, sizeof format, records == 1 ? loss_texts[k].one : loss_texts[k].many, loss_texts[k].limit);
        if (records == 1)
            std::snprintf(rows[n++], GED_RESULT_ROW, format, items, records - items);
        else
            std::snprintf(rows[n++], GED_RESULT_ROW, format, records, items, records - items);
    }
    return n;
}

void ged_charset_row(char* row, int size) {
    int n = std::snprintf(row, static_cast<size_t>(size), "Character set: %s", ged_charset_name(ged_charset_found));
    if (ged_unreadable_found && n > 0 && n < size)
        std::snprintf(row + n, static_cast<size_t>(size - n), ", %ld character%s unreadable", ged_unreadable_found,
                      ged_unreadable_found == 1 ? "" : "s");
}
