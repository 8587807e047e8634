// Record numbers from identifiers. A record keeps the number its identifier
// reads unless that number is out of range or an earlier record of its kind
// with another identifier keeps it; such records get the lowest numbers that no
// identifier keeps, and every link to them follows. The tables have a fixed
// size, so memory does not grow with the file.
#include <cstdlib>
#include <cstring>

#include "gedcom/gedcom.h"

namespace {

constexpr int MAP_SLOTS = 2 * (GED_MAX_ID + 1);  // power of two, twice the numbers there are
static_assert((MAP_SLOTS & (MAP_SLOTS - 1)) == 0);

struct map_slot {
    char text[GED_ID_TEXT];
    record_id number;  // 0 until assigned, and when no number was left
    bool used;
};

// Identifiers whose records are renumbered; most files have none, so this
// part is taken only when the first such record is noted.
struct renumber_table {
    map_slot map[MAP_SLOTS];
    int order[GED_MAX_ID];  // their slots in file order
};

struct id_tables {
    // The identifier that keeps each number, as the place of its text in
    // keeper_texts; 0, the place of "", while free. The texts lie one after
    // another, so a reading touches only the memory its identifiers take; the
    // room is enough for every number to keep the longest identifier.
    int32_t keeper_at[GED_MAX_ID + 1];
    char keeper_texts[1 + (GED_MAX_ID + 1) * GED_ID_TEXT];
    int32_t keeper_texts_used;  // from 1 on: "" at the start
    bool kept[GED_MAX_ID + 1];
    int highest_kept;            // kept and keeper_at are clear above it
    renumber_table* renumbered;  // null until needed
    int next_unnamed;            // the number the next record without an identifier gets
};

// The tables of both kinds live as long as the program, and each reading
// clears what the one before it set: the pages that a large file's numbers
// touch are had once, not again at each reading.
id_tables tables_memory[2];
id_tables* tables[2];  // while a reading uses them

void keep(id_tables* t, long n) {
    t->kept[n] = true;
    if (n > t->highest_kept) t->highest_kept = static_cast<int>(n);
}

// The length of an identifier's text that tells it apart.
int id_text_length(int len) { return len < GED_ID_TEXT - 1 ? len : GED_ID_TEXT - 1; }

void copy_id(char* to, const char* id, int len) {
    len = id_text_length(len);
    std::memcpy(to, id, len);
    to[len] = 0;
}

unsigned hash_id(const char* text) {
    unsigned h = 2166136261u;
    for (; *text; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 16777619u;
    return h;
}

// The slot of the identifier, or of the free slot where it belongs.
map_slot* find_slot(id_tables* t, const char* text) {
    map_slot* map = t->renumbered->map;
    unsigned i = hash_id(text) & (MAP_SLOTS - 1);
    while (map[i].used && std::strcmp(map[i].text, text) != 0) i = (i + 1) & (MAP_SLOTS - 1);
    return &map[i];
}

// Whether the identifier that keeps number n has this text; len as id_text_length gives it.
bool keeper_is(const id_tables* t, long n, const char* id, int len) {
    const char* keeper = t->keeper_texts + t->keeper_at[n];
    return std::memcmp(keeper, id, len) == 0 && keeper[len] == 0;
}

void set_keeper_text(id_tables* t, long n, const char* id, int len) {
    int32_t at = t->keeper_texts_used;
    std::memcpy(t->keeper_texts + at, id, len);
    t->keeper_texts[at + len] = 0;
    t->keeper_at[n] = at;
    t->keeper_texts_used = at + len + 1;
}

// True when the record with this identifier and number keeps the number: it
// is in range and the first record of its kind that reads it, or has the
// same identifier text as that one.
bool keeps_number(id_tables* t, const char* id, int len, long n) {
    if (!ged_id_usable(n)) return false;
    len = id_text_length(len);
    if (!t->kept[n]) {
        keep(t, n);
        set_keeper_text(t, n, id, len);
        return true;
    }
    return keeper_is(t, n, id, len);
}

}  // namespace

int ged_ids_renumbered[2];

void ged_ids_begin() {
    if (records_wide) return ged_wide_ids_begin();
    for (int kind = GED_KIND_PERSON; kind <= GED_KIND_FAMILY; ++kind) {
        id_tables* t = &tables_memory[kind];
        const size_t numbers = static_cast<size_t>(t->highest_kept) + 1;
        std::memset(t->keeper_at, 0, numbers * sizeof t->keeper_at[0]);
        std::memset(t->kept, 0, numbers * sizeof t->kept[0]);
        t->highest_kept = 0;
        t->keeper_texts_used = 1;
        t->renumbered = nullptr;
        tables[kind] = t;
    }
    ged_ids_renumbered[GED_KIND_PERSON] = ged_ids_renumbered[GED_KIND_FAMILY] = 0;
}

void ged_ids_end() {
    if (records_wide) return ged_wide_ids_end();
    for (auto& t : tables) {
        if (!t) continue;
        std::free(t->renumbered);
        t->renumbered = nullptr;
        t = nullptr;
    }
}

int ged_ids_take_record(int kind, const char* id, int len, long number) {
    if (records_wide) return ged_wide_ids_take_record(kind, id, len, number);
    if (!id) return -1;
    return keeps_number(tables[kind], id, len, number) ? static_cast<int>(number) : -1;
}

int ged_ids_note_record(int kind, const char* id, int len) {
    if (records_wide) {
        ged_wide_ids_note_record(kind, id, len);
        return 1;
    }
    id_tables* t = tables[kind];
    if (!id) return 1;
    char text[GED_ID_TEXT];
    copy_id(text, id, len);
    if (keeps_number(t, id, len, ged_xref_number(id, len))) return 1;
    if (!t->renumbered) {
        t->renumbered = static_cast<renumber_table*>(std::calloc(1, sizeof(renumber_table)));
        if (!t->renumbered) return 0;
    }
    map_slot* s = find_slot(t, text);
    // Past GED_MAX_ID identifiers no number could be had for them anyway.
    int& count = ged_ids_renumbered[kind];
    if (s->used || count == GED_MAX_ID) return 1;
    s->used = true;
    std::strcpy(s->text, text);
    s->number = 0;
    t->renumbered->order[count++] = static_cast<int>(s - t->renumbered->map);
    return 1;
}

void ged_ids_assign() {
    if (records_wide) return ged_wide_ids_assign();
    for (int kind = GED_KIND_PERSON; kind <= GED_KIND_FAMILY; ++kind) {
        id_tables* t = tables[kind];
        int next = 1;
        for (int i = 0; i < ged_ids_renumbered[kind]; ++i) {
            while (next <= GED_MAX_ID && t->kept[next]) ++next;
            if (next > GED_MAX_ID) break;
            t->renumbered->map[t->renumbered->order[i]].number = static_cast<record_id>(next);
            keep(t, next);  // taken: no later record gets it
        }
        t->next_unnamed = t->highest_kept + 1;
    }
}

int ged_ids_record_number(int kind, const char* id, int len, bool* renumbered) {
    if (records_wide) return ged_wide_ids_record_number(kind, id, len, renumbered);
    id_tables* t = tables[kind];
    *renumbered = false;
    if (!id) return t->next_unnamed <= GED_MAX_ID ? t->next_unnamed++ : 0;
    char text[GED_ID_TEXT];
    copy_id(text, id, len);
    if (ged_ids_renumbered[kind]) {
        map_slot* s = find_slot(t, text);
        if (s->used) {
            *renumbered = s->number != 0;
            return s->number;
        }
    }
    long n = ged_xref_number(id, len);
    if (ged_id_usable(n) && keeper_is(t, n, id, id_text_length(len))) return static_cast<int>(n);
    return 0;
}

int ged_ids_renumbered_link(int kind, const char* id, int len, long number) {
    if (records_wide) return ged_wide_ids_renumbered_link(kind, id, len, number);
    char text[GED_ID_TEXT];
    copy_id(text, id, len);
    map_slot* s = find_slot(tables[kind], text);
    if (s->used) return s->number;
    return ged_id_usable(number) ? static_cast<int>(number) : 0;
}
