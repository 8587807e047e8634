// The persons a typed line names, found as the subject search finds them but
// all at once, for the answers given without a screen.
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "db/database.h"
#include "search/name_match.h"
#include "search/subject_search.h"

namespace {

// One walk over the persons as the search makes it: the matches, or when
// none, the kept ones of the first class met.
int matches_of_walk(int typed_words, int* ids, int max) {
    forget_kept();
    records_read = 0;
    index_first(&ind_index);
    int step = index_next(&person_entry, &ind_index);
    int count = 0;
    for (int id; (id = next_candidate(step, false, typed_words)) != 0;) {
        if (count < max) ids[count++] = id;
        step = index_next(&person_entry, &ind_index);
    }
    if (count > 0) return count;
    bool alike = false, first_alike = false;
    for (int id; (id = next_kept(&alike)) != 0;) {
        if (count == 0) first_alike = alike;
        if (alike != first_alike) break;
        if (count < max) ids[count++] = id;
    }
    return count;
}

}  // namespace

int look_up_persons(const char* line, int* ids, int max) {
    if (std::isdigit(static_cast<unsigned char>(line[0]))) {
        errno = 0;
        char* end = nullptr;
        long n = std::strtol(line, &end, 10);
        bool plain = errno == 0 && *end == 0 && n > 0 && n <= record_id_limit();
        if (!plain || get_person(static_cast<int>(n)) != 1 || max < 1) return 0;
        ids[0] = static_cast<int>(n);
        return 1;
    }
    split_words(line);
    if (word_count == 0) return 0;
    begin_name_match();
    const int typed_words = word_count;
    make_name_keys();
    int count = matches_of_walk(typed_words, ids, max);
    // As on the screen, a name that no last name matched is tried as given
    // names, so that persons without a last name are found by theirs.
    if (count == 0 && name_match_by == NAME_BY_SURNAME) {
        split_words(line);
        begin_name_match();
        match_given_names();
        count = matches_of_walk(typed_words, ids, max);
    }
    return count;
}
