// Record numbers from identifiers in the wide format, by the rules of the
// 16-bit ones (xref_ids.cpp) over the numbers the wide records hold: a record
// keeps the number its identifier reads unless an earlier record of its kind
// with another identifier keeps it or it reads none, and such records get the
// lowest numbers no identifier keeps. The keeper of a number is known by a
// hash of its identifier's text, held by number for the numbers files use
// (up to DENSE_NUMBERS, memory only as far as the highest), in a map above.
#include <string>
#include <unordered_map>
#include <vector>

#include "gedcom/gedcom.h"

namespace {

constexpr long DENSE_NUMBERS = 1L << 24;

struct wide_id_table {
    std::vector<uint32_t> keeper_by_number;             // 0 while free
    std::unordered_map<int32_t, uint32_t> keeper_above;  // numbers from DENSE_NUMBERS on
    std::unordered_map<std::string, int32_t> renumbered;  // identifier text: its new number, 0 for none
    std::vector<const std::string*> order;                // the renumbered, in file order
    long highest_kept;
    long next_unnamed;
};
wide_id_table tables[2];

// The identifier's text that tells it apart, as the 16-bit numbering cuts it.
std::string id_text(const char* id, int len) {
    return std::string(id, static_cast<size_t>(len < GED_ID_TEXT - 1 ? len : GED_ID_TEXT - 1));
}

// Never 0, so that 0 marks a free number.
uint32_t hash_text(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h | 1u;
}

uint32_t keeper_of(const wide_id_table& t, long n) {
    if (n < DENSE_NUMBERS) return n < static_cast<long>(t.keeper_by_number.size()) ? t.keeper_by_number[n] : 0;
    auto at = t.keeper_above.find(static_cast<int32_t>(n));
    return at == t.keeper_above.end() ? 0 : at->second;
}

void set_keeper(wide_id_table& t, long n, uint32_t hash) {
    if (n < DENSE_NUMBERS) {
        if (n >= static_cast<long>(t.keeper_by_number.size()))
            t.keeper_by_number.resize(static_cast<size_t>(std::max(n + 1, 2 * static_cast<long>(t.keeper_by_number.size()))));
        t.keeper_by_number[n] = hash;
    } else {
        t.keeper_above[static_cast<int32_t>(n)] = hash;
    }
    if (n > t.highest_kept) t.highest_kept = n;
}

// As keeps_number of the 16-bit numbering.
bool keeps_number(wide_id_table& t, const char* id, int len, long n) {
    if (!ged_id_usable(n)) return false;
    const uint32_t hash = hash_text(id_text(id, len)), keeper = keeper_of(t, n);
    if (keeper == 0) set_keeper(t, n, hash);
    return keeper == 0 || keeper == hash;
}

}  // namespace

void ged_wide_ids_begin() {
    for (auto& t : tables) {
        t.keeper_by_number.clear();
        t.keeper_above.clear();
        t.renumbered.clear();
        t.order.clear();
        t.highest_kept = 0;
        t.next_unnamed = 1;
    }
    ged_ids_renumbered[GED_KIND_PERSON] = ged_ids_renumbered[GED_KIND_FAMILY] = 0;
}

void ged_wide_ids_end() {
    for (auto& t : tables) {
        t.keeper_by_number = {};
        t.keeper_above = {};
        t.renumbered = {};
        t.order = {};
    }
}

int ged_wide_ids_take_record(int kind, const char* id, int len, long number) {
    if (!id) return -1;
    return keeps_number(tables[kind], id, len, number) ? static_cast<int>(number) : -1;
}

void ged_wide_ids_note_record(int kind, const char* id, int len) {
    wide_id_table& t = tables[kind];
    if (!id || keeps_number(t, id, len, ged_xref_number(id, len))) return;
    auto [at, added] = t.renumbered.try_emplace(id_text(id, len), 0);
    if (added) t.order.push_back(&at->first);
    ged_ids_renumbered[kind] = static_cast<int>(t.order.size());
}

void ged_wide_ids_assign() {
    for (auto& t : tables) {
        long next = 1;
        for (const std::string* text : t.order) {
            while (next <= GED_WIDE_MAX_ID && keeper_of(t, next)) ++next;
            if (next > GED_WIDE_MAX_ID) break;
            t.renumbered[*text] = static_cast<int32_t>(next);
            set_keeper(t, next, 1);  // taken: no later record gets it
        }
        t.next_unnamed = t.highest_kept + 1;
    }
}

int ged_wide_ids_record_number(int kind, const char* id, int len, bool* renumbered) {
    wide_id_table& t = tables[kind];
    *renumbered = false;
    if (!id) return t.next_unnamed <= GED_WIDE_MAX_ID ? static_cast<int>(t.next_unnamed++) : 0;
    const std::string text = id_text(id, len);
    if (!t.renumbered.empty()) {
        auto at = t.renumbered.find(text);
        if (at != t.renumbered.end()) {
            *renumbered = at->second != 0;
            return at->second;
        }
    }
    long n = ged_xref_number(id, len);
    return ged_id_usable(n) && keeper_of(t, n) == hash_text(text) ? static_cast<int>(n) : 0;
}

int ged_wide_ids_renumbered_link(int kind, const char* id, int len, long number) {
    const wide_id_table& t = tables[kind];
    auto at = t.renumbered.find(id_text(id, len));
    if (at != t.renumbered.end()) return at->second;
    return ged_id_usable(number) ? static_cast<int>(number) : 0;
}
