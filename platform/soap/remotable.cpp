#include "platform/soap/remotable.h"

#include <cstdio>

namespace soap {

int EnumInfo::Find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        if (c == &other) return true;
    }
    return false;
}

std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view part = list.substr(start, comma - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\n' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\n' || part.back() == '\t'))
            part.remove_suffix(1);
        if (!part.empty()) names.emplace_back(part);
        start = comma + 1;
    }
    return names;
}

void DestroyOwned(const ClassInfo& info, TRemotable* self) {
    const auto& elements = info.Elements();
    for (const ElementInfo& e : elements) {
        if (e.type.kind != Kind::Array) continue;
        const ArrayInfo& array = e.type.array();
        if (array.item.kind != Kind::Contract) continue;
        void* vec = e.field(self);
        const ClassInfo& item_class = array.item.cls();
        const std::size_t n = array.count(vec);
        for (std::size_t i = 0; i < n; ++i) {
            void* slot = array.at(vec, i);
            TRemotable* item = item_class.load(slot);
            item_class.store(slot, nullptr);
            delete item;
        }
        array.resize(vec, 0);
    }
    for (const ElementInfo& e : elements) {
        void* field = e.field(self);
        switch (e.type.kind) {
            case Kind::Contract: {
                const ClassInfo& cls = e.type.cls();
                TRemotable* object = cls.load(field);
                cls.store(field, nullptr);
                delete object;
                break;
            }
            case Kind::Decimal: {
                auto* slot = static_cast<TXSDecimal**>(field);
                TXSDecimal* object = *slot;
                *slot = nullptr;
                delete object;
                break;
            }
            case Kind::DateTime: {
                auto* slot = static_cast<TXSDateTime**>(field);
                TXSDateTime* object = *slot;
                *slot = nullptr;
                delete object;
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace soap

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void BadValue(const char* type, std::string_view text) {
    throw ESOAPDomConvertError("'" + std::string(text) + "' is not a valid " + type + " value");
}

bool ReadFixed(std::string_view text, std::size_t& pos, std::size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    out = value;
    return true;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

void TXSDecimal::XSToNative(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    bool negative = false;
    std::size_t pos = 0;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) negative = t[pos++] == '-';
    std::string whole, fraction;
    while (pos < t.size() && IsDigit(t[pos])) whole += t[pos++];
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        while (pos < t.size() && IsDigit(t[pos])) fraction += t[pos++];
    }
    if (pos != t.size() || (whole.empty() && fraction.empty())) BadValue("decimal", text);
    std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    std::size_t last = fraction.find_last_not_of('0');
    fraction = last == std::string::npos ? "" : fraction.substr(0, last + 1);
    std::string result = whole;
    if (!fraction.empty()) result += "." + fraction;
    if (negative && result != "0") result = "-" + result;
    FText = result;
}

void TXSDateTime::XSToNative(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    TXSDateTime v;
    std::size_t pos = 0;
    auto expect = [&](char c) { return pos < t.size() && t[pos++] == c; };
    if (!ReadFixed(t, pos, 4, v.Year) || !expect('-') || !ReadFixed(t, pos, 2, v.Month) || !expect('-') ||
        !ReadFixed(t, pos, 2, v.Day) || !expect('T') || !ReadFixed(t, pos, 2, v.Hour) || !expect(':') ||
        !ReadFixed(t, pos, 2, v.Minute) || !expect(':') || !ReadFixed(t, pos, 2, v.Second)) {
        BadValue("dateTime", text);
    }
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        while (pos < t.size() && IsDigit(t[pos])) v.FractionDigits += t[pos++];
        if (v.FractionDigits.empty()) BadValue("dateTime", text);
    }
    if (pos < t.size()) {
        if (t[pos] == 'Z') {
            ++pos;
            v.HasZone = true;
        } else if (t[pos] == '+' || t[pos] == '-') {
            int sign = t[pos++] == '-' ? -1 : 1;
            int hours = 0, minutes = 0;
            if (!ReadFixed(t, pos, 2, hours) || !expect(':') || !ReadFixed(t, pos, 2, minutes) || hours > 14 ||
                minutes > 59) {
                BadValue("dateTime", text);
            }
            v.HasZone = true;
            v.ZoneOffsetMinutes = sign * (hours * 60 + minutes);
        }
    }
    if (pos != t.size() || v.Year < 1 || v.Month < 1 || v.Month > 12 || v.Day < 1 ||
        v.Day > DaysInMonth(v.Year, v.Month) || v.Hour > 24 || v.Minute > 59 || v.Second > 59 ||
        (v.Hour == 24 && (v.Minute || v.Second || v.FractionDigits.find_first_not_of('0') != std::string::npos))) {
        BadValue("dateTime", text);
    }
    *this = v;
}

std::string TXSDateTime::NativeToXS() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    std::string s = buf;
    if (!FractionDigits.empty()) s += "." + FractionDigits;
    if (HasZone) {
        if (ZoneOffsetMinutes == 0) {
            s += "Z";
        } else {
            int m = ZoneOffsetMinutes < 0 ? -ZoneOffsetMinutes : ZoneOffsetMinutes;
            std::snprintf(buf, sizeof buf, "%c%02d:%02d", ZoneOffsetMinutes < 0 ? '-' : '+', m / 60, m % 60);
            s += buf;
        }
    }
    return s;
}
