// DOS names: the 8.3 test, short names for host names that are not 8.3,
// mask matching and the path splitter. Pure functions over strings.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/dos_internal.h"

static char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool dos_name_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool dos_is_short_name(const std::string& name) {
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;  // "NAME." is not a DOS name
    for (char c : base)
        if (!dos_name_char(c)) return false;
    for (char c : ext)
        if (!dos_name_char(c)) return false;
    return true;
}

static std::string upper_string(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = upper(c);
    return u;
}

// Characters kept from a host name for its short form: blanks and dots go,
// anything DOS refuses (including the bytes of non-ASCII letters) becomes "_".
static std::string clean_part(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '.') continue;
        out += dos_name_char(c) ? upper(c) : '_';
    }
    return out;
}

static std::string short_form(const std::string& host, int n) {
    size_t dot = host.rfind('.');
    if (dot == 0) dot = std::string::npos;  // a leading dot starts no extension
    std::string base = clean_part(host.substr(0, dot));
    std::string ext = dot == std::string::npos ? "" : clean_part(host.substr(dot + 1));
    if (base.empty()) base.assign(1, '_');
    std::string tail(1, '~');
    tail.append(std::to_string(n));
    if (base.size() + tail.size() > 8) base.resize(8 - tail.size());
    if (ext.size() > 3) ext.resize(3);
    std::string name = base;
    name.append(tail);
    if (!ext.empty()) {
        name.push_back('.');
        name.append(ext);
    }
    return name;
}

void dos_assign_names(std::vector<dos_dir_entry>& table) {
    std::set<std::string> used;
    std::vector<size_t> fresh;
    for (size_t i = 0; i < table.size(); i++) {
        if (!table[i].dos.empty())
            used.insert(table[i].dos);
        else
            fresh.push_back(i);
    }
    std::sort(fresh.begin(), fresh.end(), [&](size_t a, size_t b) { return table[a].host < table[b].host; });
    // Valid 8.3 names claim their own upper-case form first, so that a long
    // name can never take the short name of a file that really has it.
    std::vector<size_t> rest;
    for (size_t i : fresh) {
        std::string u = upper_string(table[i].host);
        if (dos_is_short_name(table[i].host) && !used.count(u)) {
            table[i].dos = u;
            used.insert(u);
        } else {
            rest.push_back(i);
        }
    }
    for (size_t i : rest) {
        for (int n = 1;; n++) {
            std::string s = short_form(table[i].host, n);
            if (!used.count(s)) {
                table[i].dos = s;
                used.insert(s);
                break;
            }
        }
    }
}

std::string dos_short_name_among(const std::vector<std::string>& taken, const std::string& host_name) {
    std::vector<dos_dir_entry> table;
    for (const std::string& name : taken) table.push_back({"", name, false});
    table.push_back({host_name, "", false});
    dos_assign_names(table);
    return table.back().dos;
}

// An 8.3 name or mask as the 11 characters of a directory entry: name padded
// to 8, extension to 3; "*" fills the rest of its field with "?".
static void fcb_form(const char* s, char out[11]) {
    std::memset(out, ' ', 11);
    if (std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0) {
        std::memcpy(out, s, std::strlen(s));
        return;
    }
    const char* dot = std::strrchr(s, '.');
    size_t blen = dot ? size_t(dot - s) : std::strlen(s);
    const char* ext = dot ? dot + 1 : "";
    for (size_t i = 0, o = 0; i < blen && o < 8; i++) {
        if (s[i] == '*') {
            while (o < 8) out[o++] = '?';
            break;
        }
        out[o++] = upper(s[i]);
    }
    for (size_t i = 0, o = 8; ext[i] && o < 11; i++) {
        if (ext[i] == '*') {
            while (o < 11) out[o++] = '?';
            break;
        }
        out[o++] = upper(ext[i]);
    }
}

bool dos_mask_match(const char* mask, const char* name) {
    if (!mask || !name || !*name) return false;
    // "*.GED;*.GDZ": any of the masks.
    if (const char* semicolon = std::strchr(mask, ';')) {
        std::string first(mask, size_t(semicolon - mask));
        return dos_mask_match(first.c_str(), name) || dos_mask_match(semicolon + 1, name);
    }
    // "*.*" and "*" match the directory's own entries as in DOS.
    char m[11], n[11];
    fcb_form(mask, m);
    fcb_form(name, n);
    for (int i = 0; i < 11; i++)
        if (m[i] != '?' && m[i] != n[i]) return false;
    return true;
}

static void copy_part(char* out, int size, const char* from, size_t len) {
    if (!out) return;
    size_t n = std::min(len, size_t(size - 1));
    std::memcpy(out, from, n);
    out[n] = 0;
}

int dos_split_path(const char* path, char* drive, char* dir, char* name, char* ext) {
    int flags = 0;
    const char* p = path ? path : "";
    if (p[0] && p[1] == ':') {
        copy_part(drive, 3, p, 2);
        flags |= DOS_SPLIT_DRIVE;
        p += 2;
    } else {
        copy_part(drive, 3, p, 0);
    }
    const char* last = nullptr;
    for (const char* q = p; *q; q++)
        if (*q == '\\' || *q == '/') last = q;
    if (last) {
        copy_part(dir, 66, p, size_t(last - p + 1));
        flags |= DOS_SPLIT_DIRECTORY;
        p = last + 1;
    } else {
        copy_part(dir, 66, p, 0);
    }
    // "." and ".." are names, not extensions.
    const char* dot = (std::strcmp(p, ".") == 0 || std::strcmp(p, "..") == 0) ? nullptr : std::strrchr(p, '.');
    size_t nlen = dot ? size_t(dot - p) : std::strlen(p);
    copy_part(name, 9, p, nlen);
    if (nlen) flags |= DOS_SPLIT_FILENAME;
    if (dot) {
        copy_part(ext, 5, dot, std::strlen(dot));
        flags |= DOS_SPLIT_EXTENSION;
    } else {
        copy_part(ext, 5, p, 0);
    }
    if (std::strpbrk(p, "*?")) flags |= DOS_SPLIT_WILDCARDS;
    return flags;
}
