// The partners of a family and the words that name a person: which partner
// is a person's spouse in a family, and whether a person takes the male, the
// female or the neutral words of a relationship.
#pragma once
#include "db/records.h"

// The kinds of words that name a person. The male and female kinds are 1
// and 0, as a flag "is male" would hold them.
constexpr int WORDS_FEMALE = 0;
constexpr int WORDS_MALE = 1;
constexpr int WORDS_NEUTRAL = 2;

inline bool recorded_male(const indiv_rec& p) { return p.sex[0] == 'M'; }

// Whether the spouse of person in the family stands in its husband's slot:
// the other partner's slot when the person is the wife or the husband,
// whatever the sexes recorded. A person who is neither (a link that the
// family does not repeat) takes the wife when male, else the husband.
bool spouse_is_husband(const fam_rec& family, int person, bool person_is_male);
// The id in that slot (0 when the family records nobody there).
int family_other_partner(const fam_rec& family, int person, bool person_is_male);

// The words of a partner of a family: those of the recorded sex ("M" or
// "F"), else those of the slot the partner stands in.
int partner_words(const indiv_rec& p, bool as_husband);
// The words of a person: those of the recorded sex, else those of the first
// of the person's spouse families that names the person as husband or wife,
// else the neutral words. Reads those families; cur_family is kept as it was.
int person_words(const indiv_rec& p, int id);

// "his", "her" or "their", by the kind of words.
const char* possessive_word(int words);
