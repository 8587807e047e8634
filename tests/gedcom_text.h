// Builders of small GEDCOM texts for the tests of the screens that read a
// converted family.
#pragma once
#include <string>
#include <vector>

namespace gedcom_text {

inline std::string crlf(const std::string& body) {
    std::string out;
    for (char c : body) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}
// A person: FAMS and FAMC links, events and other lines go in extra.
inline std::string indi(int id, const std::string& name, char sex, const std::string& extra = "") {
    return "0 @I" + std::to_string(id) + "@ INDI\n1 NAME " + name + "\n1 SEX " + sex + "\n" + extra;
}
inline std::string fams(int f) { return "1 FAMS @F" + std::to_string(f) + "@\n"; }
inline std::string famc(int f) { return "1 FAMC @F" + std::to_string(f) + "@\n"; }
inline std::string event(const char* tag, const std::string& date) {
    return std::string("1 ") + tag + "\n2 DATE " + date + "\n";
}
inline std::string born(const std::string& date) { return event("BIRT", date); }
inline std::string died(const std::string& date) { return event("DEAT", date); }
inline std::string fam(int id, int husband, int wife, const std::vector<int>& children,
                       const std::string& married = "") {
    std::string s = "0 @F" + std::to_string(id) + "@ FAM\n";
    if (husband) s += "1 HUSB @I" + std::to_string(husband) + "@\n";
    if (wife) s += "1 WIFE @I" + std::to_string(wife) + "@\n";
    for (int c : children) s += "1 CHIL @I" + std::to_string(c) + "@\n";
    if (!married.empty()) s += event("MARR", married);
    return s;
}
// A whole file with its header and trailer, CR LF line ends.
inline std::string gedcom(const std::string& records) { return crlf("0 HEAD\n1 CHAR ASCII\n" + records + "0 TRLR\n"); }

}  // namespace gedcom_text
