// American Soundex codes, from the published examples of the code.
#include <gtest/gtest.h>

#include <cstring>

#include "search/soundex.h"

TEST(Soundex, PublishedExamplesAndThisSystemsNames) {
    struct code_case {
        const char* name;
        const char* code;
    };
    const code_case cases[] = {
        {"Robert", "R163"},
        {"Rupert", "R163"},
        {"Rubin", "R150"},
        {"Ashcraft", "A261"},
        {"Ashcroft", "A261"},
        {"Tymczak", "T522"},
        {"Pfister", "P236"},
        {"Honeyman", "H555"},
        {"SMITH", "S530"},
        {"smyth", "S530"},
        {"Lee", "L000"},
        {"Jackson", "J250"},
        {"O'Brien", "O165"},
        {"de la Rue", "D460"},
        {"", ""},
        {"1850", ""},
        {"  ", ""},
        // The PC set's accented letters are no letters to the code: the name
        // line types none, so a stored Weiss with a sharp s meets a typed Wei.
        {"Wei\xE1", "W000"},
    };
    for (const code_case& c : cases) {
        char code[SOUNDEX_SIZE] = "xxxx";
        soundex(c.name, static_cast<int>(std::strlen(c.name)), code);
        EXPECT_STREQ(code, c.code) << c.name;
    }
    // Only the first characters asked for are coded.
    char code[SOUNDEX_SIZE];
    soundex("Smithfield", 5, code);
    EXPECT_STREQ(code, "S530");
}
