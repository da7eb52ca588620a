#pragma once
// The component model, string lists and streams.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "rtl/Types.h"
#include "rtl/SysUtils.h"

namespace rtl {

class TObject {
public:
    virtual ~TObject() = default;
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// Raised for a bad or duplicate component name.
class EComponentError : public Exception { using Exception::Exception; };

class TPersistent : public TObject {
public:
    // Copies the state of source; the default raises EConvertError ("cannot assign").
    virtual void Assign(TPersistent* source);
protected:
    virtual void AssignTo(TPersistent* dest);
};

enum class TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;
enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;  // destroys every owned component (last first)

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    virtual void SetName(const std::string& name);
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(const std::string& name) const;

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return state_.Contains(TComponentStateItem::csLoading); }
    bool IsDesigning() const { return state_.Contains(TComponentStateItem::csDesigning); }
    // Stored-form replay: BeginLoading sets csLoading; EndLoading clears it and calls Loaded().
    void BeginLoading();
    void EndLoading();
    void SetDesigning(bool designing);

    // Ask to be told (Notification opRemove) when `c` goes away.
    // The link goes both ways: `c` is told as well when this component goes away.
    void FreeNotification(TComponent* c);
    // Drops a link made by FreeNotification (both ways).
    void RemoveFreeNotification(TComponent* c);
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);
    // Destroys every owned component now (last first). A derived destructor may call it
    // while its own members still exist; the base destructor calls it in any case.
    void DestroyComponents();
    // Sets csDestroying (done by the destructor, callable earlier by a derived one).
    void Destroying();

protected:
    virtual void Loaded();
    // Told about an insertion into this owner (opInsert) and about the destruction or
    // removal of an owned component or of one that FreeNotification linked to this one
    // (opRemove). Overrides call the base version. While the base destructor runs, only
    // the base version is reached (call DestroyComponents earlier to see them all).
    virtual void Notification(TComponent* component, TOperation operation);
    TComponentState state_;

private:
    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    void removeFreeNotification(TComponent* c);
};

// ---- Streams ----------------------------------------------------------------
enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    int64_t Size();
    void ReadBuffer(void* buffer, int64_t count);         // EReadError when short
    void WriteBuffer(const void* buffer, int64_t count);  // EWriteError when short
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void Clear();
    const std::string& Data() const { return data_; }
    void LoadFromFile(const std::string& fileName);
private:
    std::string data_;
    int64_t pos_ = 0;
};

enum class TFileMode { fmOpenRead, fmCreate, fmOpenReadWrite };

// Raises EFOpenError ("Datei '<name>' kann nicht geöffnet werden") or EFCreateError
// ("Datei '<name>' kann nicht erstellt werden"). Only regular files open: a folder, a
// named pipe or a device raises the same errors.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    int64_t Read(void* buffer, int64_t count) override;    // EReadError on an I/O error
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
private:
    int fd_ = -1;
    std::string name_;
};

// ---- String lists -----------------------------------------------------------
class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual const std::string& Get(int index) const = 0;      // EListError when out of bounds
    virtual void Put(int index, const std::string& s) = 0;
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    const std::string& operator[](int index) const { return Get(index); }
    int Add(const std::string& s) { Insert(Count(), s); return Count() - 1; }
    int IndexOf(const std::string& s) const;  // exact match, -1 if none
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Lines joined with CR LF (each line followed by CR LF).
    std::string Text() const;
    // Splits at CR LF, LF or a lone CR; a final line end adds no empty line.
    void SetText(const std::string& text);
    void Assign(TPersistent* source) override;

    // Reads text: drops a UTF-8 byte order mark, keeps each line that is valid UTF-8,
    // converts any other line from Windows-1252; raises EReadError for text holding NUL bytes. On any error
    // the list keeps its previous lines.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const std::string& fileName);  // EFOpenError / EReadError
    void SaveToStream(TStream& stream) const;        // every line followed by CR LF
    void SaveToFile(const std::string& fileName) const;

protected:
    virtual void SetUpdateState(bool updating) { (void)updating; }
    // Replaces all lines (used by SetText, Assign and LoadFromStream).
    virtual void AssignLines(std::vector<std::string> lines);
    int updateCount_ = 0;
};

class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    const std::string& Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    // Replaces all lines at once (one OnChanging / OnChange pair).
    void SetLines(std::vector<std::string> lines);
    // Edits the lines in place, for bulk rewrites without a copy per line. `edit`
    // returns whether it changed anything; the pair OnChanging / OnChange is sent
    // around the edit (OnChanging before, OnChange only after a change).
    template <typename Edit>
    bool ModifyLines(Edit&& edit) {
        Changing();
        const bool changed = edit(items_);
        if (changed) Changed();
        return changed;
    }
    const std::vector<std::string>& Lines() const { return items_; }
    // Counts the changes announced so far (every edit, also while updating is
    // suspended); a cache of something derived from the lines is still exact while
    // the count it was made at is unchanged.
    uint64_t Revision() const { return revision_; }

    TNotifyEvent OnChange;    // after a change, unless updating is suspended
    TNotifyEvent OnChanging;  // before a change, unless updating is suspended

protected:
    void SetUpdateState(bool updating) override;
    void AssignLines(std::vector<std::string> lines) override { SetLines(std::move(lines)); }
    void Changed();
    void Changing();
private:
    std::vector<std::string> items_;
    uint64_t revision_ = 0;
};

}  // namespace rtl
