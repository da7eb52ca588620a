#include "IniList/IniList.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CompUtils.h"
#include "rtl/SysUtils.h"

namespace IniList {

namespace {

constexpr const char* kNoTitle = "; NoTitle";
// Above this many lines a section is erased by rebuilding the list in one step.
constexpr int kBulkEraseLines = 32;

inline char upperAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Bounds of the line without leading and trailing codes 0..32 (as TrimBlanks does).
inline void trimmedBounds(const std::string& s, std::size_t& first, std::size_t& last) {
    first = 0;
    last = s.size();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
}

// The body of a section ends at an empty line or a line starting with "[".
inline bool endsBody(const std::string& line) { return line.empty() || line[0] == '['; }

// Text written into a line: no line break or NUL (it would split the line), and valid
// UTF-8 (the loader reads a line that is not UTF-8 as Windows-1252, so anything else
// would come back changed after a save and a reload).
void checkLineText(const std::string& s, const char* what) {
    if (s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw rtl::EConvertError(std::string(what) + " darf keinen Zeilenumbruch und kein NUL-Zeichen enthalten");
    if (!rtl::IsValidUtf8(s))
        throw rtl::EConvertError(std::string(what) + " ist kein gültiger UTF-8-Text");
}

// The separator rewrite of one line: the first old separator becomes the new one, in
// lines that are not empty, no comment and hold no "[".
inline bool rewritable(const std::string& l) {
    return !l.empty() && l[0] != ';' && std::memchr(l.data(), '[', l.size()) == nullptr;
}
inline bool rewriteLine(std::string& l, char from, char to) {
    if (!rewritable(l)) return false;
    void* p = std::memchr(l.data(), from, l.size());
    if (p == nullptr) return false;
    *static_cast<char*>(p) = to;
    return true;
}

}  // namespace

// A key name that a later search could not find again is refused: one holding the
// separator (its key line would have a shorter name), one starting with "[" (the line
// would be a section header) or ";" (a comment, which a separator change skips), and
// the empty name (it matches every line without a name, comments included).
void TIniList::CheckKeyName(const std::string& key) const {
    checkLineText(key, "Der Schlüsselname");
    if (key.empty()) throw rtl::EConvertError("Der Schlüsselname darf nicht leer sein");
    if (key[0] == '[' || key[0] == ';')
        throw rtl::EConvertError("Der Schlüsselname darf nicht mit \"" + key.substr(0, 1) + "\" beginnen");
    if (key.find(separator_) != std::string::npos)
        throw rtl::EConvertError("Der Schlüsselname darf das Trennzeichen \"" + std::string(1, separator_) +
                                 "\" nicht enthalten");
}

TIniList::TIniList(rtl::TComponent* owner) : rtl::TComponent(owner) {
    lines_ = std::make_unique<rtl::TStringList>();
    lines_->Add(kNoTitle);
}

TIniList::~TIniList() {
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TIniList::SetCaseSensitive(bool value) {
    if (value == caseSensitive_) return;
    caseSensitive_ = value;
    index_.valid = false;  // names compare differently now
}
void TIniList::SetDateTimeAsFloat(bool value) { dateTimeAsFloat_ = value; }

void TIniList::SetIniFilename(const std::string& value) {
    if (value == iniFilename_) return;
    iniFilename_ = value;
}

void TIniList::DoChange() { if (OnChange) OnChange(this); }
void TIniList::DoChanging() { if (OnChanging) OnChanging(this); }
void TIniList::DoSectionChange() { if (OnSectionChange) OnSectionChange(this); }
void TIniList::DoKeyChange() { if (OnKeyChange) OnKeyChange(this); }
void TIniList::DoValueChange() { if (OnValueChange) OnValueChange(this); }

bool TIniList::NamesEqual(const char* a, std::size_t alen, const std::string& b) const {
    if (alen != b.size()) return false;
    if (caseSensitive_) return alen == 0 || std::memcmp(a, b.data(), alen) == 0;
    for (std::size_t i = 0; i < alen; ++i)
        if (upperAZ(a[i]) != upperAZ(b[i])) return false;
    return true;
}

int TIniList::BodyEnd(int headerIndex) const {
    const auto& lines = lines_->Lines();
    int n = static_cast<int>(lines.size());
    int i = headerIndex + 1;
    while (i < n && !endsBody(lines[static_cast<std::size_t>(i)])) ++i;
    return i;
}

std::string TIniList::IndexName(const char* name, std::size_t len) const {
    std::string key(name, len);
    if (!caseSensitive_)
        for (char& c : key) c = upperAZ(c);
    return key;
}

const TIniList::THeaderIndex& TIniList::Headers() const {
    if (index_.valid && index_.revision == lines_->Revision()) return index_;
    index_.lines.clear();
    index_.byName.clear();
    const auto& lines = lines_->Lines();
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        const std::string& l = lines[static_cast<std::size_t>(i)];
        if (l.empty() || l[0] != '[') continue;
        const std::size_t len = l.size() >= 2 ? l.size() - 2 : 0;
        index_.byName[IndexName(l.data() + 1, len)].push_back(static_cast<int>(index_.lines.size()));
        index_.lines.push_back(i);
    }
    index_.revision = lines_->Revision();
    index_.valid = true;
    return index_;
}

template <typename Update>
void TIniList::KeepIndex(uint64_t before, uint64_t changes, Update&& update) {
    if (index_.valid && index_.revision == before && lines_->Revision() == before + changes) {
        update();
        index_.revision = lines_->Revision();
    } else {
        index_.valid = false;
    }
}

void TIniList::DropHeaders(int first, int end) {
    auto& v = index_.lines;
    const auto lo = std::lower_bound(v.begin(), v.end(), first);
    const auto hi = std::lower_bound(lo, v.end(), end);
    const int olo = static_cast<int>(lo - v.begin());
    const int ohi = static_cast<int>(hi - v.begin());
    const int removed = ohi - olo;
    if (removed > 0) {
        for (auto it = index_.byName.begin(); it != index_.byName.end();) {
            auto& ords = it->second;
            ords.erase(std::remove_if(ords.begin(), ords.end(), [&](int o) { return o >= olo && o < ohi; }), ords.end());
            for (int& o : ords)
                if (o >= ohi) o -= removed;
            it = ords.empty() ? index_.byName.erase(it) : std::next(it);
        }
    }
    v.erase(lo, hi);
    for (auto it = v.begin() + olo; it != v.end(); ++it) *it -= end - first;
}

void TIniList::ShiftHeaders(int line, int delta) {
    auto& v = index_.lines;
    for (auto it = std::lower_bound(v.begin(), v.end(), line); it != v.end(); ++it) *it += delta;
}

int TIniList::FindSection(const std::string& section) const {
    const THeaderIndex& index = Headers();
    auto it = index.byName.find(IndexName(section.data(), section.size()));
    if (it == index.byName.end() || it->second.empty()) return -1;
    return index.lines[static_cast<std::size_t>(it->second.front())];
}

int TIniList::FindKey(int startIndex, const std::string& key) const {
    const auto& lines = lines_->Lines();
    int n = static_cast<int>(lines.size());
    if (startIndex >= n) return -1;
    // A start before the first line searches from the first line.
    for (int i = startIndex < 0 ? 0 : startIndex + 1; i < n; ++i) {
        const std::string& l = lines[static_cast<std::size_t>(i)];
        if (endsBody(l)) break;
        std::size_t p = l.find(separator_);
        std::size_t len = (p == std::string::npos || p == 0) ? 0 : p;
        if (NamesEqual(l.data(), len, key)) return i;
    }
    return -1;
}

int TIniList::FindKeyInSection(const std::string& section, const std::string& key) const {
    int h = FindSection(section);
    if (h < 0) return -1;
    return FindKey(h, key);
}

std::string TIniList::GetKeyName(const std::string& line) const {
    std::size_t p = line.find(separator_);
    if (p == std::string::npos || p == 0) return std::string();
    return line.substr(0, p);
}

// Only a header line can hold the text of a header, so the occurrences are counted
// among the headers of that name.
TIniList::TLineMark TIniList::MarkLine(int index) const {
    const auto& lines = lines_->Lines();
    TLineMark mark{lines[static_cast<std::size_t>(index)], 0};
    const std::string& t = mark.text;
    if (t.empty() || t[0] != '[') {
        for (int i = 0; i < index; ++i)
            if (lines[static_cast<std::size_t>(i)] == t) ++mark.occurrence;
        return mark;
    }
    const THeaderIndex& headers = Headers();
    auto it = headers.byName.find(IndexName(t.data() + 1, t.size() >= 2 ? t.size() - 2 : 0));
    if (it == headers.byName.end()) return mark;
    for (int ord : it->second) {
        const int line = headers.lines[static_cast<std::size_t>(ord)];
        if (line >= index) break;
        if (lines[static_cast<std::size_t>(line)] == t) ++mark.occurrence;
    }
    return mark;
}

int TIniList::FindMark(const TLineMark& mark) const {
    const auto& lines = lines_->Lines();
    const std::string& t = mark.text;
    int seen = 0;
    if (t.empty() || t[0] != '[') {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == t && seen++ == mark.occurrence) return static_cast<int>(i);
        return -1;
    }
    const THeaderIndex& headers = Headers();
    auto it = headers.byName.find(IndexName(t.data() + 1, t.size() >= 2 ? t.size() - 2 : 0));
    if (it == headers.byName.end()) return -1;
    for (int ord : it->second) {
        const int line = headers.lines[static_cast<std::size_t>(ord)];
        if (lines[static_cast<std::size_t>(line)] == t && seen++ == mark.occurrence) return line;
    }
    return -1;
}

// An OnChanging handler may edit the list; every position is therefore found after it
// has returned.
int TIniList::FindOrAddSection(const std::string& section) {
    int h = FindSection(section);
    if (h >= 0) return h;
    DoChanging();
    h = FindSection(section);
    if (h >= 0) {  // the handler added it
        DoChange();
        return h;
    }
    const uint64_t before = lines_->Revision();
    lines_->Add(std::string());
    h = lines_->Add("[" + section + "]");
    KeepIndex(before, 2, [&] {
        index_.byName[IndexName(section.data(), section.size())].push_back(static_cast<int>(index_.lines.size()));
        index_.lines.push_back(h);
    });
    DoSectionChange();
    DoChange();
    return h;
}

int TIniList::WriteValueAt(int headerIndex, const std::string& key, const std::string& value) {
    const bool hasHeader = headerIndex >= 0 && headerIndex < lines_->Count();
    const TLineMark header = hasHeader ? MarkLine(headerIndex) : TLineMark{};
    const uint64_t unchanged = lines_->Revision();
    DoChanging();
    if (hasHeader && lines_->Revision() != unchanged) {
        headerIndex = FindMark(header);
        if (headerIndex < 0) {  // the handler removed the header: write it again
            lines_->Add(std::string());
            headerIndex = lines_->Add(header.text);
            DoSectionChange();
        }
    }
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append(1, separator_).append(value);
    int k = FindKey(headerIndex, key);
    const uint64_t before = lines_->Revision();
    if (k < 0) {
        k = headerIndex + 1;
        lines_->Insert(k, line);
        KeepIndex(before, 1, [&] { ShiftHeaders(k, 1); });
        DoKeyChange();
    } else {
        lines_->Put(k, line);  // a key line for a key line: the headers stay
        KeepIndex(before, 1, [] {});
        DoValueChange();
    }
    DoChange();
    return k;
}

void TIniList::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    checkLineText(section, "Der Abschnittsname");
    CheckKeyName(key);
    checkLineText(value, "Der Wert");
    int h = FindOrAddSection(section);
    WriteValueAt(h, key, value);
}

void TIniList::DeleteKey(const std::string& section, const std::string& key) {
    CheckKeyName(key);
    int k = FindKeyInSection(section, key);
    if (k < 0) return;
    DoChanging();
    int h = FindSection(section);
    k = h < 0 ? -1 : FindKey(h, key);
    if (k < 0) {  // the handler removed it
        DoChange();
        return;
    }
    const uint64_t before = lines_->Revision();
    lines_->Delete(k);
    KeepIndex(before, 1, [&] { ShiftHeaders(k + 1, -1); });
    DoKeyChange();
    // The header has not moved: the deleted line lay below it.
    if (KeyCountAt(h) == 0) EraseSectionAt(h);
    DoChange();
}

void TIniList::EraseSection(const std::string& section) {
    int h = FindSection(section);
    if (h < 0) return;
    EraseSectionAt(h);
}

void TIniList::EraseSectionAt(int h) {
    const TLineMark header = MarkLine(h);
    const uint64_t unchanged = lines_->Revision();
    DoChanging();
    if (lines_->Revision() != unchanged) h = FindMark(header);
    if (h < 0) {  // the handler removed it
        DoChange();
        return;
    }
    if (h > 0) {
        std::size_t first, last;
        trimmedBounds(lines_->Lines()[static_cast<std::size_t>(h - 1)], first, last);
        if (first == last) {
            const uint64_t before = lines_->Revision();
            lines_->Delete(h - 1);
            KeepIndex(before, 1, [&] { ShiftHeaders(h, -1); });
            --h;
        }
    }
    // The header and its body go; the empty line (or header) that ends the body stays.
    int end = BodyEnd(h);
    const uint64_t before = lines_->Revision();
    const bool small = end - h <= kBulkEraseLines;
    const uint64_t changes = (lines_->UpdateCount() == 0 ? 1 : 0) + (small ? static_cast<uint64_t>(end - h) : 1);
    lines_->BeginUpdate();
    try {
        if (small) {
            for (int i = h; i < end; ++i) lines_->Delete(h);
        } else {
            const auto& old = lines_->Lines();
            std::vector<std::string> kept;
            kept.reserve(old.size() - static_cast<std::size_t>(end - h));
            kept.insert(kept.end(), old.begin(), old.begin() + h);
            kept.insert(kept.end(), old.begin() + end, old.end());
            lines_->SetLines(std::move(kept));
        }
    } catch (...) {
        lines_->EndUpdate();
        throw;
    }
    lines_->EndUpdate();
    KeepIndex(before, changes, [&] { DropHeaders(h, end); });
    DoSectionChange();
    DoChange();
}

int TIniList::SectionCount() const {
    int count = 0;
    for (const std::string& l : lines_->Lines()) {
        std::size_t first, last;
        trimmedBounds(l, first, last);
        if (first < last && l[first] == '[' && l[last - 1] == ']') ++count;
    }
    return count;
}

int TIniList::KeyCount(const std::string& section) const {
    int h = FindSection(section);
    return h < 0 ? 0 : KeyCountAt(h);
}

int TIniList::KeyCountAt(int h) const {
    const auto& lines = lines_->Lines();
    int end = BodyEnd(h);
    int count = 0;
    for (int i = h + 1; i < end; ++i) {
        const std::string& l = lines[static_cast<std::size_t>(i)];
        std::size_t first, last;
        trimmedBounds(l, first, last);
        if (first < last && l[first] != '[' && l[first] != ';') ++count;
    }
    return count;
}

void TIniList::SetSeparator(char value) {
    if (value == separator_) return;
    // One byte of ASCII: a byte above 127 would split the UTF-8 of every key line, and
    // "[" turns every key line into one that a separator change skips.
    const auto code = static_cast<unsigned char>(value);
    if (value == '\r' || value == '\n' || value == '\0' || value == '[' || code >= 0x80)
        throw rtl::EConvertError("Ungültiges Trennzeichen");
    const char old = separator_;
    // The rewrite must be one that changing back undoes, line by line; otherwise the
    // text would be lost ("a:b=c" would become "a:b:c", and back "a=b:c").
    for (const std::string& l : lines_->Lines()) {
        std::string there = l;
        rewriteLine(there, old, value);
        rewriteLine(there, value, old);
        if (there != l) throw rtl::EConvertError("Ungültiges Trennzeichen: \"" + std::string(1, value) +
                                                  "\" lässt sich in \"" + l + "\" nicht rückgängig machen");
    }
    if (lines_->Count() > 0) {
        DoChanging();
        const uint64_t before = lines_->Revision();
        const bool changed = lines_->ModifyLines([old, value](std::vector<std::string>& lines) {
            bool any = false;
            for (std::string& l : lines)
                if (rewriteLine(l, old, value)) any = true;
            return any;
        });
        KeepIndex(before, 1, [] {});  // lines holding "[" are not rewritten
        separator_ = value;
        if (changed) DoChange();
        return;
    }
    separator_ = value;
}

void TIniList::ApplyTitle() {
    std::string line = title_.empty() ? std::string(kNoTitle) : "; " + title_;
    if (lines_->Count() == 0) {
        lines_->Add(line);
        lines_->Add(std::string());
    } else if (!lines_->Get(0).empty() && lines_->Get(0)[0] == ';') {
        lines_->Put(0, line);
    } else {
        lines_->Insert(0, std::string());
        lines_->Insert(0, line);
    }
}

void TIniList::SetTitle(const std::string& value) {
    checkLineText(value, "Der Titel");
    title_ = rtl::CharLeft(value, 255);
    ApplyTitle();
}

bool TIniList::LoadFromFile() {
    if (iniFilename_.empty()) return false;
    DoChanging();
    // Only regular files: a folder, a device or a pipe is not an INI file (and a pipe
    // could block forever).
    if (!rtl::FileExists(iniFilename_)) return false;
    try {
        lines_->LoadFromFile(iniFilename_);
        ApplyTitle();
    } catch (...) {
        return false;
    }
    DoChange();
    return true;
}

bool TIniList::SaveToStream(rtl::TStream* stream) {
    if (stream == nullptr) return false;
    try {
        lines_->SaveToStream(*stream);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace IniList
