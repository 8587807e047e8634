// Fuzz target: any bytes as the record files of a database (indiv.dta,
// families.dta) and its assign.pic, with sound indexes over them, read as the
// browser, the relationship calculator and the reports read them. The input
// starts with three 16-bit lengths (person, family and picture bytes), then
// those bytes; what follows is the keys typed into the family screen.
#include <cstdlib>
#include <cstring>
#include <string>

#include "browser/browse.h"
#include "db/database.h"
#include "fuzz_support.h"
#include "pictures/pictures.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/term/term.h"
#include "relate/relate.h"
#include "session/subject_box.h"
#include "ui/output.h"

namespace {

const int keys[] = {PC_UP,    PC_DOWN, PC_LEFT, PC_RIGHT, PC_HOME, PC_END, PC_PGUP, PC_PGDN,
                    PC_ENTER, PC_ESC,  PC_F1,   PC_F2,    PC_F3,   PC_F4,  PC_F5,   PC_F6,
                    PC_F7,    PC_F8,   PC_F9,   PC_F10,   'a',     'f',    'y',     'n'};

size_t take_length(const uint8_t*& data, size_t& size) {
    if (size < 2) return 0;
    size_t n = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    return n;
}

// The next part of the input, at most its length, into a file of the database.
void take_file(const char* name, const uint8_t*& data, size_t& size) {
    size_t n = take_length(data, size);
    if (n > size) n = size;
    fuzz::write_file(fuzz::drive_c() + "/DB/" + name, data, n);
    data += n;
    size -= n;
}

// An index of id -> offset for every whole record of a file.
void index_records(const char* index, const char* records, int record_size) {
    index_handle h;
    if (database_index_create(index, &h, 1) != 1) return;
    FILE* f = dos_fopen(records, "rb");
    long count = 0;
    if (f && std::fseek(f, 0, SEEK_END) == 0) count = std::ftell(f) / record_size;
    if (f) std::fclose(f);
    for (long i = 0; i < count && i < 2000; ++i) {
        index_entry e{};
        std::snprintf(e.key, sizeof e.key, "%ld", i + 1);
        e.data = static_cast<int32_t>(i * record_size);
        index_add(&e, &h);
    }
    index_close(&h);
}

// pics.idx: each whole record of assign.pic under the person it names.
void index_pictures() {
    index_handle h;
    if (database_index_create("pics.idx", &h, 1) != 1) return;
    FILE* f = dos_fopen("assign.pic", "rb");
    picture_rec r;
    for (long at = 0; f && at < 2000 * PICTURE_REC_SIZE && std::fread(&r, sizeof r, 1, f) == 1;
         at += PICTURE_REC_SIZE) {
        index_entry e{};
        std::snprintf(e.key, sizeof e.key, "%d", picture_person(r));
        e.data = static_cast<int32_t>(at);
        index_add(&e, &h);
    }
    if (f) std::fclose(f);
    index_close(&h);
}

void type_id(int id) {
    for (char c : std::to_string(id)) headless_keys({static_cast<unsigned char>(c)});
    headless_keys({PC_ENTER});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("KINSCRIBE_PRINTER", "/dev/null", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_drive();
    dos_mkdir("DB");
    take_file("indiv.dta", data, size);
    take_file("families.dta", data, size);
    take_file("assign.pic", data, size);
    dos_chdir("DB");
    index_records("ind.idx", "indiv.dta", INDIV_REC_SIZE);
    index_records("fam.idx", "families.dta", FAM_REC_SIZE);
    index_pictures();
    dos_chdir("C:\\");

    // The family screen of person 1, then the keys of the input.
    type_id(1);
    for (size_t i = 0; i < size && i < 400; ++i) headless_keys({keys[data[i] % (sizeof keys / sizeof keys[0])]});
    for (int i = 0; i < 4; ++i) headless_keys({HEADLESS_WAIT, PC_ESC});
    esc_enabled = 1;
    output_route = 0;
    fuzz::run_headless([] { browse_families_at("C:\\DB"); });
    close_database(0);
    output_route = 0;

    // Relationships and the ancestor list between the first persons.
    dos_chdir("C:\\DB");
    if (database_open_files() == 0) {
        fuzz::run_headless([] {
            headless_start();
            for (int i = 0; i < 40; ++i) headless_keys({HEADLESS_WAIT, PC_ENTER});
            open_family_screen("");
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b) relate_persons(a, b, a == b ? RELATE_SCREEN : RELATE_DETAIL);
            trace_ancestors(1, RELATE_ANCESTORS);
        });
        output_route = 0;
        subject_window = family_window = 0;
        database_close_files();
    }
    printer_close();
    return 0;
}
