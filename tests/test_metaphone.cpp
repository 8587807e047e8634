// Metaphone keys: the keys of known names, compare mode against them, and the
// limits of names and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "search/metaphone.h"

namespace {

std::string key_of(const char* name) {
    char key[METAPH_KEY_MAX + 1 + 8];
    std::memset(key, '#', sizeof key);
    int r = metaphone(name, key, METAPH_GENERATE);
    if (r != 0) return "<" + std::to_string(r) + ">";
    EXPECT_LE(std::strlen(key), static_cast<size_t>(METAPH_KEY_MAX)) << name;
    return key;
}

// Compare mode against a key given as text; the buffer is checked unchanged.
int compare(const char* name, const char* given) {
    char key[METAPH_KEY_MAX + 1] = {};
    std::strncpy(key, given, METAPH_KEY_MAX);
    char before[sizeof key];
    std::memcpy(before, key, sizeof key);
    int r = metaphone(name, key, METAPH_COMPARE);
    EXPECT_EQ(std::memcmp(before, key, sizeof key), 0) << name;
    return r;
}

}  // namespace

TEST(MetaphoneKey, KnownNames) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"SMITH", "SMO"},
        {"smith", "SMO"},
        {"Smith", "SMO"},
        {"SCHMIDT", "SKMTT"},
        {"PHILLIPS", "FLPS"},
        {"THOMPSON", "OMPSN"},
        {"JOHNSON", "JNSN"},
        {"CHRIS", "KRS"},
        {"CHARLES", "XRLS"},
        {"GEORGE", "JRJ"},
        {"DODGE", "TJ"},
        {"EDGAR", "ETKR"},
        {"SCIENCE", "SNS"},
        {"KNUTH", "NO"},
        {"GNOME", "NM"},
        {"WHITE", "WT"},
        {"XAVIER", "SFR"},
        {"AEBERSOLD", "EBRSLT"},
        {"ACCEPT", "AKSPT"},
        {"BECKER", "BKR"},
        {"DUMB", "TM"},
        {"THUMB", "OM"},
        {"SIGN", "SN"},
        {"CAMPBELL", "KMPBL"},
        {"LAMBERT", "LMBRT"},
        {"MAGNED", "MNT"},
        {"BRIGHTON", "BRTN"},
        {"MAXWELL", "MKWL"},
        {"MAXINE", "MKIN"},
        {"O'BRIEN", "O'BRN"},
        {"van dyke", "FNTYK"},
        {"  Van\tDyke \n", "FNTYK"},
        // Rules the examples above leave unexercised.
        {"WRIGHT", "RFT"},
        {"PNEUMA", "NM"},
        {"LAUGH", "LF"},
        {"HUGH", "HF"},
        {"HLAUGH", "HL"},  // an H four back stops GH = F
        {"NATION", "NXN"},
        {"MARSHALL", "MRXL"},
        {"PATRICIA", "PTRX"},
        {"QUINCY", "KNSY"},
        {"ZANE", "SN"},
        {"YOUNG", "NK"},
        {"BOYD", "BYT"},
        {"HOWE", "HW"},
        {"ROWLAND", "RWLNT"},
        {"MATCH", "MX"},
        {"SCHOOL", "SKL"},
        {"ACHE", "AX"},
        {"JACK", "JK"},
        {"X", "S"},
        {"E", "E"},
        {"H", "H"},
        {"WH", "W"},
        {"1850", ""},
        {"JOHN2", "JN"},
        {"ST. JOHN", "ST.JN"},
        {"SMITH-JONES", "SMO-JNS"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_of(c.name), c.key) << c.name;
}

// Accented letters of the PC set key as their base letters; the name shown
// keeps them.
TEST(MetaphoneKey, AccentedLettersKeyAsTheirBaseLetters) {
    const struct {
        const char* accented;
        const char* plain;
    } cases[] = {
        {"Gar\x87on", "GARCON"}, {"Wei\xE1", "WEISS"},           {"M\x81ller", "MULLER"},
        {"Mu\xA4oz", "MUNOZ"},   {"\x8Fngstr\x94m", "ANGSTROM"}, {"H\x91germann", "HAEGERMANN"},
        {"\x92rlig", "AERLIG"},  {"\x90mile", "EMILE"},          {"Sm\x8Cth", "SMITH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key_of(c.accented), key_of(c.plain)) << c.plain;
        EXPECT_EQ(compare(c.accented, key_of(c.plain).c_str()), 0) << c.plain;
    }
    EXPECT_EQ(key_of("GARCON"), "KRKN");
    EXPECT_EQ(key_of("\x9C\x9B"), "<-1>") << "signs of the upper half are no letters";
}

// Every key above compares equal with itself, and unequal with a key one
// character shorter or longer.
TEST(MetaphoneKey, CompareModeAgainstGeneratedKeys) {
    const char* names[] = {"SMITH",    "SCHMIDT", "PHILLIPS", "THOMPSON", "JOHNSON", "CHRIS",    "CHARLES", "GEORGE",
                           "DODGE",    "EDGAR",   "SCIENCE",  "KNUTH",    "GNOME",   "WHITE",    "XAVIER",  "AEBERSOLD",
                           "ACCEPT",   "BECKER",  "DUMB",     "THUMB",    "SIGN",    "CAMPBELL", "LAMBERT", "MAGNED",
                           "BRIGHTON", "MAXWELL", "MAXINE",   "O'BRIEN",  "van dyke"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string key = key_of(name);
        ASSERT_GE(key.size(), 2u);
        EXPECT_EQ(compare(name, key.c_str()), 0);
        EXPECT_EQ(compare(name, key.substr(0, key.size() - 1).c_str()), -1);  // a proper prefix of the name's key
        EXPECT_EQ(compare(name, (key + "S").c_str()), -1);                    // the name's key is a proper prefix
        std::string changed = key;
        changed[0] = changed[0] == 'Q' ? 'Z' : 'Q';
        EXPECT_EQ(compare(name, changed.c_str()), -1);
        EXPECT_EQ(compare(name, ""), -1);
    }
    EXPECT_EQ(compare("Smithe", "SMO"), 0);
    EXPECT_EQ(compare("Philips", "FLPS"), 0);
    EXPECT_EQ(compare("smyth", "SMO"), -1);  // a Y before a consonant is coded
    EXPECT_EQ(compare("Schmitt", "SKMTT"), -1);
    EXPECT_EQ(compare("1850", ""), 0);  // an empty key is still a key
}

TEST(MetaphoneKey, NothingToCode) {
    for (const char* name : {"", " ", "    ", "\t\n ", "\x7f\x9b\xff", " \x01 "}) {  // 0x9B and 0xFF are no letters
        char key[METAPH_KEY_MAX + 1] = "OLDKEY";
        EXPECT_EQ(metaphone(name, key, METAPH_GENERATE), -1);
        EXPECT_STREQ(key, "OLDKEY");
        EXPECT_EQ(metaphone(name, key, METAPH_COMPARE), -1);
        char empty[METAPH_KEY_MAX + 1] = "";
        EXPECT_EQ(metaphone(name, empty, METAPH_COMPARE), -1);
        EXPECT_STREQ(key, "OLDKEY");
    }
    // Any non-zero mode generates.
    char key[METAPH_KEY_MAX + 1] = "";
    EXPECT_EQ(metaphone("SMITH", key, 7), 0);
    EXPECT_STREQ(key, "SMO");
}

TEST(MetaphoneKey, Limits) {
    // Only the first 29 kept characters are coded: blanks do not count, and
    // what follows the 29th changes nothing.
    const std::string vowels28(28, 'A');  // doubled letters: only the first is coded
    std::string name = vowels28 + "B";    // the B is the 29th
    EXPECT_EQ(key_of(name.c_str()), "AB");
    EXPECT_EQ(key_of((name + "CDFGHJ").c_str()), "AB");
    EXPECT_EQ(key_of((vowels28 + " B").c_str()), "AB");
    EXPECT_EQ(key_of((vowels28 + "EB").c_str()), "A");

    // Keys stop at 8 characters, so names alike in their first 8 coded
    // characters compare equal.
    EXPECT_EQ(key_of("BDFGJKLMNPRST"), "BTFKJKLM");
    EXPECT_EQ(key_of("ABRAHAMSONWORTHINGTON"), "ABRHMSNR");
    char key[METAPH_KEY_MAX + 1];
    ASSERT_EQ(metaphone("ABRAHAMSONWORTHINGTON", key, METAPH_GENERATE), 0);
    EXPECT_EQ(metaphone("ABRAHAMSON ROBERTS", key, METAPH_COMPARE), 0);
    EXPECT_EQ(metaphone("ABRAHAMSONWILLIAMS", key, METAPH_COMPARE), -1);
    EXPECT_EQ(metaphone("ABRAHAMSON", key, METAPH_COMPARE), -1);

    // A long name with a lookahead at its very end stays inside the work copy.
    std::string edge(28, 'E');
    edge += "G";
    EXPECT_EQ(key_of(edge.c_str()), "EK");
    EXPECT_EQ(key_of("GH"), "F");  // looks three and four back before the name
}
