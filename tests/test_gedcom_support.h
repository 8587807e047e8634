// A drive C: on a fresh host directory, and conversions into it without the
// reader's screens, for the GEDCOM and database tests.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "session/database_in_use.h"
#include "gedcom/gedcom.h"
#include "index/index_check.h"
#include "platform/dos/dos.h"

class GedcomDrive : public ::testing::Test {
protected:
    std::filesystem::path root;
    // The index engine's error lines, kept here instead of shown in a box
    // that would wait for a key.
    static inline std::vector<std::string> index_error_lines;
    static void keep_index_error(const char* line) { index_error_lines.emplace_back(line); }

    void SetUp() override {
        char tmpl[] = "/tmp/ks_gedcom_XXXXXX";
        root = mkdtemp(tmpl);
        dos_reset();
        // Each test is a run of its own: no database in use yet.
        database_in_use[0] = 0;
        ASSERT_EQ(dos_mount(2, root.c_str()), 0);
        ASSERT_EQ(dos_set_drive(2), 0);
        preview_mode = 0;
        index_error_lines.clear();
        index_error_writer = keep_index_error;
    }
    void TearDown() override {
        database_close_files();
        preview_names_end();
        preview_mode = 0;
        dos_reset();
        std::filesystem::remove_all(root);
    }

    void write_host(const std::string& rel, const std::string& bytes) {
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    std::string host_bytes(const std::string& rel) {
        std::ifstream in(root / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Reads the GEDCOM file at a DOS path in the current mode; false when it cannot be opened.
    bool read_path(const char* dos_path) {
        FILE* f = dos_fopen(dos_path, "rb");
        if (!f) return false;
        int r = ged_read_file(f);
        std::fclose(f);
        return r == 0;
    }

    // Converts the file at dos_path into the directory dir (made in C:\) and
    // opens that database, its directory current.
    void convert_path(const char* dos_path, const char* dir = "T0") {
        preview_mode = 0;
        dos_chdir("C:\\");
        dos_mkdir(dir);
        ASSERT_TRUE(database_create_files(dir));
        ASSERT_TRUE(read_path(dos_path));
        close_database(0);
        ASSERT_EQ(dos_chdir(dir), 0);
        ASSERT_EQ(database_open_files(), 0);
    }
    // Converts the file at a DOS path into dir in the current directory as
    // the reader does: built beside it and put in place, with its manifest,
    // when whole. False when it was not made.
    bool convert_staged(const char* dos_path, const char* dir, bool replace = false) {
        preview_mode = 0;
        if (!database_stage_begin(dir, dos_path, replace)) return false;
        if (!database_create_files_at(database_stage_dir())) return false;
        bool read = read_path(dos_path);
        return database_finish() == 0 && read;
    }
    void convert(const std::string& text) {
        write_host("T.GED", text);
        convert_path("C:\\T.GED");
    }
    // The bundled demo family, converted into DEMO0 and opened.
    void convert_demo() {
        std::ifstream in(std::filesystem::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", std::ios::binary);
        ASSERT_TRUE(in) << "demo/DEMO.GED is part of the project";
        write_host("DEMO.GED", std::string(std::istreambuf_iterator<char>(in), {}));
        convert_path("C:\\DEMO.GED", "DEMO0");
    }

    // Previews the text; the sorted list of distinct last names.
    std::vector<std::string> preview(const std::string& text) {
        write_host("T.GED", text);
        preview_mode = 1;
        preview_names_end();
        EXPECT_TRUE(preview_names_begin());
        EXPECT_TRUE(read_path("C:\\T.GED"));
        std::vector<std::string> names;
        for (int i = 0; preview_names[i]; ++i) names.emplace_back(preview_names[i]);
        EXPECT_EQ(static_cast<int>(names.size()), preview_name_count);
        preview_names_end();
        preview_mode = 0;
        return names;
    }

    // The person with the id, fetched; "" fields when it is missing.
    static std::string given(int id) {
        get_person(id);
        return cur_person.given_names;
    }
    static std::string surname(int id) {
        get_person(id);
        return cur_person.surname;
    }
};

// The rows that the reader's result says: what was renumbered and what was not kept.
inline std::vector<std::string> result_rows() {
    char rows[GED_RESULT_ROWS][GED_RESULT_ROW];
    int n = ged_result_rows(rows);
    return std::vector<std::string>(rows, rows + n);
}

// A temporary file holding the bytes, at its start.
inline FILE* file_of_bytes(const std::string& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// Every line the reader's line input gives for the bytes, as texts.
inline std::vector<std::string> ged_lines_of(const std::string& bytes) {
    FILE* f = file_of_bytes(bytes);
    static ged_input in;
    ged_input_open(&in, f);
    std::vector<std::string> out;
    char line[GED_TEXT_MAX + 1];
    for (int n; (n = ged_read_line(&in, line)) >= 0;) out.emplace_back(line, static_cast<size_t>(n));
    std::fclose(f);
    return out;
}
