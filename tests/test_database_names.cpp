// The database directory made for a GEDCOM file is named after the file's own
// host name, while the chooser keeps showing the short DOS name of a long one.
#include "screen_look.h"
#include "test_gedcom_support.h"

#include <cstring>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"
#include "shell/shell.h"

TEST_F(GedcomDrive, DatabaseNamesComeFromTheHostName) {
    const struct {
        const char* host;
        const char* dir;
    } rows[] = {
        {"gramps-example.ged", "GRAMPS-0"},
        {"ABCDEFGH.GED", "ABCDEFG0"},
        {"abc.ged", "ABC0"},
        {"SMITH.GED", "SMITH0"},
        {"my family tree.ged", "MYFAMIL0"},
        {"x.y.z.ged", "XYZ0"},
        {"a~b~c.ged", "ABC0"},
        {"noext", "NOEXT0"},
        {"Stra\xC3\x9F"
         "e.ged",
         "STRAE0"},
        {"\xE5\xAE\xB6\xE6\x97\x8F.ged", "GEDCOM0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.host);
        write_host(r.host, "0 TRLR\r\n");
        // The file as the program sees it: under its short name when it has to.
        dos_find f;
        std::string shown;
        for (int found = dos_find_first("C:\\*.*", 0, &f); found == 0; found = dos_find_next(&f)) {
            char host[4096];
            std::string path = std::string("C:\\") + f.name;
            if (dos_host_path(path.c_str(), false, host, sizeof host) == 0 && root / r.host == host) shown = path;
        }
        ASSERT_FALSE(shown.empty());
        char dir[12];
        database_dir_name(shown.c_str(), 0, dir);
        EXPECT_STREQ(dir, r.dir);
        database_dir_name(shown.c_str(), 9, dir);
        EXPECT_EQ(dir[std::strlen(dir) - 1], '9');
        EXPECT_EQ(std::strchr(dir, '~'), nullptr);
        std::filesystem::remove(root / r.host);
    }
}

TEST_F(GedcomDrive, ConvertOfALongNameShowsTheShortNameAndMakesTheLongOne) {
    write_host("gramps-example.ged", "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n0 TRLR\r\n");
    headless_start();
    key_hot_set(PC_F9, screen_look::look, PC_ENTER);
    headless_keys({'c', 'c', PC_F9, 'x'});
    EXPECT_THROW(start_up(0, nullptr), headless_out_of_keys);
    EXPECT_TRUE(screen_look::seen_has("GRAMPS~1.GED")) << "the chooser lists the short name";
    EXPECT_EQ(host_bytes("GRAMPS-0/indiv.dta").size(), static_cast<size_t>(INDIV_REC_SIZE));
    headless_start();
}
