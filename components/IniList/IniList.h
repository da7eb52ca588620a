#pragma once
// TIniList: the text of an INI file kept in memory as a list of lines and edited in place.
//
// Text model:
//  - a section header is a line whose first character is "["; its name is the line
//    without its first and its last character;
//  - a section's body runs from the line after its header up to the end of the list or
//    to (not including) the first line that is empty or starts with "[";
//  - a key line is a line of a body; its key name is the text before the first separator,
//    taken only when the separator is at the second position or later; the value is
//    everything after the first separator; names are not trimmed;
//  - the first line is the title line: "; " + title, or "; NoTitle".
// Every change is announced through the events, in a fixed order.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Types.h"

namespace IniList {

class TIniList : public rtl::TComponent {
public:
    explicit TIniList(rtl::TComponent* owner);
    ~TIniList() override;

    // The whole state of the text; owned by the component.
    rtl::TStringList* Lines() const { return lines_.get(); }

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    // Stored only.
    bool DateTimeAsFloat() const { return dateTimeAsFloat_; }
    void SetDateTimeAsFloat(bool value);
    const std::string& IniFilename() const { return iniFilename_; }
    void SetIniFilename(const std::string& value);
    char Separator() const { return separator_; }
    // Rewrites the first separator of every line that is not empty, is no comment and
    // holds no "[". Raises EConvertError (nothing changed) for CR, LF, NUL, "[" or a
    // byte above 127, and for a character whose rewrite changing back would not undo
    // (a line that holds it before the old separator, or one it would make a comment).
    void SetSeparator(char value);
    const std::string& Title() const { return title_; }
    // Writes the title line (also when the title is unchanged); fires no event.
    // Raises EConvertError (nothing changed) when the text holds CR, LF or NUL or is
    // not valid UTF-8.
    void SetTitle(const std::string& value);

    rtl::TNotifyEvent OnChange;         // after a change
    rtl::TNotifyEvent OnChanging;       // before a change
    rtl::TNotifyEvent OnSectionChange;  // after a section was added or removed
    rtl::TNotifyEvent OnKeyChange;      // after a key line was added or removed
    rtl::TNotifyEvent OnValueChange;    // after the value of an existing key was written

    // Reads IniFilename (CR LF, LF or CR line ends; each line that is valid UTF-8 kept,
    // any other line read as Windows-1252).
    // False, with the lines unchanged and no OnChange, when the file cannot be read.
    bool LoadFromFile();
    // Writes every line followed by CR LF. False for no stream or a write error.
    bool SaveToStream(rtl::TStream* stream);

    // Section, key and value must not hold CR, LF or NUL and must be valid UTF-8; the
    // key must be one a search finds again: not empty, not starting with "[" or ";",
    // without the separator (EConvertError, nothing changed, no event). An OnChanging
    // handler may edit the list: positions are found after it has returned.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // The key is checked as for WriteString.
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);
    // Lines that, trimmed, are not empty, start with "[" and end with "]".
    int SectionCount() const;
    // Lines of the section's body that, trimmed, are not empty and start with neither
    // "[" nor ";". 0 when the section is missing.
    int KeyCount(const std::string& section) const;

protected:
    // Index of the header of that section, -1 if none. The first match wins.
    int FindSection(const std::string& section) const;
    // Index of the key line with that name in the body after startIndex, -1 if none.
    int FindKey(int startIndex, const std::string& key) const;
    int FindKeyInSection(const std::string& section, const std::string& key) const;
    std::string GetKeyName(const std::string& line) const;
    // Header index of the section; appends an empty line and the header when missing.
    int FindOrAddSection(const std::string& section);
    // Writes key + separator + value in the section headed at headerIndex; returns its index.
    int WriteValueAt(int headerIndex, const std::string& key, const std::string& value);

    virtual void DoChange();
    virtual void DoChanging();
    virtual void DoSectionChange();
    virtual void DoKeyChange();
    virtual void DoValueChange();

private:
    // A line found again after an OnChanging handler may have edited the list: the
    // same occurrence of the same text.
    struct TLineMark {
        std::string text;
        int occurrence = 0;
    };
    TLineMark MarkLine(int index) const;
    int FindMark(const TLineMark& mark) const;  // -1 when it is gone
    void CheckKeyName(const std::string& key) const;
    // Index one past the last line of the body that follows line headerIndex.
    int BodyEnd(int headerIndex) const;
    int KeyCountAt(int headerIndex) const;
    // EraseSection for the header at headerIndex, with its events.
    void EraseSectionAt(int headerIndex);
    bool NamesEqual(const char* a, std::size_t alen, const std::string& b) const;
    void ApplyTitle();

    // The section headers (lines starting with "["), kept so that a search by name does
    // not read every line. The index is exact while the list's revision is the one it
    // was made at; the edits made here update it in step, any other edit of the list
    // (an event handler, a caller of Lines()) makes the next search rebuild it.
    struct THeaderIndex {
        bool valid = false;
        uint64_t revision = 0;
        std::vector<int> lines;  // line index of every header, ascending
        // Name as compared (upper-cased unless case-sensitive) -> the ordinals in
        // `lines` of the headers with that name, ascending.
        std::unordered_map<std::string, std::vector<int>> byName;
    };
    std::string IndexName(const char* name, std::size_t len) const;
    const THeaderIndex& Headers() const;
    // After an edit of ours that was the list's only change since `before`: `update`
    // brings the index in step; otherwise the index is dropped.
    template <typename Update>
    void KeepIndex(uint64_t before, uint64_t changes, Update&& update);
    // Header positions after a line was inserted at (+1) or deleted from (-1) `line`.
    void ShiftHeaders(int line, int delta);
    // Drops the headers of the lines first..end-1, which were deleted.
    void DropHeaders(int first, int end);
    mutable THeaderIndex index_;

    std::unique_ptr<rtl::TStringList> lines_;
    bool caseSensitive_ = false;
    bool dateTimeAsFloat_ = false;
    std::string iniFilename_;
    char separator_ = '=';
    std::string title_;
};

}  // namespace IniList
