// The conversion's side of the wide format: the spouse families and children
// of each record gathered into one list of links written as links.dta, and
// the choice of the format.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "gedcom/gedcom.h"

bool ged_wide_wanted;
char ged_wide_reason[GED_RESULT_ROW];
// Ids of all listed records, back to back; a record holds only a start index and a count into it,
// so entries must not move once listed.
std::vector<int32_t> ged_wide_lists;

namespace {

std::vector<int32_t> pending_spouses, pending_children;

// Returns the index of the first id appended: with 5 ids present, adding 2 returns 5 and leaves 7.
// An empty list returns the current size and adds nothing.
int32_t append_list(std::vector<int32_t>& ids) {
    const auto start = static_cast<int32_t>(ged_wide_lists.size());
    ged_wide_lists.insert(ged_wide_lists.end(), ids.begin(), ids.end());
    ids.clear();
    return start;
}

}  // namespace

void ged_wide_begin() {
    ged_wide_lists.clear();
    pending_spouses.clear();
    pending_children.clear();
}

void ged_wide_note_spouse_family(int id) { pending_spouses.push_back(id); }
void ged_wide_note_child(int id) { pending_children.push_back(id); }

void ged_wide_list_person() {
    // Taken before the call below, because append_list empties the pending list.
    const auto count = static_cast<int32_t>(pending_spouses.size());
    set_person_spouse_list(cur_person.links, append_list(pending_spouses), count);
}

void ged_wide_list_family() {
    const auto count = static_cast<int32_t>(pending_children.size());
    set_family_child_list(cur_family.links, append_list(pending_children), count);
}

bool ged_wide_write_links() {
    std::string path = std::string(database_created_dir()) + "/" + WIDE_LINKS_NAME;
    FILE* f = database_host_fopen(path.c_str(), "w+b");
    if (!f) return false;
    std::vector<uint8_t> bytes(ged_wide_lists.size() * 4);
    // Entry i lands at byte 4 * i, so a list starting at 5 begins at byte 20.
    for (size_t i = 0; i < ged_wide_lists.size(); ++i) put_wide_id(bytes.data() + 4 * i, ged_wide_lists[i]);
    // A tree without links has empty lists, and no bytes to write.
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes
    // buffered bytes, so its failure counts too.
    written = std::fclose(f) == 0 && written;
    ged_wide_lists.clear();
    ged_wide_lists.shrink_to_fit();
    return written;
}

bool ged_wide_needed() {
    const struct {
        int kind;
        const char* why;
    } limits[] = {
        {GED_LOSS_PERSONS, "more than 32,767 persons"},
        {GED_LOSS_FAMILIES, "more than 32,767 families"},
        {GED_LOSS_CHILDREN, "a family of more than 15 children"},
        {GED_LOSS_MARRIAGES, "a person of more than 5 marriages"},
    };
    // The first limit exceeded, in table order, supplies the reason; when none is, ged_wide_reason
    // keeps its earlier text.
    for (const auto& limit : limits) {
        if (!ged_loss_records[limit.kind]) continue;
        std::snprintf(ged_wide_reason, sizeof ged_wide_reason, "    Wide database: %s.", limit.why);
        return true;
    }
    return false;
}
