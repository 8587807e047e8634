// Romanisation: the names of other scripts in Latin letters, from tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/romanise.h"

namespace {

// The returned count has to equal the length of the text in the buffer, so it leaves out the
// closing NUL and shows that one was written.
std::string pc_text(const char* utf8) {
    char out[128];
    int n = romanise_cp437(utf8, static_cast<int>(std::strlen(utf8)), out, sizeof out);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return std::string(out, static_cast<size_t>(n));
}

// A negative count is turned into a marker text before the cast to size_t, which would make it a
// huge length; the comparison then simply fails.
std::string latin(const char* utf8) {
    char out[128];
    int n = romanise_utf8(utf8, static_cast<int>(std::strlen(utf8)), out, sizeof out);
    return n < 0 ? "(unavailable)" : std::string(out, static_cast<size_t>(n));
}

}  // namespace

// Having a CP437 code is not enough for a letter to stay: Σ has one, yet Σωτήρης becomes Soteres
// throughout, while the Latin é stays as byte 0x82.
TEST(Romanise, NamesOfEveryScriptBecomePlainPcLetters) {
    const struct {
        const char* script;
        const char* name;
        const char* pc;  // CP437 bytes
    } cases[] = {
        {"Greek", "Παπαδόπουλος", "Papadopoulos"},
        {"Greek letters CP437 also has", "Σωτήρης", "Soteres"},
        {"Russian", "Попов", "Popov"},
        // Cyrillic by the ISO system: Щ is Ŝ, which loses its mark.
        {"Russian", "Щербакова", "Serbakova"},
        {"Hebrew", "כהן", "khn"},
        {"Arabic", "محمد", "mhmd"},
        {"Thai", "สมชาย", "smchay"},
        {"Chinese", "王小明", "wang xiao ming"},
        {"Japanese kana", "やまだ", "yamada"},
        {"Japanese katakana", "スズキ", "suzuki"},
        {"a CP437 letter stays", "Jos\xC3\xA9 M\xC3\xBCller", "Jos\x82 M\x81ller"},
        {"a Latin letter CP437 lacks loses its mark", "\xC5\x81ukasz W\xC4\x99gierski", "Lukasz Wegierski"},
        {"mixed", "Anna Попова", "Anna Popova"},
        {"nothing to read", "\xF0\x9F\x98\x80", "?"},
        {"a damaged byte",
         "Ab\xFF"
         "c",
         "Ab?c"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pc_text(c.name), c.pc) << c.script << ": " << c.name;
}

TEST(Romanise, LatinUtf8KeepsTheMarks) {
    EXPECT_EQ(latin("Παπαδόπουλος"), "Papadópoulos");
    EXPECT_EQ(latin("Попов"), "Popov");
    EXPECT_EQ(latin("José"), "José");
    // Попов is 10 bytes in but 5 letters out, one more than the buffer holds even without a NUL;
    // the answer is -1, not a shortened name.
    char small[4];
    EXPECT_EQ(romanise_utf8("Попов", 10, small, sizeof small), -1) << "a result that does not fit";
}

TEST(Romanise, PcTextIsCutAtItsBuffer) {
    // Room for four letters and the NUL: Popova is cut to Popo, and the count is what was written,
    // not the six letters of the whole name.
    char out[5];
    EXPECT_EQ(romanise_cp437("Попова", 12, out, sizeof out), 4);
    EXPECT_STREQ(out, "Popo");
}

TEST(Romanise, MarksComposeWithTheirLetter) {
    EXPECT_EQ(romanise_compose(U'e', 0x0301), U'\u00E9');
    EXPECT_EQ(romanise_compose(U'\u0438', 0x0306), U'\u0439');  // и and breve: й
    // Unicode has no single character for q with an acute, and 0 reports that.
    EXPECT_EQ(romanise_compose(U'q', 0x0301), 0u);
}
