// String lists: line access with change events, text splitting, loading and saving.
#include "rtl/Classes.h"

#include <algorithm>
#include <cstring>

namespace rtl {

namespace {

// The bounds checks in Get, Put, Insert and Delete end here. In the modifying methods the check
// comes before Changing(), so a bad index leaves the items, the revision and the events untouched.
[[noreturn]] void indexError(int index) {
    throw EListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Fast path over runs of ASCII, eight bytes at a time.
        while (i + 8 <= n) {
            // The eight bytes are copied with memcpy because p + i need not be aligned for a
            // 64-bit read.
            uint64_t chunk;
            std::memcpy(&chunk, p + i, 8);
            // A set top bit in one of the eight bytes means non-ASCII text. The code below then
            // takes single steps until it has passed that character.
            if (chunk & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        // Only the second byte ever needs a narrower range. After E0 it starts at A0 and after F0
        // at 90, which shuts out overlong forms; after ED it ends at 9F, which shuts out
        // surrogates; after F4 it ends at 8F, which caps the value at U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is invalid. This test must come before the
        // reads of p[i + 1] and beyond.
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Windows-1252 code points of the bytes 0x80..0x9F; the five unassigned bytes map to
// the control characters of the same value.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string cp1252ToUtf8(const char* p, std::size_t n) {
    std::string out;
    out.reserve(n + n / 4);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // From A0 upward the byte equals its code point. Byte FC stays U+00FC and becomes C3 BC;
        // byte 80 is looked up as U+20AC and becomes the three bytes E2 82 AC.
        const unsigned cp = c < 0xA0 ? kCp1252High[c - 0x80] : c;
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Splits at CR LF, LF or a lone CR; a final line end adds no empty line.
std::vector<std::string> splitLines(const char* p, std::size_t n) {
    std::vector<std::string> lines;
    if (n == 0) return lines;
    // The count is only a capacity hint. Text with lone CRs has more lines than it predicts, and
    // the vector then grows as usual.
    lines.reserve(static_cast<std::size_t>(std::count(p, p + n, '\n')) + 1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(p + start, i - start);
            ++i;
            // CR LF counts as one line end, so "a\r\n\nb" gives "a", "" and "b".
            if (c == '\r' && i < n && p[i] == '\n') ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.emplace_back(p + start, n - start);
    return lines;
}

}  // namespace

bool IsValidUtf8(const std::string& s) {
    return isValidUtf8(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// The choice covers the whole line: one invalid byte makes every byte of it be read as
// Windows-1252.
std::string TextLineToUtf8(const std::string& line) {
    return IsValidUtf8(line) ? line : cp1252ToUtf8(line.data(), line.size());
}

// ---- TStrings -----------------------------------------------------------------------
int TStrings::IndexOf(const std::string& s) const {
    // This is a linear search with an exact, case-sensitive comparison. Among duplicates the
    // lowest index wins.
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (Get(i) == s) return i;
    return -1;
}

// SetUpdateState(true) must run while the counter is still 0, because TStringList::Changing()
// fires OnChanging only then. Nested calls just raise the counter.
void TStrings::BeginUpdate() {
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

// This mirrors BeginUpdate: the counter drops to 0 first, so that Changed() may fire OnChange. A
// call without a matching BeginUpdate is ignored.
void TStrings::EndUpdate() {
    if (updateCount_ <= 0) return;
    --updateCount_;
    if (updateCount_ == 0) SetUpdateState(false);
}

// The last line gets a CR LF too. That keeps a list with one empty line ("\r\n") distinct from an
// empty list (""), and SetText restores both. A line that itself contains a line break comes back
// as several lines.
std::string TStrings::Text() const {
    const int n = Count();
    std::size_t total = 0;
    for (int i = 0; i < n; ++i) total += Get(i).size() + 2;
    std::string r;
    r.reserve(total);
    for (int i = 0; i < n; ++i) {
        r += Get(i);
        r += "\r\n";
    }
    return r;
}

void TStrings::SetText(const std::string& text) { AssignLines(splitLines(text.data(), text.size())); }

void TStrings::AssignLines(std::vector<std::string> lines) {
    BeginUpdate();
    try {
        Clear();
        for (auto& line : lines) Add(line);
    } catch (...) {
        // The counter has to come down on failure as well; otherwise the list would stay in update
        // mode and its change events would remain silent.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TStrings*>(source)) {
        // Assigning a list to itself changes nothing and raises no events.
        if (src == this) return;
        std::vector<std::string> lines;
        const int n = src->Count();
        lines.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) lines.push_back(src->Get(i));
        AssignLines(std::move(lines));
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::LoadFromStream(TStream& stream) {
    std::string data;
    // The reported size only sets the size of the first read. A stream that reports nothing left
    // is still read in full by the chunk loop below.
    int64_t expected = stream.Size() - stream.Position();
    if (expected < 0) expected = 0;
    data.resize(static_cast<std::size_t>(expected));
    int64_t got = expected > 0 ? stream.Read(data.data(), expected) : 0;
    data.resize(static_cast<std::size_t>(got));
    // The stream may hold more than it said; read on until its end.
    char chunk[65536];
    for (;;) {
        int64_t n = stream.Read(chunk, sizeof chunk);
        if (n <= 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
    }

    std::size_t offset = 0;
    if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        offset = 3;
    const char* p = data.data() + offset;
    const std::size_t n = data.size() - offset;
    // This check runs before AssignLines, so a rejected file leaves the current lines as they
    // were. UTF-16 text usually ends here too, since its ASCII characters contain zero bytes.
    if (std::memchr(p, '\0', n) != nullptr)
        throw EReadError("Die Datei enthält NUL-Zeichen und ist keine Textdatei");
    // The encoding is decided line by line: one Windows-1252 byte in a comment must not
    // turn the UTF-8 of every other line into mojibake.
    std::vector<std::string> lines = splitLines(p, n);
    // Swapping with a temporary frees the raw bytes before the lines are converted and stored;
    // clear() could keep the memory. p points into that buffer and must not be used from here on.
    std::string().swap(data);
    for (std::string& line : lines)
        if (!isValidUtf8(reinterpret_cast<const unsigned char*>(line.data()), line.size()))
            line = cp1252ToUtf8(line.data(), line.size());
    AssignLines(std::move(lines));
}

void TStrings::LoadFromFile(const std::string& fileName) {
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TStrings::SaveToStream(TStream& stream) const {
    // The lines are written as they are, without a byte order mark. A Windows-1252 line that was
    // converted on loading is therefore saved as UTF-8.
    const std::string text = Text();
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::SaveToFile(const std::string& fileName) const {
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
}

// ---- TStringList ----------------------------------------------------------------------
const std::string& TStringList::Get(int index) const {
    // The returned reference points into items_, so an insertion, deletion or replacement of the
    // lines can invalidate it.
    if (index < 0 || index >= Count()) indexError(index);
    return items_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const std::string& s) {
    if (index < 0 || index >= Count()) indexError(index);
    Changing();
    items_[static_cast<std::size_t>(index)] = s;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    // Unlike in the other methods, index == Count() is allowed here and appends.
    if (index < 0 || index > Count()) indexError(index);
    Changing();
    items_.insert(items_.begin() + index, s);
    Changed();
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) indexError(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events and leaves revision_ alone.
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::SetLines(std::vector<std::string> lines) {
    Changing();
    // The swap replaces all lines under a single pair of events. The old lines live on in the
    // parameter until the method returns.
    items_.swap(lines);
    Changed();
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) Changing();
    else Changed();
}

void TStringList::Changed() {
    if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    // The revision rises even while an update holds the events back, so it also reveals changes
    // made between BeginUpdate and EndUpdate.
    ++revision_;
    if (updateCount_ == 0 && OnChanging) OnChanging(this);
}

}  // namespace rtl
