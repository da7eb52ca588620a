// libFuzzer target for the INI text list.
//
// Input: two length bytes, that many bytes of file content, then a program of
// operations. The file is loaded, the operations run, and after each one the list is
// compared with a plain reference model of the text rules (lines and event sequence),
// also with an OnChanging handler that writes into the list while an edit runs,
// and the invariants are checked: the title line stays first, events nest (every
// OnChanging is answered by its OnChange, except where the list allows it: a failed
// load and a separator change that changed no line), SectionCount and KeyCount agree
// with a fresh count, and SaveToStream writes exactly the lines, which read back
// unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IniList/IniList.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace {

using Lines = std::vector<std::string>;

// Ends the process by abort(), which libFuzzer reports as a crash together with the input that led
// to it.
[[noreturn]] void fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "INVARIANT FAILED: %s %s\n", what, detail.c_str());
    std::abort();
}

// The detail text is built by the caller even when the check passes, so costly reports are better
// put together after a mismatch, as checkAll does.
void check(bool ok, const char* what, const std::string& detail = std::string()) {
    if (!ok) fail(what, detail);
}

// ---- Reference model: the text rules written the simple way ----------------------
struct Ref {
    // Matches titleLine() with an empty title, so the model starts with the title line that
    // checkAll demands.
    Lines L{"; NoTitle"};
    bool cs = false;
    char sep = '=';
    std::string title;
    std::string events;  // g = OnChanging, c = OnChange, s = section, k = key, v = value
    // The OnChanging handler, armed: writes armSection / "Q" = "1" once.
    bool armed = false;
    std::string armSection;

    // Records the event, then plays the armed handler's write. That write may insert lines, so a
    // caller must look up its positions again afterwards. With the section present and Q new, an
    // armed call records "ggkc": the outer g, then the nested write.
    void changing() {
        events += "g";
        if (!armed) return;
        // Disarmed before the write, because writeString calls changing() again and would
        // otherwise recurse without end.
        armed = false;
        writeString(armSection, "Q", "1");
    }
    // Which occurrence of its text line i is, and that line found again.
    int occurrence(int i) const {
        // A line is remembered by its text and its rank among equal lines, since its index shifts
        // as soon as something is inserted above it.
        int n = 0;
        for (int j = 0; j < i; ++j)
            if (L[static_cast<std::size_t>(j)] == L[static_cast<std::size_t>(i)]) ++n;
        return n;
    }
    int findOccurrence(const std::string& text, int occ) const {
        // The rank counts down on matching lines only, because the && skips the decrement for the
        // others.
        for (std::size_t i = 0; i < L.size(); ++i)
            if (L[i] == text && occ-- == 0) return static_cast<int>(i);
        return -1;
    }

    // Folds ASCII letters only, so "ä" and "Ä" stay different names even when case is ignored.
    static std::string up(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return s;
    }
    // Strips every byte up to 32, control characters included. The unsigned cast keeps UTF-8 bytes
    // from 0x80 up, which could otherwise be negative and be stripped as well.
    static std::string trim(const std::string& s) {
        std::size_t a = 0, b = s.size();
        while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
        while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
        return s.substr(a, b - a);
    }
    bool eq(const std::string& a, const std::string& b) const { return cs ? a == b : up(a) == up(b); }
    // The first separator ends the key, so "a=b=c" has the key "a". A line without a separator, or
    // with one in front, yields an empty name, which badKey keeps from being written.
    std::string keyName(const std::string& l) const {
        std::size_t p = l.find(sep);
        return (p == std::string::npos || p == 0) ? std::string() : l.substr(0, p);
    }
    // A section's body ends at the first empty line or the next line starting with "[". A line of
    // blanks is not empty and does not end it.
    bool inBody(std::size_t i) const { return i < L.size() && !L[i].empty() && L[i][0] != '['; }
    // Returns the first match. The last character is dropped without checking that it is "]", so
    // "[abc" is found as "ab"; a bare "[" has an empty name.
    int findSection(const std::string& name) const {
        for (std::size_t i = 0; i < L.size(); ++i) {
            const std::string& l = L[i];
            if (l.empty() || l[0] != '[') continue;
            std::string n = l.size() >= 2 ? l.substr(1, l.size() - 2) : std::string();
            if (eq(n, name)) return static_cast<int>(i);
        }
        return -1;
    }
    // Needs a valid header index h. The search stays in that section's body, so keys behind an
    // empty line are not found.
    int findKey(int h, const std::string& key) const {
        for (std::size_t i = static_cast<std::size_t>(h) + 1; inBody(i); ++i)
            if (eq(keyName(L[i]), key)) return static_cast<int>(i);
        return -1;
    }
    int keyCount(const std::string& sec) const {
        int h = findSection(sec);
        if (h < 0) return 0;
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(h) + 1; inBody(i); ++i) {
            // Blank lines and comments do not count, but a line without a separator does, although
            // findKey could not find it by name.
            std::string t = trim(L[i]);
            if (!t.empty() && t[0] != '[' && t[0] != ';') ++n;
        }
        return n;
    }
    // Stricter than findSection about the closing bracket and looser about indentation: "[abc" is
    // found but not counted, while " [A]" is counted but not found.
    int sectionCount() const {
        int n = 0;
        for (const auto& l : L) {
            std::string t = trim(l);
            if (!t.empty() && t.front() == '[' && t.back() == ']') ++n;
        }
        return n;
    }
    static bool badText(const std::string& s);
    // A key a search could not find again.
    bool badKey(const std::string& k) const {
        // The result depends on the current separator: "a:b" is a usable key under "=", yet under
        // ":" it would read back as "a".
        return badText(k) || k.empty() || k[0] == '[' || k[0] == ';' || k.find(sep) != std::string::npos;
    }

    // Positions are found after the OnChanging handler has run.
    void writeString(const std::string& s, const std::string& k, const std::string& v) {
        // Runs in up to two event pairs: one that creates a missing section, then one that writes
        // the key. Without an armed handler, a new section gives "gscgkc", a new key in an
        // existing section "gkc", and a replaced value "gvc".
        int h = findSection(s);
        if (h < 0) {
            changing();
            // The handler may just have created this very section. Without the second search it
            // would be appended twice.
            h = findSection(s);
            if (h < 0) {
                L.push_back("");
                L.push_back("[" + s + "]");
                h = static_cast<int>(L.size()) - 1;
                events += "s";
            }
            events += "c";
        }
        // Copied rather than referenced, since the handler's write can move or reallocate the
        // lines.
        const std::string header = L[static_cast<std::size_t>(h)];
        const int occ = occurrence(h);
        changing();
        h = findOccurrence(header, occ);
        if (h < 0) {
            L.push_back("");
            L.push_back(header);
            h = static_cast<int>(L.size()) - 1;
            events += "s";
        }
        int kk = findKey(h, k);
        if (kk < 0) {
            // A new key goes directly below the header, so writing a and then b leaves b above a.
            L.insert(L.begin() + h + 1, k + sep + v);
            events += "k";
        } else {
            // The whole line is replaced, so the key takes the spelling of this call: writing "a"
            // over "A=1" leaves a lower-case key when case is ignored.
            L[static_cast<std::size_t>(kk)] = k + sep + v;
            events += "v";
        }
        events += "c";
    }
    void eraseSection(const std::string& s) {
        int h = findSection(s);
        // An unknown section fires nothing at all.
        if (h < 0) return;
        const std::string header = L[static_cast<std::size_t>(h)];
        const int occ = occurrence(h);
        changing();
        h = findOccurrence(header, occ);
        if (h < 0) {
            events += "c";
            return;
        }
        // Takes away the blank line above the header, the counterpart of the one writeString adds.
        // The header then moves up by one, hence the decrement.
        if (h > 0 && trim(L[static_cast<std::size_t>(h - 1)]).empty()) {
            L.erase(L.begin() + h - 1);
            --h;
        }
        // The header goes unconditionally, because its own "[" would end the loop at once; the
        // following lines move up into index h in turn. Erasing A from "", "[A]", "x=1", "", "[B]"
        // leaves "", "[B]".
        do {
            L.erase(L.begin() + h);
        } while (static_cast<std::size_t>(h) < L.size() && !L[static_cast<std::size_t>(h)].empty() &&
                 L[static_cast<std::size_t>(h)][0] != '[');
        events += "sc";
    }
    // Looks the key up twice: before the event, so that a missing key fires nothing, and after it,
    // because the handler may have moved the line.
    void deleteKey(const std::string& s, const std::string& k) {
        int h = findSection(s);
        if (h < 0) return;
        int kk = findKey(h, k);
        if (kk < 0) return;
        changing();
        h = findSection(s);
        kk = h < 0 ? -1 : findKey(h, k);
        if (kk < 0) {
            events += "c";
            return;
        }
        L.erase(L.begin() + kk);
        events += "k";
        // Losing its last key removes the section too, along with any comments left in its body,
        // as keyCount ignores those. The erase nests its own pair inside this one: "gkgscc".
        if (keyCount(s) == 0) eraseSection(s);
        events += "c";
    }
    // Changes only the first occurrence, so "a=b=c" becomes "a:b=c" when going from "=" to ":".
    // Comment lines and lines with a "[" anywhere are left alone.
    static bool rewrite(std::string& l, char from, char to) {
        if (l.empty() || l[0] == ';' || l.find('[') != std::string::npos) return false;
        std::size_t p = l.find(from);
        if (p == std::string::npos) return false;
        l[p] = to;
        return true;
    }
    // False when the separator is refused: "[", or a rewrite that changing back would
    // not undo.
    bool setSeparator(char c) {
        if (c == sep) return true;
        if (c == '[') return false;
        // A dry run on copies, before any event fires. Going from "=" to ":", the line "a:b=c"
        // becomes "a:b:c" and comes back as "a=b:c", so the separator is refused.
        for (const auto& l : L) {
            std::string t = l;
            rewrite(t, sep, c);
            rewrite(t, c, sep);
            if (t != l) return false;
        }
        if (!L.empty()) {
            // Fires before it is known whether a line will change, which is why a lone OnChanging
            // can remain here.
            changing();
            bool changed = false;
            for (auto& l : L)
                if (rewrite(l, sep, c)) changed = true;
            if (changed) events += "c";
        }
        // Set last, so a line the handler writes during changing() still carries the old separator
        // and is then rewritten by the loop with the rest.
        sep = c;
        return true;
    }
    std::string titleLine() const { return title.empty() ? "; NoTitle" : "; " + title; }
    void applyTitle() {
        if (L.empty()) {
            L = {titleLine(), ""};
        } else if (L[0].rfind(";", 0) == 0) {
            // Any comment in first place counts as the old title and is overwritten, including one
            // that came from a loaded file.
            L[0] = titleLine();
        } else {
            // A list starting with something else keeps it, below the new title and a blank line:
            // "[S]" becomes "; NoTitle", "", "[S]".
            L.insert(L.begin(), {titleLine(), ""});
        }
    }
};

// ---- Input reading ------------------------------------------------------------------
struct Reader {
    // Points into the fuzzer's own buffer, which the reader neither copies nor frees.
    const uint8_t* p;
    std::size_t n;
    bool more() const { return n > 0; }
    uint8_t byte() {
        // An exhausted input reads as zeros, so an operation cut off in the middle still decodes
        // the same way on each run.
        if (n == 0) return 0;
        --n;
        return *p++;
    }
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const std::string& s) {
    std::size_t i = 0, n = s.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        unsigned char c = at(i);
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (c < 0x80) len = 1;
        else if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would be a surrogate. The four-byte branch narrows its range likewise for
            // overlong forms and for values beyond U+10FFFF.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else return false;
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text is invalid rather than read past its end.
        if (i + len > n) return false;
        if (len > 1 && (at(i + 1) < lo || at(i + 1) > hi)) return false;
        for (std::size_t j = 2; j < len; ++j)
            if ((at(i + j) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

bool Ref::badText(const std::string& s) {
    // The explicit length 3 keeps the NUL in the search set; without it the string would end there
    // and NULs would go unnoticed.
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos || !validUtf8(s);
}

// Few pieces, so short texts often repeat. They include case pairs, blanks, brackets, comment and
// separator characters, and one non-ASCII pair that up() does not fold.
const char* const kAlphabet[] = {"a", "A", "b", "B", "x", "z", "=", ":", "[", "]", ";", " ",
                                 "\t", "1", "\xC3\xA4", "\xC3\x84", "#"};

// Builds a section name, key or value from the input. Modes divisible by 4 borrow from an existing
// line, 253 to 255 give texts that must be refused, and the others string together pieces of the
// alphabet.
std::string readText(Reader& r, const Lines& lines, char sep, bool sectionName) {
    uint8_t mode = r.byte();
    std::string s;
    if (mode % 4 == 0 && !lines.empty()) {
        // Derived from a line of the list, so that searches hit.
        const std::string& l = lines[r.byte() % lines.size()];
        if (sectionName) {
            s = l.size() >= 2 ? l.substr(1, l.size() - 2) : std::string();
        } else {
            std::size_t p = l.find(sep);
            s = p == std::string::npos ? l : l.substr(0, p);
        }
        // Half of the borrowed texts get their ASCII case swapped, so they match only while case
        // is ignored.
        if (r.byte() & 1) {
            for (char& c : s) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
                else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            }
        }
        // Dropping the last byte of a header without "]" can cut a multi-byte character in half.
        // Such a text is discarded and built from the alphabet instead.
        if (validUtf8(s)) return s;
        s.clear();
    }
    if (mode == 255) return std::string("a\nb");  // rejected text
    if (mode == 254) return std::string("a\0", 2);
    if (mode == 253) return std::string("M\xFCller");  // not UTF-8: rejected text
    // Gives 0 to 5 pieces: mode 9 yields 9 >> 2 = 2. A piece may be two bytes long.
    int len = (mode >> 2) % 6;
    for (int i = 0; i < len; ++i) s += kAlphabet[r.byte() % (sizeof kAlphabet / sizeof kAlphabet[0])];
    return s;
}

// ---- Files -------------------------------------------------------------------------
struct Files {
    std::string dir, data, missing, folder, nul;
    Files() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/inilist-fuzz-XXXXXX";
        // mkdtemp fills in the X characters in place, so it needs a writable, NUL-terminated
        // buffer.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) fail("mkdtemp");
        dir = buf.data();
        data = dir + "/data.ini";
        missing = dir + "/missing.ini";
        folder = dir + "/folder.ini";
        nul = dir + "/nul.ini";
        // A directory under a file's name, for a load that has to fail although the name exists.
        mkdir(folder.c_str(), 0700);
        // The length is given because the content holds a NUL, which a plain literal would stop
        // at.
        write(nul, std::string("[S]\nk=\0\n", 8));
    }
    ~Files() {
        // The files go first, since rmdir removes only empty directories. After a failed check
        // abort() skips this destructor and the directory stays.
        std::remove(data.c_str());
        std::remove(nul.c_str());
        rmdir(folder.c_str());
        rmdir(dir.c_str());
    }
    static void write(const std::string& name, const std::string& bytes) {
        FILE* f = std::fopen(name.c_str(), "wb");
        if (f == nullptr) fail("cannot write", name);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

// One directory serves the whole process, created on the first call; each input overwrites the
// data file in it.
Files& files() {
    static Files f;
    return f;
}

// Splits plain ASCII text the way the loader must: CR LF, LF or a lone CR.
Lines splitAscii(const std::string& t) {
    Lines out;
    std::string cur;
    // Tells an unfinished last line from a break at the end: "a\nb" and "a\nb\n" both give two
    // lines, while "a\n\n" gives "a" and an empty line.
    bool pending = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            pending = false;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending) out.push_back(cur);
    return out;
}

// Windows-1252 to UTF-8, the plain way (0x80..0x9F through a table; the five
// unassigned bytes stand for the control characters of the same value).
std::string fromCp1252(const std::string& s) {
    static const unsigned high[32] = {0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x2C6, 0x2030, 0x160, 0x2039, 0x152, 0x8D, 0x17D, 0x8F,
                                      0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178};
    std::string out;
    for (unsigned char c : s) {
        // From 0xA0 up the byte value is the code point itself: 0xFC takes the two-byte form and
        // becomes 0xC3 0xBC.
        unsigned cp = c < 0x80 ? c : (c < 0xA0 ? high[c - 0x80] : c);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes are enough, as no table entry exceeds 0xFFFF.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The decoded lines of a file: split at the line ends, then each line that is valid
// UTF-8 kept and any other read as Windows-1252.
bool expectedFileLines(const std::string& content, Lines& out) {
    std::string body = content;
    // The byte order mark goes before the split, or it would stick to the first line and hide a
    // "[" or ";" there.
    if (body.size() >= 3 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
    // A single NUL refuses the whole file and leaves out untouched.
    if (body.find('\0') != std::string::npos) return false;
    out = splitAscii(body);
    for (auto& l : out)
        if (!validUtf8(l)) l = fromCp1252(l);
    return true;
}

// ---- Checks ------------------------------------------------------------------------
struct Watch {
    // Uses the same letters as Ref::events, so both sequences can be compared as strings.
    std::string events;
    bool armed = false;
    std::string armSection;
    void attach(IniList::TIniList& ini) {
        // The handlers keep pointers to this Watch and to the list, so both must stay in place for
        // as long as events can fire.
        ini.OnChanging = [this, &ini](rtl::TObject*) {
            events += 'g';
            if (!armed) return;
            // Cleared before the write for the same reason as in Ref::changing(): WriteString
            // fires OnChanging again.
            armed = false;
            ini.WriteString(armSection, "Q", "1");
        };
        ini.OnChange = [this](rtl::TObject*) { events += 'c'; };
        ini.OnSectionChange = [this](rtl::TObject*) { events += 's'; };
        ini.OnKeyChange = [this](rtl::TObject*) { events += 'k'; };
        ini.OnValueChange = [this](rtl::TObject*) { events += 'v'; };
    }
};

// Walks the sequence with a depth counter: "gkgscc" goes 1, 1, 2, 2, 1, 0 and passes. The flag
// tolerates exactly one open OnChanging but does not demand it.
void checkNesting(const std::string& ev, bool mayLeaveOneOpen) {
    int depth = 0;
    for (char e : ev) {
        if (e == 'g') ++depth;
        else if (e == 'c') check(--depth >= 0, "OnChange without OnChanging", ev);
        else check(depth > 0, "change event outside OnChanging/OnChange", ev);
    }
    check(depth == 0 || (mayLeaveOneOpen && depth == 1), "unanswered OnChanging", ev);
}

void checkAll(IniList::TIniList& ini, const Ref& ref, const std::string& what) {
    const Lines& lines = ini.Lines()->Lines();
    // Compared first, with both lists printed, because the later counts mean little once the lines
    // differ.
    if (lines != ref.L) {
        std::string d = what + "\n";
        for (const auto& l : lines) d += "  got  |" + l + "|\n";
        for (const auto& l : ref.L) d += "  want |" + l + "|\n";
        fail("lines differ from the model", d);
    }
    check(!lines.empty() && lines[0] == ref.titleLine(), "title line not first", what);
    check(ini.SectionCount() == ref.sectionCount(), "SectionCount", what);
    // At most six headers are probed, which bounds the work after each step. Counting goes by
    // name, so a repeated header asks about the first section again.
    int probes = 0;
    for (const auto& l : lines) {
        if (l.empty() || l[0] != '[') continue;
        std::string name = l.size() >= 2 ? l.substr(1, l.size() - 2) : std::string();
        check(ini.KeyCount(name) == ref.keyCount(name), "KeyCount", what + " [" + name + "]");
        if (++probes == 6) break;
    }
    for (const auto& l : lines) check(l.find_first_of("\r\n") == std::string::npos, "line break inside a line");
}

// Every line, the last included, must be followed by CR LF. The read-back is limited to valid
// UTF-8, because other bytes may be decoded to different text.
void checkStream(IniList::TIniList& ini) {
    rtl::TMemoryStream s;
    check(ini.SaveToStream(&s), "SaveToStream failed");
    std::string want;
    for (const auto& l : ini.Lines()->Lines()) want += l + "\r\n";
    check(s.Data() == want, "stream text");
    if (validUtf8(want)) {
        s.SetPosition(0);
        rtl::TStringList back;
        back.LoadFromStream(s);
        check(back.Lines() == ini.Lines()->Lines(), "read back differs");
    }
}

}  // namespace

// Runs one input against a fresh list and a fresh model. Nothing but the temporary directory
// carries over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Reader r{data, size};
    std::size_t flen = r.byte();
    // The low byte comes first: 5 then 1 means 261 bytes of content. A length beyond the input is
    // cut to what is left, leaving no operations.
    flen |= static_cast<std::size_t>(r.byte()) << 8;
    if (flen > r.n) flen = r.n;
    std::string content(reinterpret_cast<const char*>(r.p), flen);
    r.p += flen;
    r.n -= flen;
    Files& f = files();
    Files::write(f.data, content);

    IniList::TIniList ini(nullptr);
    Ref ref;
    Watch w;
    w.attach(ini);

    auto load = [&](const std::string& name, bool ok, const Lines& fileLines) {
        ini.SetIniFilename(name);
        bool got = ini.LoadFromFile();
        check(got == ok, "LoadFromFile result", name);
        // Without a file name no event is expected. Otherwise OnChanging fires even for a load
        // that then fails.
        if (!name.empty()) ref.changing();
        if (ok) {
            // Replaces the lines after changing(), so whatever an armed handler wrote is lost on
            // success and kept after a failed load.
            ref.L = fileLines;
            ref.applyTitle();
            ref.events += "c";
        }
    };

    Lines fileLines;
    bool fileOk = expectedFileLines(content, fileLines);
    load(f.data, fileOk, fileLines);
    checkNesting(w.events, !fileOk);
    check(w.events == ref.events, "events of the first load", w.events);
    checkAll(ini, ref, "first load");

    for (int step = 0; step < 48 && r.more(); ++step) {
        // Events are compared one operation at a time. The armed flag is not reset, so a handler
        // waits across steps until some operation fires OnChanging.
        w.events.clear();
        ref.events.clear();
        uint8_t op = r.byte() % 9;
        bool mayLeaveOpen = false;
        std::string what = "op " + std::to_string(op);
        const Lines& cur = ini.Lines()->Lines();
        switch (op) {
        case 0: {
            std::string s = readText(r, cur, ini.Separator(), true);
            std::string k = readText(r, cur, ini.Separator(), false);
            std::string v = readText(r, cur, ini.Separator(), false);
            what += " WriteString(" + s + "," + k + "," + v + ")";
            // For refused text the model is left untouched, so the checks after the switch also
            // prove that the list neither changed nor fired an event.
            if (Ref::badText(s) || ref.badKey(k) || Ref::badText(v)) {
                bool raised = false;
                try { ini.WriteString(s, k, v); } catch (const rtl::EConvertError&) { raised = true; }
                check(raised, "bad text or key accepted");
            } else {
                ini.WriteString(s, k, v);
                ref.writeString(s, k, v);
            }
            break;
        }
        case 1: {
            std::string s = readText(r, cur, ini.Separator(), true);
            std::string k = readText(r, cur, ini.Separator(), false);
            what += " DeleteKey(" + s + "," + k + ")";
            // Only the key decides about a refusal; an unusable section name is expected to behave
            // like one that is not found.
            if (ref.badKey(k)) {
                bool raised = false;
                try { ini.DeleteKey(s, k); } catch (const rtl::EConvertError&) { raised = true; }
                check(raised, "bad key accepted");
            } else {
                ini.DeleteKey(s, k);
                ref.deleteKey(s, k);
            }
            break;
        }
        case 2: {
            std::string s = readText(r, cur, ini.Separator(), true);
            what += " EraseSection(" + s + ")";
            ini.EraseSection(s);
            ref.eraseSection(s);
            break;
        }
        case 3: {
            static const char seps[] = "=:#; [a\t";
            uint8_t b = r.byte();
            // The - 1 leaves out the literal's closing NUL, so the choice is among eight
            // characters.
            char c = b == 255 ? '\n' : seps[b % (sizeof seps - 1)];
            what += std::string(" SetSeparator(") + c + ")";
            if (c == '\n') {
                bool raised = false;
                try { ini.SetSeparator(c); } catch (const rtl::EConvertError&) { raised = true; }
                check(raised, "line break separator accepted");
            } else {
                // Both values are taken before the model runs, since setSeparator updates sep and
                // may disarm the handler.
                const bool changes = c != ref.sep && !ref.L.empty();
                const bool armed = ref.armed;
                // The model goes first here, because its answer decides whether the list must
                // accept the separator or raise.
                if (ref.setSeparator(c)) {
                    ini.SetSeparator(c);
                    mayLeaveOpen = changes;
                } else {
                    bool raised = false;
                    try { ini.SetSeparator(c); } catch (const rtl::EConvertError&) { raised = true; }
                    check(raised, "separator accepted whose rewrite cannot be undone");
                    check(ref.armed == armed, "model fired on a refused separator");
                }
            }
            break;
        }
        case 4: {
            std::string t = readText(r, cur, ini.Separator(), false);
            what += " SetTitle(" + t + ")";
            if (Ref::badText(t)) {
                bool raised = false;
                try { ini.SetTitle(t); } catch (const rtl::EConvertError&) { raised = true; }
                check(raised, "line break title accepted");
            } else {
                // The model records no event for a title, so the list must not fire one either.
                ini.SetTitle(t);
                ref.title = t;
                ref.applyTitle();
            }
            break;
        }
        case 5:
            if (r.byte() & 1) {
                ini.SetCaseSensitive(!ini.CaseSensitive());
                ref.cs = ini.CaseSensitive();
            } else {
                // The next OnChanging writes into the list while the edit runs.
                std::string s = readText(r, cur, ini.Separator(), true);
                // A refused name would make the handler's own WriteString raise in the middle of
                // another operation.
                if (Ref::badText(s)) s = "A";
                // List and model are armed together with the same section; arming again before it
                // fires just replaces the section.
                w.armed = ref.armed = true;
                w.armSection = ref.armSection = s;
                what += " arm(" + s + ")";
            }
            break;
        case 6: {
            uint8_t which = r.byte() % 5;
            what += " LoadFromFile " + std::to_string(which);
            switch (which) {
            // Reloads the content this input started with, dropping all edits while the title set
            // since then stays.
            case 0: load(f.data, fileOk, fileLines); mayLeaveOpen = !fileOk; break;
            case 1: load(f.missing, false, {}); mayLeaveOpen = true; break;
            case 2: load(f.folder, false, {}); mayLeaveOpen = true; break;
            case 3: load(f.nul, false, {}); mayLeaveOpen = true; break;
            // An empty name fires nothing, so unlike the other failing loads it may not leave an
            // OnChanging open.
            default: load("", false, {}); break;
            }
            break;
        }
        case 7: {
            std::string s = readText(r, cur, ini.Separator(), true);
            // Asked with any name, refused texts included: one that matches no section must count
            // 0.
            check(ini.KeyCount(s) == ref.keyCount(s), "KeyCount", s);
            break;
        }
        default:
            checkStream(ini);
            break;
        }
        // If one side fired its handler and the other did not, the difference is reported here
        // rather than as a puzzling mismatch of lines.
        check(w.armed == ref.armed, "handler fired in one and not the other", what);
        checkNesting(w.events, mayLeaveOpen);
        check(w.events == ref.events, "event sequence", what + ": got " + w.events + " want " + ref.events);
        checkAll(ini, ref, what);
    }
    // Covers the final state, and also inputs that hold no operations at all.
    checkStream(ini);
    return 0;
}
