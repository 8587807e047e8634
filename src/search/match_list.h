// Every person that the typed name matches, at once in a pick list: L at the
// question of the subject search.
#pragma once

// Most persons the list holds; its title tells when more matched.
constexpr int MATCH_LIST_MAX = 5000;

// The matches in the order the walk offers them: ids into ids (room for
// MATCH_LIST_MAX), whether each only sounds alike into alike; the number of
// persons that matched, which may be more than were kept. The walk's index
// cursor and cur_person are left where this walk left them.
int collect_matches(int typed_words, int* ids, bool* alike);
// The list's entries ("Mary Ann Smith  1847-1901", a sounds-alike one
// marked) with their ids in ids (room for MATCH_LIST_MAX) and their number in
// listed: allocated, ended by a null pointer, for free_match_entries; null
// when memory ran out.
char** match_entries(int typed_words, int* ids, int* listed);
void free_match_entries(char** entries, int count);
// Shows the list with the bar on the person on offer: the id chosen with
// Enter, 0 on Esc or when no memory was had.
int pick_from_matches(int typed_words, int on_offer);
