// Every real GEDCOM file of the shared corpus converts and previews, and the
// counts equal those of the corpus's own list; the files written are sound.
#include "test_gedcom_support.h"

#include "db/check_database.h"

#include <map>
#include <regex>
#include <sstream>

namespace {

const std::filesystem::path corpus_dir = std::filesystem::path(KS_SOURCE_DIR) / ".." / "shared" / "corpus";

struct listed_counts {
    int persons, families;
};

// The INDI and FAM columns of the corpus README's table, by file name.
std::map<std::string, listed_counts> listed() {
    std::map<std::string, listed_counts> out;
    std::ifstream in(corpus_dir / "README.md");
    std::string row;
    while (std::getline(in, row)) {
        std::vector<std::string> cells;
        std::stringstream cols(row);
        std::string cell;
        while (std::getline(cols, cell, '|')) {
            size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        // "", file, bytes, INDI, FAM, ...
        if (cells.size() < 5 || cells[1].size() < 5) continue;
        std::string ext = cells[1].substr(cells[1].size() - 4);
        if (ext != ".ged" && ext != ".GED") continue;
        out[cells[1]] = {std::stoi(cells[3]), std::stoi(cells[4])};
    }
    return out;
}

}  // namespace

TEST_F(GedcomDrive, GedcomCorpusConvertsAndPreviewsWithTheListedCounts) {
    if (!std::filesystem::is_directory(corpus_dir)) GTEST_SKIP() << "no shared corpus at " << corpus_dir;
    auto counts = listed();
    ASSERT_GE(counts.size(), 10u) << "the corpus list was not read";
    int k = 0;
    for (const auto& [name, want] : counts) {
        SCOPED_TRACE(name);
        std::string bytes;
        {
            std::ifstream in(corpus_dir / name, std::ios::binary);
            ASSERT_TRUE(in) << "listed but missing";
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::string ged_name = "CORPUS" + std::to_string(k) + ".GED";
        std::string dir = "CORPUS" + std::to_string(k);
        ++k;
        write_host(ged_name, bytes);
        convert_path(("C:\\" + ged_name).c_str(), dir.c_str());
        int persons = count_individuals, families = count_families, names = count_last_names;
        EXPECT_EQ(persons, want.persons);
        EXPECT_EQ(families, want.families);
        // Every person converted can be fetched through ind.idx.
        int fetched = 0;
        index_entry e;
        index_first(&ind_index);
        while (index_next(&e, &ind_index) == 1) fetched += get_person(record_key_id(e.key)) == 1;
        EXPECT_EQ(fetched, persons);
        database_close_files();
        EXPECT_EQ(host_bytes(dir + "/indiv.dta").size(), static_cast<size_t>(persons) * INDIV_REC_SIZE);
        EXPECT_EQ(host_bytes(dir + "/families.dta").size(), static_cast<size_t>(families) * FAM_REC_SIZE);
        EXPECT_EQ(index_check_file((root / dir / "ind.idx").c_str(), 1), "");
        EXPECT_EQ(index_check_file((root / dir / "fam.idx").c_str(), 1), "");
        EXPECT_EQ(index_check_file((root / dir / "lnames.idx").c_str(), 0), "");
        dos_chdir("C:\\");
        preview_mode = 1;
        ASSERT_TRUE(preview_names_begin());
        ASSERT_TRUE(read_path(("C:\\" + ged_name).c_str()));
        EXPECT_EQ(count_individuals, persons);
        EXPECT_EQ(count_families, families);
        EXPECT_EQ(count_last_names, names) << "preview and conversion count the same distinct names";
        EXPECT_EQ(preview_name_count, names);
        preview_names_end();
        preview_mode = 0;
        // Converted as the reader does, the full check finds as many one-sided
        // links as the conversion left.
        std::string staged = "STAGED" + std::to_string(k - 1);
        ASSERT_TRUE(convert_staged(("C:\\" + ged_name).c_str(), staged.c_str()));
        std::vector<std::string> report;
        ASSERT_EQ(database_check_full((root / staged).c_str(), &report), 0) << report.back();
        std::smatch counts;
        ASSERT_TRUE(std::regex_match(report.back(), counts, std::regex(R"(links: both ways \((\d+) .*left (\d+)\))")))
            << report.back();
        EXPECT_EQ(counts[1], counts[2]);
    }
}

TEST_F(GedcomDrive, GedcomDemoFamilyConvertsWithEveryLinkResolved) {
    std::ifstream in(std::filesystem::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", std::ios::binary);
    ASSERT_TRUE(in) << "demo/DEMO.GED is part of the project";
    write_host("DEMO.GED", std::string(std::istreambuf_iterator<char>(in), {}));
    convert_path("C:\\DEMO.GED", "DEMO0");
    EXPECT_EQ(count_individuals, 62);
    EXPECT_EQ(count_families, 21);
    EXPECT_EQ(count_renumbered, 0);
    // Each person's families name them back, and each family's members exist.
    int half_sibling_parents = 0;
    for (int id = 1; id <= 62; ++id) {
        ASSERT_EQ(get_person(id), 1) << id;
        indiv_rec p = cur_person;
        int marriages = 0;
        for (int slot = 0; slot < PERSON_SPOUSE_SLOTS && person_spouse_family(p, slot) != -1; ++slot) {
            get_family(person_spouse_family(p, slot));
            EXPECT_TRUE(family_husband(cur_family) == id || family_wife(cur_family) == id) << id;
            ++marriages;
        }
        if (marriages > 1) ++half_sibling_parents;
        if (person_parent_family(p) != -1) {
            get_family(person_parent_family(p));
            bool listed = false;
            for (int c = 0; c < FAMILY_CHILD_SLOTS; ++c) listed |= family_child(cur_family, c) == id;
            EXPECT_TRUE(listed) << id;
        }
    }
    EXPECT_GE(half_sibling_parents, 3) << "several persons married more than once";
}

// Persons of the corpus whose records changed when the reader came to read a
// file as its writer meant it; each row says what the file holds.
TEST_F(GedcomDrive, GedcomCorpusPersonsAsTheirFilesMeanThem) {
    if (!std::filesystem::is_directory(corpus_dir)) GTEST_SKIP() << "no shared corpus at " << corpus_dir;
    enum { PARENT_FAMILY, GIVEN, SURNAME, BIRTH, DEATH };
    const struct {
        const char* file;
        int person;
        int field;
        const char* expected;
    } cases[] = {
        // FAMC @F592@ (her parents) before FAMC @F591@ (her father's second marriage).
        {"willis.ged", 1264, PARENT_FAMILY, "592"},
        // FAMC @F199@ (mother and stepfather) before FAMC @F197@: the first, as no PEDI says otherwise.
        {"willis.ged", 5137, PARENT_FAMILY, "199"},
        // Two births each: the first is kept, not the later "1910" and "AUG 1890".
        {"willis.ged", 142, BIRTH, "28 SEP 1909"},
        {"willis.ged", 1163, BIRTH, "08 AUG 1890"},
        {"sample551.ged", 99, BIRTH, "1 Jan 1891"},
        // NAME /Ramalingam/ Vejayarani with GIVN Vejayarani, and /Munro/ Capt. with GIVN Capt.
        {"sample551.ged", 580, GIVEN, "Vejayarani"},
        {"sample551.ged", 589, GIVEN, "Capt."},
        // NAME /Hitchen / lists as Hitchen, not as a second name with a blank.
        {"sample551.ged", 563, SURNAME, "Hitchen"},
        // Ranges longer than the field keep their start: "BET. 1924 - 1926", "BET 1794 AND 1796",
        // "BET 1899 AND 1905".
        {"sample551.ged", 304, BIRTH, "AFT 1924"},
        {"gramps-sample.ged", 39, BIRTH, "AFT 1794"},
        {"gramps-sample.ged", 22, DEATH, "AFT 1899"},
    };
    std::string converted;
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " person " + std::to_string(c.person));
        if (converted != c.file) {
            if (!converted.empty()) database_close_files();
            std::ifstream in(corpus_dir / c.file, std::ios::binary);
            ASSERT_TRUE(in);
            write_host("FACTS.GED", std::string(std::istreambuf_iterator<char>(in), {}));
            convert_path("C:\\FACTS.GED", ("FACTS" + std::to_string(made++)).c_str());
            converted = c.file;
        }
        ASSERT_EQ(get_person(c.person), 1);
        const std::string fields[] = {std::to_string(person_parent_family(cur_person)), cur_person.given_names,
                                      cur_person.surname, cur_person.birth_date, cur_person.death_date};
        EXPECT_EQ(fields[c.field], c.expected);
    }
}
