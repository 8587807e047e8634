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
// Shows the list with the bar on the person on offer: the id chosen with
// Enter, 0 on Esc or when no memory was had.
int pick_from_matches(int typed_words, int on_offer);
