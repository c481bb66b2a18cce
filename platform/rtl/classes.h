#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/exceptions.h"

// Root of the class library's object model. Component layers derive from it.
class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of text lines. Indexes are 0-based; an index outside the list raises EListError
// ("List index out of bounds (5)"). Lookups by text and by name ignore case (ASCII), as the class
// library's default does.
class TStrings : public TObject {
    VCL_CLASS(TStrings)
public:
    TStrings() = default;
    TStrings(const TStrings& other);  // copies the lines and the text settings, not a pending update
    TStrings& operator=(const TStrings& other);
    ~TStrings() override = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    virtual int Add(const std::string& s);
    virtual void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    void Move(int cur_index, int new_index);
    void Exchange(int index1, int index2);
    virtual int IndexOf(std::string_view s) const;

    const std::string& Get(int index) const;
    virtual void Put(int index, const std::string& s);
    const std::string& operator[](int index) const { return Get(index); }

    // Lines joined with CR LF, each followed by one; setting splits at CR LF, CR or LF, and a final line
    // break adds no empty line.
    std::string Text() const;
    void SetText(std::string_view text);

    // Items separated by the delimiter; an item holding the delimiter, the quote char or (unless
    // StrictDelimiter) a blank or control character is quoted, quotes inside doubled. Reading accepts
    // quoted items and, unless StrictDelimiter, also splits at blanks.
    char Delimiter = ',';
    char QuoteChar = '"';
    bool StrictDelimiter = false;
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view text);
    // DelimitedText with ',' and '"', whatever Delimiter and QuoteChar hold.
    std::string CommaText() const;
    void SetCommaText(std::string_view text);

    // "name=value" lines.
    char NameValueSeparator = '=';
    std::string Names(int index) const;  // "" for a line without the separator
    std::string ValueFromIndex(int index) const;
    std::string Values(std::string_view name) const;  // "" when there is no such name
    // Sets the value of name, adding the line when absent; an empty value deletes the line.
    void SetValues(std::string_view name, std::string_view value);
    int IndexOfName(std::string_view name) const;

    // Changes between BeginUpdate and the matching EndUpdate notify once, at EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(const TStrings& source);
    void AddStrings(const TStrings& source);
    std::vector<std::string> ToVector() const { return FItems; }

    // The file is UTF-8 text; a file that is not valid UTF-8 is read as Windows-1252. Failure to open
    // raises EFOpenError / EFCreateError with the file name.
    void LoadFromFile(const std::string& file_name);
    void SaveToFile(const std::string& file_name) const;

protected:
    // Called after every change while no update is pending.
    virtual void Changed() {}
    // Called before every change while no update is pending.
    virtual void Changing() {}
    void CheckIndex(int index) const;
    // The storage, for descendants that keep the list in order.
    std::vector<std::string> FItems;

private:
    void NotifyChanging();
    void NotifyChanged();
    int FUpdateCount = 0;
    bool FChangedPending = false;
};

RTL_EXCEPTION_CLASS(EStringListError, EListError);
RTL_EXCEPTION_CLASS(EFOpenError, Exception);
RTL_EXCEPTION_CLASS(EFCreateError, Exception);

// The list with sorting, duplicate control and change notification.
class TStringList : public TStrings {
    VCL_CLASS(TStringList)
public:
    TStringList() = default;
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);

    // A sorted list keeps its lines in order (Add inserts in place, Insert and Put raise
    // EStringListError "Operation not allowed on sorted list"); Duplicates decides what Add does with a
    // line already present: dupIgnore keeps the list as it is, dupError raises
    // EStringListError "String list does not allow duplicates", dupAccept adds it.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates = dupIgnore;

    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Put(int index, const std::string& s) override;
    int IndexOf(std::string_view s) const override;
    void Sort();
    void CustomSort(const std::function<int(const TStringList& list, int a, int b)>& compare);
    // Binary search of a sorted list: true when found; index is the match or the insertion point.
    bool Find(std::string_view s, int& index) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void Changed() override;
    void Changing() override;

private:
    int CompareStrings(std::string_view a, std::string_view b) const;
    bool FSorted = false;
};
