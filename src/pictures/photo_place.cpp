// Where a FILE of an OBJE points, read from its text alone: a path relative
// to the GEDCOM file (7.0 writes it as a percent-encoded URL reference), an
// absolute or Windows path of the machine that wrote the file (only its base
// name is looked for), a file: URL (likewise), or a web address, which is
// never fetched. A relative path that climbs out with ".." is refused.
#include <cctype>
#include <string>

#include "pictures/pictures.h"

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%20" and the like as their bytes; a "%" without two hex digits stays.
std::string percent_decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = i + 2 < text.size() && text[i] == '%' ? hex_digit(text[i + 1]) : -1;
        int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
        if (low >= 0 && (high || low)) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The scheme of a URL ("https", "file"), "" when the text has none. A
// single letter before ":" is a drive, not a scheme.
std::string scheme_of(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return "";
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    }
    std::string scheme = text.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool climbs_out(const std::string& path) {
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

}  // namespace

std::string photo_base_name(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

photo_place photo_place_of(const std::string& file_value) {
    photo_place p{};
    size_t a = file_value.find_first_not_of(" \t"), b = file_value.find_last_not_of(" \t");
    std::string text = a == std::string::npos ? "" : file_value.substr(a, b - a + 1);
    if (text.empty()) return p;  // PHOTO_NOWHERE
    std::string scheme = scheme_of(text);
    if (scheme == "file") {
        std::string path = text.substr(5);
        // "file://host/path": the host goes with the machine that wrote the file.
        if (path.compare(0, 2, "//") == 0) {
            size_t slash = path.find('/', 2);
            path = slash == std::string::npos ? "" : path.substr(slash);
        }
        p.where = PHOTO_BASE_NAME;
        p.path = percent_decoded(photo_base_name(path));
        p.written = photo_base_name(path);
        return p;
    }
    if (!scheme.empty()) {
        p.where = PHOTO_WEB;
        return p;
    }
    bool windows = text.find('\\') != std::string::npos ||
                   (text.size() > 1 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])));
    if (windows || text[0] == '/') {
        p.where = PHOTO_BASE_NAME;
        p.path = photo_base_name(text);
        p.written = p.path;
        return p;
    }
    while (text.compare(0, 2, "./") == 0) text.erase(0, 2);
    std::string decoded = percent_decoded(text);
    if (climbs_out(text) || climbs_out(decoded)) {
        p.where = PHOTO_REFUSED;
        return p;
    }
    p.where = PHOTO_RELATIVE;
    p.path = decoded;
    p.written = text;
    return p;
}
