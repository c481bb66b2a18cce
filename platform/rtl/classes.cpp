#include "platform/rtl/classes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/rtl/component.h"
#include "platform/rtl/strutils.h"

namespace {

// Upper-case form used by the lookups that ignore case, accented letters included.
int CompareNoCase(std::string_view a, std::string_view b) {
    const std::string ua = AnsiUpperCase(a), ub = AnsiUpperCase(b);
    return ua < ub ? -1 : (ub < ua ? 1 : 0);
}

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        if (extra == 9 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

TStrings::TStrings(const TStrings& other)
    : TObject(),
      Delimiter(other.Delimiter),
      QuoteChar(other.QuoteChar),
      StrictDelimiter(other.StrictDelimiter),
      NameValueSeparator(other.NameValueSeparator),
      FItems(other.FItems) {}

TStrings& TStrings::operator=(const TStrings& other) {
    if (this != &other) {
        Delimiter = other.Delimiter;
        QuoteChar = other.QuoteChar;
        StrictDelimiter = other.StrictDelimiter;
        NameValueSeparator = other.NameValueSeparator;
        Assign(other);
    }
    return *this;
}

void TStrings::NotifyChanging() {
    if (FUpdateCount == 0) Changing();
}

void TStrings::NotifyChanged() {
    if (FUpdateCount == 0) Changed();
}

void TStrings::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStrings::Add(const std::string& s) {
    const int index = Count();
    Insert(index, s);
    return index;
}

void TStrings::Insert(int index, const std::string& s) {
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    NotifyChanging();
    FItems.insert(FItems.begin() + index, s);
    NotifyChanged();
}

void TStrings::Delete(int index) {
    CheckIndex(index);
    NotifyChanging();
    FItems.erase(FItems.begin() + index);
    NotifyChanged();
}

void TStrings::Clear() {
    if (FItems.empty()) return;
    NotifyChanging();
    FItems.clear();
    NotifyChanged();
}

void TStrings::Move(int cur_index, int new_index) {
    if (cur_index == new_index) return;
    CheckIndex(cur_index);
    CheckIndex(new_index);
    NotifyChanging();
    std::string s = std::move(FItems[static_cast<size_t>(cur_index)]);
    FItems.erase(FItems.begin() + cur_index);
    FItems.insert(FItems.begin() + new_index, std::move(s));
    NotifyChanged();
}

void TStrings::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    NotifyChanging();
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    NotifyChanged();
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareNoCase(FItems[static_cast<size_t>(i)], s) == 0) return i;
    return -1;
}

const std::string& TStrings::Get(int index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

void TStrings::Put(int index, const std::string& s) {
    CheckIndex(index);
    NotifyChanging();
    FItems[static_cast<size_t>(index)] = s;
    NotifyChanged();
}

std::string TStrings::Text() const {
    std::string r;
    for (const auto& s : FItems) {
        r += s;
        r += "\r\n";
    }
    return r;
}

void TStrings::SetText(std::string_view text) {
    BeginUpdate();
    vcl::ScopeExit restore([&] { EndUpdate(); });
    Clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            Add(std::string(text.substr(start, i - start)));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) Add(std::string(text.substr(start)));
}

std::string TStrings::DelimitedText() const {
    if (Count() == 1 && FItems[0].empty()) return std::string(2, QuoteChar);
    std::string r;
    for (size_t k = 0; k < FItems.size(); ++k) {
        const std::string& s = FItems[k];
        bool quote = false;
        for (char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (c == QuoteChar || c == Delimiter || c == '\0' || (!StrictDelimiter && u <= ' ')) {
                quote = true;
                break;
            }
        }
        if (k) r += Delimiter;
        if (quote) {
            r += QuoteChar;
            for (char c : s) {
                if (c == QuoteChar) r += QuoteChar;
                r += c;
            }
            r += QuoteChar;
        } else {
            r += s;
        }
    }
    return r;
}

void TStrings::SetDelimitedText(std::string_view text) {
    auto is_space = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    BeginUpdate();
    vcl::ScopeExit restore([&] { EndUpdate(); });
    Clear();
    size_t p = 0;
    const size_t n = text.size();
    while (p < n && is_space(text[p])) ++p;
    while (p < n) {
        std::string item;
        if (text[p] == QuoteChar) {
            ++p;
            while (p < n) {
                if (text[p] == QuoteChar) {
                    if (p + 1 < n && text[p + 1] == QuoteChar) {
                        item += QuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const size_t start = p;
            while (p < n && text[p] != Delimiter && (StrictDelimiter || !is_space(text[p]))) ++p;
            item = std::string(text.substr(start, p - start));
        }
        Add(item);
        if (!StrictDelimiter)
            while (p < n && is_space(text[p])) ++p;
        if (p < n && text[p] == Delimiter) {
            if (p + 1 == n) Add("");
            ++p;
            if (!StrictDelimiter)
                while (p < n && is_space(text[p])) ++p;
        }
    }
}

std::string TStrings::CommaText() const {
    TStrings tmp;
    tmp.FItems = FItems;
    return tmp.DelimitedText();
}

void TStrings::SetCommaText(std::string_view text) {
    const char d = Delimiter, q = QuoteChar;
    const bool strict = StrictDelimiter;
    Delimiter = ',';
    QuoteChar = '"';
    StrictDelimiter = false;
    vcl::ScopeExit restore([&] { Delimiter = d, QuoteChar = q, StrictDelimiter = strict; });
    SetDelimitedText(text);
}

std::string TStrings::Names(int index) const {
    const std::string& s = Get(index);
    const auto at = s.find(NameValueSeparator);
    return at == std::string::npos ? std::string() : s.substr(0, at);
}

std::string TStrings::ValueFromIndex(int index) const {
    const std::string& s = Get(index);
    const auto at = s.find(NameValueSeparator);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = FItems[static_cast<size_t>(i)];
        const auto at = s.find(NameValueSeparator);
        if (at != std::string::npos && CompareNoCase(std::string_view(s).substr(0, at), name) == 0) return i;
    }
    return -1;
}

std::string TStrings::Values(std::string_view name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(std::string_view name, std::string_view value) {
    const int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    const std::string line = std::string(name) + NameValueSeparator + std::string(value);
    if (i < 0)
        Add(line);
    else
        Put(i, line);
}

void TStrings::BeginUpdate() {
    if (FUpdateCount == 0) Changing();
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Changed();
}

void TStrings::Assign(const TStrings& source) {
    if (&source == this) return;
    const std::vector<std::string> items = source.FItems;
    BeginUpdate();
    vcl::ScopeExit restore([&] { EndUpdate(); });
    Clear();
    for (const auto& s : items) Add(s);
}

void TStrings::AddStrings(const TStrings& source) {
    const std::vector<std::string> items = source.FItems;
    BeginUpdate();
    vcl::ScopeExit restore([&] { EndUpdate(); });
    for (const auto& s : items) Add(s);
}

void TStrings::LoadFromFile(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + file_name + "\"");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        data.erase(0, 3);
    else if (!ValidUtf8(data))
        data = Win1252ToUtf8(data);
    SetText(data);
}

void TStrings::SaveToFile(const std::string& file_name) const {
    std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + file_name + "\"");
    const std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw EFCreateError("Cannot create file \"" + file_name + "\"");
}

// ---- TStringList ----

TStringList::TStringList(const TStringList& other)
    : TStrings(other), Duplicates(other.Duplicates), FSorted(other.FSorted) {}

TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other) {
        Duplicates = other.Duplicates;
        FSorted = false;
        TStrings::operator=(other);
        if (other.FSorted) SetSorted(true);
    }
    return *this;
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
    return CompareNoCase(a, b);
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == FSorted) return;
    if (sorted) Sort();
    FSorted = sorted;
}

int TStringList::Add(const std::string& s) {
    if (!FSorted) return TStrings::Add(s);
    int index;
    if (Find(s, index)) {
        if (Duplicates == dupIgnore) return index;
        if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
    }
    TStrings::Insert(index, s);
    return index;
}

void TStringList::Insert(int index, const std::string& s) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    TStrings::Insert(index, s);
}

void TStringList::Put(int index, const std::string& s) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    TStrings::Put(index, s);
}

int TStringList::IndexOf(std::string_view s) const {
    if (!FSorted) {
        for (int i = 0; i < Count(); ++i)
            if (CompareStrings(FItems[static_cast<size_t>(i)], s) == 0) return i;
        return -1;
    }
    int index;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FItems[static_cast<size_t>(mid)], s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With duplicates accepted the first of equal lines is the match.
                if (Duplicates != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.FItems[static_cast<size_t>(a)], list.FItems[static_cast<size_t>(b)]);
    });
}

void TStringList::CustomSort(const std::function<int(const TStringList& list, int a, int b)>& compare) {
    if (Count() < 2) return;
    Changing();
    std::vector<int> order(FItems.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<std::string> sorted;
    sorted.reserve(FItems.size());
    for (int i : order) sorted.push_back(std::move(FItems[static_cast<size_t>(i)]));
    FItems = std::move(sorted);
    Changed();
}

void TStringList::Changed() {
    if (UpdateCount() == 0) vcl::Fire(OnChange, this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0) vcl::Fire(OnChanging, this);
}
