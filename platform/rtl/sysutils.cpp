#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

TFormatSettings FormatSettings;

TFormatSettings TFormatSettings::Invariant() {
    TFormatSettings fs;
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    fs.ListSeparator = ',';
    fs.ShortDateFormat = "mm/dd/yyyy";
    fs.LongDateFormat = "dddd, dd mmmmm yyyy";
    fs.ShortTimeFormat = "hh:nn";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.TimeAMString = "AM";
    fs.TimePMString = "PM";
    fs.CurrencyString = "\xC2\xA4";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 0;
    fs.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    fs.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
    fs.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    fs.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return fs;
}

namespace {

// A decimal number: 0.digits × 10^exp, digits without leading or trailing zeros; no digits is zero.
struct Dec {
    bool neg = false;
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.empty(); }
};

void Normalize(Dec& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.exp -= static_cast<int>(lead);
    if (d.digits.empty()) d.exp = 0;
}

void RoundDec(Dec& d, int decimals, bool half_even = false);

// The value with `precision` significant digits.
Dec ToDec(double v, int precision) {
    Dec d;
    d.neg = std::signbit(v);
    if (v == 0.0 || !std::isfinite(v)) return d;
    char buf[64];
    // 17 digits hold the double exactly enough; the cut to the precision is then a decimal one, ties going
    // away from zero as the class library rounds.
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(v));
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) d.digits += *p;
    d.exp = std::atoi(e + 1) + 1;
    Normalize(d);
    RoundDec(d, precision - d.exp);
    return d;
}

// Rounds to `decimals` digits after the point; ties go away from zero, or to even when asked.
void RoundDec(Dec& d, int decimals, bool half_even) {
    const int keep = d.exp + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    const char next = d.digits[static_cast<size_t>(keep)];
    const bool exact_half =
        next == '5' && d.digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) == std::string::npos;
    bool up = next >= '5';
    if (up && exact_half && half_even) {
        const int last = keep > 0 ? d.digits[static_cast<size_t>(keep) - 1] - '0' : 0;
        up = last % 2 == 1;
    }
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    Normalize(d);
}

std::string IntDigits(const Dec& d) {
    if (d.exp <= 0) return "";
    std::string r = d.digits.substr(0, static_cast<size_t>(std::min<int>(d.exp, static_cast<int>(d.digits.size()))));
    r.append(static_cast<size_t>(d.exp) - r.size(), '0');
    return r;
}

std::string FracDigits(const Dec& d, int count) {
    std::string r;
    for (int i = 0; i < count; ++i) {
        const int idx = d.exp + i;
        r += idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(idx)] : '0';
    }
    return r;
}

double DecToDouble(const Dec& d) {
    if (d.IsZero()) return 0.0;
    std::string s = (d.neg ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp);
    return std::strtod(s.c_str(), nullptr);
}

std::string Grouped(const std::string& int_digits, char sep) {
    std::string r;
    const int n = static_cast<int>(int_digits.size());
    for (int i = 0; i < n; ++i) {
        r += int_digits[static_cast<size_t>(i)];
        const int rest = n - 1 - i;
        if (sep && rest > 0 && rest % 3 == 0) r += sep;
    }
    return r;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

std::string ExponentText(int e, int min_digits, bool always_sign) {
    std::string r;
    if (e < 0)
        r += '-';
    else if (always_sign)
        r += '+';
    std::string digits = std::to_string(std::abs(e));
    if (static_cast<int>(digits.size()) < min_digits)
        digits.insert(0, static_cast<size_t>(min_digits) - digits.size(), '0');
    return r + digits;
}

int ClampPrecision(int precision) {
    return std::clamp(precision, 1, 17);
}

std::string GeneralText(double v, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return NonFinite(v);
    Dec d = ToDec(v, ClampPrecision(precision));
    if (d.IsZero()) return "0";
    std::string r = d.neg ? "-" : "";
    if (d.exp >= -4 && d.exp <= precision) {
        std::string ip = IntDigits(d);
        r += ip.empty() ? "0" : ip;
        const int frac = static_cast<int>(d.digits.size()) - d.exp;
        if (frac > 0) r += fs.DecimalSeparator + FracDigits(d, frac);
        return r;
    }
    r += d.digits[0];
    if (d.digits.size() > 1) r += fs.DecimalSeparator + d.digits.substr(1);
    return r + "E" + ExponentText(d.exp - 1, digits, false);
}

std::string ExponentFormText(double v, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return NonFinite(v);
    precision = ClampPrecision(precision);
    Dec d = ToDec(v, precision);
    std::string r = d.neg && !d.IsZero() ? "-" : "";
    const int e = d.IsZero() ? 0 : d.exp - 1;
    std::string mant = d.digits;
    mant.resize(static_cast<size_t>(precision), '0');
    r += mant[0];
    if (precision > 1) r += fs.DecimalSeparator + mant.substr(1);
    return r + "E" + ExponentText(e, std::clamp(digits, 0, 4), true);
}

// Fixed text of the absolute value, with `decimals` decimals and optional grouping.
std::string FixedAbs(const Dec& rounded, char group) {
    std::string ip = IntDigits(rounded);
    if (ip.empty()) ip = "0";
    return Grouped(ip, group);
}

std::string FixedText(double v, int precision, int decimals, char group, const TFormatSettings& fs, bool& neg) {
    precision = ClampPrecision(precision);
    decimals = std::clamp(decimals, 0, 18);
    Dec d = ToDec(v, precision);
    RoundDec(d, decimals);
    neg = d.neg && !d.IsZero();
    std::string r = FixedAbs(d, group);
    if (decimals > 0) r += fs.DecimalSeparator + FracDigits(d, decimals);
    return r;
}

std::string CurrencyText(const std::string& amount, bool neg, const TFormatSettings& fs) {
    const std::string& c = fs.CurrencyString;
    if (!neg) {
        switch (fs.CurrencyFormat) {
            case 0:
                return c + amount;
            case 1:
                return amount + c;
            case 3:
                return amount + " " + c;
            default:
                return c + " " + amount;
        }
    }
    switch (fs.NegCurrFormat) {
        case 0:
            return "(" + c + amount + ")";
        case 1:
            return "-" + c + amount;
        case 2:
            return c + "-" + amount;
        case 3:
            return c + amount + "-";
        case 4:
            return "(" + amount + c + ")";
        case 5:
            return "-" + amount + c;
        case 6:
            return amount + "-" + c;
        case 7:
            return amount + c + "-";
        case 8:
            return "-" + amount + " " + c;
        case 10:
            return amount + " " + c + "-";
        case 11:
            return c + " " + amount + "-";
        case 12:
            return c + " -" + amount;
        case 13:
            return amount + "- " + c;
        case 14:
            return "(" + c + " " + amount + ")";
        case 15:
            return "(" + amount + " " + c + ")";
        default:
            return "-" + c + " " + amount;
    }
}

bool IsBlank(char c) {
    return c == ' ';
}

bool IsIntegerKindForFormat(const Variant& v) {
    const TVarType t = v.VarType();
    return t == varSmallint || t == varInteger || t == varByte || t == varInt64;
}

[[noreturn]] void ConvertError(const char* fmt, std::string_view s) {
    std::string msg = fmt;
    const auto at = msg.find("%s");
    msg.replace(at, 2, std::string(s));
    throw EConvertError(msg);
}

}  // namespace

std::int64_t Trunc(double v) {
    return static_cast<std::int64_t>(std::trunc(v));
}
std::int64_t Round(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v));
}
double Frac(double v) {
    return v - std::trunc(v);
}
double Int(double v) {
    return std::trunc(v);
}

double SimpleRoundTo(double v, int digit) {
    if (!std::isfinite(v)) return v;
    Dec d = ToDec(v, 15);
    RoundDec(d, -digit);
    return DecToDouble(d);
}

double RoundTo(double v, int digit) {
    if (!std::isfinite(v)) return v;
    Dec d = ToDec(v, 15);
    RoundDec(d, -digit, true);
    return DecToDouble(d);
}

std::string IntToStr(std::int64_t v) {
    return std::to_string(v);
}

std::string IntToHex(std::int64_t v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    std::string r = buf;
    if (static_cast<int>(r.size()) < digits) r.insert(0, static_cast<size_t>(digits) - r.size(), '0');
    return r;
}

std::string FloatToStr(double v) {
    return FloatToStr(v, FormatSettings);
}
std::string FloatToStr(double v, const TFormatSettings& fs) {
    return GeneralText(v, 15, 0, fs);
}

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(v, format, precision, digits, FormatSettings);
}

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return NonFinite(v);
    switch (format) {
        case ffGeneral:
            return GeneralText(v, ClampPrecision(precision), digits, fs);
        case ffExponent:
            return ExponentFormText(v, precision, digits, fs);
        default:
            break;
    }
    // More integer digits than the precision holds: the fixed forms fall back to the exponent form.
    const Dec probe = ToDec(v, ClampPrecision(precision));
    if (probe.exp > ClampPrecision(precision)) return ExponentFormText(v, precision, 3, fs);
    bool neg = false;
    switch (format) {
        case ffFixed: {
            std::string r = FixedText(v, precision, digits, 0, fs, neg);
            return neg ? "-" + r : r;
        }
        case ffNumber: {
            std::string r = FixedText(v, precision, digits, fs.ThousandSeparator, fs, neg);
            return neg ? "-" + r : r;
        }
        default: {
            std::string r = FixedText(v, precision, digits, fs.ThousandSeparator, fs, neg);
            return CurrencyText(r, neg, fs);
        }
    }
}

// ---- FormatFloat masks ----

namespace {

std::vector<std::string> SplitSections(std::string_view mask) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

struct MaskInfo {
    int int_places = 0;   // '0' and '#' before the point
    int int_zeros = 0;    // places from the first '0' before the point on
    int frac_places = 0;  // '0' and '#' after the point
    int frac_zeros = 0;   // places after the point up to the last '0'
    bool group = false;
    bool scientific = false;
};

MaskInfo Analyse(const std::string& sec) {
    MaskInfo m;
    bool after_point = false;
    int first_zero = -1;
    char quote = 0;
    for (size_t i = 0; i < sec.size(); ++i) {
        const char c = sec[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if ((c == 'E' || c == 'e') && i + 1 < sec.size() && (sec[i + 1] == '+' || sec[i + 1] == '-')) {
            m.scientific = true;
            break;
        } else if (c == '0' || c == '#') {
            if (after_point) {
                ++m.frac_places;
                if (c == '0') m.frac_zeros = m.frac_places;
            } else {
                if (c == '0' && first_zero < 0) first_zero = m.int_places;
                ++m.int_places;
            }
        } else if (c == '.') {
            after_point = true;
        } else if (c == ',') {
            m.group = true;
        }
    }
    m.int_zeros = first_zero < 0 ? 0 : m.int_places - first_zero;
    return m;
}

// Formats a non-negative value with one section; `zero` tells whether it rounded to zero.
std::string FormatSection(const std::string& sec, double a, const TFormatSettings& fs, bool& zero) {
    const MaskInfo m = Analyse(sec);
    Dec d = ToDec(a, 15);
    int exponent = 0;
    if (m.scientific) {
        const int places = std::max(m.int_places, 1);
        if (!d.IsZero()) {
            exponent = d.exp - places;
            d.exp = places;
            RoundDec(d, m.frac_places);
            if (d.exp > places) {
                d.exp = places;
                ++exponent;
            }
        }
    } else {
        RoundDec(d, m.frac_places);
    }
    zero = d.IsZero();
    std::string ip = IntDigits(d);
    if (static_cast<int>(ip.size()) < m.int_zeros) ip.insert(0, static_cast<size_t>(m.int_zeros) - ip.size(), '0');
    std::string fp = FracDigits(d, m.frac_places);
    while (static_cast<int>(fp.size()) > m.frac_zeros && fp.back() == '0') fp.pop_back();

    const char group = m.group && !m.scientific ? fs.ThousandSeparator : 0;
    const int n = static_cast<int>(ip.size());
    auto emit_digit = [&](std::string& out, int idx) {
        out += ip[static_cast<size_t>(idx)];
        const int rest = n - 1 - idx;
        if (group && rest > 0 && rest % 3 == 0) out += group;
    };

    std::string out;
    bool after_point = false;
    bool int_done = false;
    int int_k = 0, frac_k = 0;
    auto flush_int = [&]() {
        // A mask without integer places still shows the integer digits, before the point.
        if (!int_done && m.int_places == 0)
            for (int i = 0; i < n; ++i) emit_digit(out, i);
        int_done = true;
    };
    char quote = 0;
    for (size_t i = 0; i < sec.size(); ++i) {
        const char c = sec[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (m.scientific && (c == 'E' || c == 'e') && i + 1 < sec.size() &&
                   (sec[i + 1] == '+' || sec[i + 1] == '-')) {
            flush_int();
            const bool always = sec[i + 1] == '+';
            i += 2;
            int digits = 0;
            while (i < sec.size() && sec[i] == '0') {
                ++digits;
                ++i;
            }
            --i;
            out += c;
            out += ExponentText(exponent, digits, always);
        } else if (c == '0' || c == '#') {
            if (!after_point) {
                if (int_k == 0)
                    for (int idx = 0; idx < n - m.int_places; ++idx) emit_digit(out, idx);
                const int idx = n - m.int_places + int_k;
                if (idx >= 0) emit_digit(out, idx);
                ++int_k;
            } else {
                if (frac_k < static_cast<int>(fp.size())) out += fp[static_cast<size_t>(frac_k)];
                ++frac_k;
            }
        } else if (c == '.') {
            if (!after_point) {
                flush_int();
                after_point = true;
                if (!fp.empty()) out += fs.DecimalSeparator;
            }
        } else if (c == ',') {
            // grouping only, not shown
        } else {
            out += c;
        }
    }
    flush_int();
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view mask, double v) {
    return FormatFloat(mask, v, FormatSettings);
}

std::string FormatFloat(std::string_view mask, double v, const TFormatSettings& fs) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (mask.empty()) return FloatToStr(v, fs);
    const auto sections = SplitSections(mask);
    const bool has_neg = sections.size() > 1 && !sections[1].empty();
    const bool has_zero = sections.size() > 2 && !sections[2].empty();
    const bool negative = v < 0;
    const std::string& sec = negative && has_neg ? sections[1] : sections[0];
    bool zero = false;
    // An empty section takes the general format (15 significant digits); only an exact zero counts as zero.
    if (sec.empty()) {
        if (v == 0 && has_zero) return FormatSection(sections[2], 0.0, fs, zero);
        return FloatToStr(v, fs);
    }
    std::string r = FormatSection(sec, std::fabs(v), fs, zero);
    if (zero && has_zero) return FormatSection(sections[2], 0.0, fs, zero);
    // A value that rounds to zero is shown without a sign.
    if (negative && !has_neg && !zero) r.insert(0, "-");
    return r;
}

std::string CurrToStr(double v) {
    return CurrToStr(v, FormatSettings);
}
std::string CurrToStr(double v, const TFormatSettings& fs) {
    return GeneralText(SimpleRoundTo(v, -4), 15, 0, fs);
}

// ---- dates to text ----

namespace {

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view what) {
    if (at + what.size() > s.size()) return false;
    for (size_t i = 0; i < what.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != std::tolower(static_cast<unsigned char>(what[i])))
            return false;
    return true;
}

bool HasAmPm(std::string_view f, size_t from) {
    for (size_t i = from; i < f.size(); ++i)
        if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm"))
            return true;
    return false;
}

std::string Pad2(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

void AppendDateTime(std::string& out, std::string_view f, TDateTime dt, const TFormatSettings& fs, int depth) {
    Word y, mo, d, h, n, s, z;
    DecodeDateTime(dt, y, mo, d, h, n, s, z);
    const int dow = DayOfWeek(dt);
    char last = 0;
    size_t i = 0;
    auto run = [&](char c) {
        size_t k = i;
        while (k < f.size() && std::tolower(static_cast<unsigned char>(f[k])) == c) ++k;
        const int count = static_cast<int>(k - i);
        i = k;
        return count;
    };
    while (i < f.size()) {
        const char c = f[i];
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\'' || c == '"') {
            size_t k = i + 1;
            while (k < f.size() && f[k] != c) out += f[k++];
            i = k < f.size() ? k + 1 : k;
            continue;
        }
        switch (lc) {
            case 'd': {
                const int cnt = run('d');
                if (cnt == 1)
                    out += std::to_string(d);
                else if (cnt == 2)
                    out += Pad2(d);
                else if (cnt == 3)
                    out += fs.ShortDayNames[static_cast<size_t>(dow - 1)];
                else if (cnt == 4)
                    out += fs.LongDayNames[static_cast<size_t>(dow - 1)];
                else if (depth < 2)
                    AppendDateTime(out, cnt == 5 ? fs.ShortDateFormat : fs.LongDateFormat, dt, fs, depth + 1);
                last = 'd';
                break;
            }
            case 'm': {
                const int cnt = run('m');
                if (last == 'h') {
                    out += cnt == 1 ? std::to_string(n) : Pad2(n);
                    last = 'n';
                } else {
                    if (cnt == 1)
                        out += std::to_string(mo);
                    else if (cnt == 2)
                        out += Pad2(mo);
                    else if (cnt == 3)
                        out += fs.ShortMonthNames[static_cast<size_t>(mo - 1)];
                    else
                        out += fs.LongMonthNames[static_cast<size_t>(mo - 1)];
                    last = 'm';
                }
                break;
            }
            case 'y': {
                const int cnt = run('y');
                char b[16];
                if (cnt <= 2)
                    std::snprintf(b, sizeof b, "%02d", y % 100);
                else
                    std::snprintf(b, sizeof b, "%04d", static_cast<int>(y));
                out += b;
                last = 'y';
                break;
            }
            case 'h': {
                const int cnt = run('h');
                int hh = h;
                if (HasAmPm(f, i)) {
                    hh = h % 12;
                    if (hh == 0) hh = 12;
                }
                out += cnt == 1 ? std::to_string(hh) : Pad2(hh);
                last = 'h';
                break;
            }
            case 'n': {
                const int cnt = run('n');
                out += cnt == 1 ? std::to_string(n) : Pad2(n);
                last = 'n';
                break;
            }
            case 's': {
                const int cnt = run('s');
                out += cnt == 1 ? std::to_string(s) : Pad2(s);
                last = 's';
                break;
            }
            case 'z': {
                const int cnt = run('z');
                char b[16];
                std::snprintf(b, sizeof b, cnt >= 3 ? "%03d" : "%d", static_cast<int>(z));
                out += b;
                last = 'z';
                break;
            }
            case 't': {
                const int cnt = run('t');
                if (depth < 2)
                    AppendDateTime(out, cnt == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, depth + 1);
                last = 't';
                break;
            }
            case 'c': {
                ++i;
                if (depth < 2) {
                    AppendDateTime(out, fs.ShortDateFormat, dt, fs, depth + 1);
                    if (h || n || s) {
                        out += ' ';
                        AppendDateTime(out, fs.LongTimeFormat, dt, fs, depth + 1);
                    }
                }
                last = 'c';
                break;
            }
            case 'a': {
                const bool pm = h >= 12;
                if (StartsWithNoCase(f, i, "am/pm")) {
                    const std::string_view src = f.substr(i + (pm ? 3 : 0), 2);
                    out += src;
                    i += 5;
                } else if (StartsWithNoCase(f, i, "a/p")) {
                    out += f[i + (pm ? 2 : 0)];
                    i += 3;
                } else if (StartsWithNoCase(f, i, "ampm")) {
                    out += pm ? fs.TimePMString : fs.TimeAMString;
                    i += 4;
                } else {
                    out += c;
                    ++i;
                }
                break;
            }
            case '/':
                out += fs.DateSeparator;
                ++i;
                break;
            case ':':
                out += fs.TimeSeparator;
                ++i;
                break;
            default:
                out += c;
                ++i;
                break;
        }
    }
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime dt) {
    return FormatDateTime(format, dt, FormatSettings);
}
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs) {
    std::string out;
    AppendDateTime(out, format.empty() ? std::string_view("c") : format, dt, fs, 0);
    return out;
}
std::string DateToStr(TDateTime dt) {
    return DateToStr(dt, FormatSettings);
}
std::string DateToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime("ddddd", dt, fs);
}
std::string TimeToStr(TDateTime dt) {
    return TimeToStr(dt, FormatSettings);
}
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime("tt", dt, fs);
}
std::string DateTimeToStr(TDateTime dt) {
    return DateTimeToStr(dt, FormatSettings);
}
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime("c", dt, fs);
}

// ---- text to numbers ----

namespace {

// The parts of an integer text: its sign, whether it is hexadecimal and its magnitude; false for a text that
// is not an integer or whose magnitude passes 64 bits.
bool ParseIntText(std::string_view s, bool& neg, bool& hex, unsigned long long& magnitude) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size()) return false;
    const unsigned long long base = hex ? 16 : 10;
    const unsigned long long limit = std::numeric_limits<unsigned long long>::max();
    unsigned long long acc = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        unsigned long long digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned long long>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned long long>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned long long>(c - 'A' + 10);
        else
            return false;
        if (acc > (limit - digit) / base) return false;
        acc = acc * base + digit;
    }
    magnitude = acc;
    return true;
}

}  // namespace

bool TryStrToInt64(std::string_view s, std::int64_t& out) {
    bool neg, hex;
    unsigned long long acc;
    if (!ParseIntText(s, neg, hex, acc) || acc > (neg ? 9223372036854775808ULL : 9223372036854775807ULL)) return false;
    out = neg ? static_cast<std::int64_t>(0 - acc) : static_cast<std::int64_t>(acc);
    return true;
}

bool TryStrToInt(std::string_view s, int& out) {
    bool neg, hex;
    unsigned long long acc;
    // Hexadecimal text spans the 32 bits, so "$FFFFFFFF" is -1 as the class library reads it.
    if (!ParseIntText(s, neg, hex, acc) || acc > (hex ? 0xFFFFFFFFULL : (neg ? 2147483648ULL : 2147483647ULL)))
        return false;
    auto bits = static_cast<std::uint32_t>(acc);
    if (neg) bits = 0u - bits;
    out = static_cast<int>(bits);
    return true;
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v)) ConvertError("'%s' is not a valid integer value", s);
    return v;
}
int StrToIntDef(std::string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}
std::int64_t StrToInt64(std::string_view s) {
    std::int64_t v;
    if (!TryStrToInt64(s, v)) ConvertError("'%s' is not a valid integer value", s);
    return v;
}

bool TryStrToFloat(std::string_view s, double& out) {
    return TryStrToFloat(s, out, FormatSettings);
}

bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    std::string c;  // the number in the C form that from_chars reads
    size_t i = b;
    if (i < e && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') c += '-';
        ++i;
    }
    int mantissa_digits = 0;
    while (i < e && std::isdigit(static_cast<unsigned char>(s[i]))) {
        c += s[i++];
        ++mantissa_digits;
    }
    if (i < e && s[i] == fs.DecimalSeparator) {
        c += '.';
        ++i;
        while (i < e && std::isdigit(static_cast<unsigned char>(s[i]))) {
            c += s[i++];
            ++mantissa_digits;
        }
    }
    if (mantissa_digits == 0) return false;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-')) c += s[i++];
        int exp_digits = 0;
        while (i < e && std::isdigit(static_cast<unsigned char>(s[i]))) {
            c += s[i++];
            ++exp_digits;
        }
        if (exp_digits == 0) return false;
    }
    if (i != e) return false;
    double v = 0;
    const char* first = c.data();
    if (*first == '-') ++first;
    if (*first == '.') {
        c.insert(static_cast<size_t>(first - c.data()), "0");
        first = c.data() + (c[0] == '-' ? 1 : 0);
    }
    const auto res = std::from_chars(first, c.data() + c.size(), v);
    if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(v)) return false;
    out = c[0] == '-' ? -v : v;
    return true;
}

double StrToFloat(std::string_view s) {
    return StrToFloat(s, FormatSettings);
}
double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    double v;
    if (!TryStrToFloat(s, v, fs)) ConvertError("'%s' is not a valid floating point value", s);
    return v;
}
double StrToFloatDef(std::string_view s, double def) {
    return StrToFloatDef(s, def, FormatSettings);
}
double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs) {
    double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

bool TryStrToCurr(std::string_view s, double& out) {
    double v;
    if (!TryStrToFloat(s, v) || std::fabs(v) > 922337203685477.0) return false;
    out = SimpleRoundTo(v, -4);
    return true;
}
double StrToCurr(std::string_view s) {
    double v;
    if (!TryStrToCurr(s, v)) ConvertError("'%s' is not a valid floating point value", s);
    return v;
}

// ---- text to dates ----

namespace {

enum DateOrder { doMDY, doDMY, doYMD };

DateOrder GetDateOrder(const std::string& f) {
    for (char c : f) {
        switch (std::tolower(static_cast<unsigned char>(c))) {
            case 'd':
                return doDMY;
            case 'm':
                return doMDY;
            case 'y':
                return doYMD;
            default:
                break;
        }
    }
    return doDMY;
}

void SkipBlanks(std::string_view s, size_t& p) {
    while (p < s.size() && IsBlank(s[p])) ++p;
}

bool ScanNumber(std::string_view s, size_t& p, int& value, int& length) {
    SkipBlanks(s, p);
    size_t k = p;
    long v = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])) && k - p < 9) v = v * 10 + (s[k++] - '0');
    if (k == p || (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))) return false;
    length = static_cast<int>(k - p);
    value = static_cast<int>(v);
    p = k;
    return true;
}

bool ScanChar(std::string_view s, size_t& p, char c) {
    SkipBlanks(s, p);
    if (p < s.size() && s[p] == c) {
        ++p;
        return true;
    }
    return false;
}

bool ScanDate(std::string_view s, size_t& p, TDateTime& out, const TFormatSettings& fs) {
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!ScanNumber(s, p, n1, l1) || !ScanChar(s, p, fs.DateSeparator) || !ScanNumber(s, p, n2, l2)) return false;
    const bool three = ScanChar(s, p, fs.DateSeparator);
    if (three && !ScanNumber(s, p, n3, l3)) return false;
    const DateOrder order = GetDateOrder(fs.ShortDateFormat);
    int y, m, d, ylen;
    if (three) {
        switch (order) {
            case doMDY:
                m = n1, d = n2, y = n3, ylen = l3;
                break;
            case doDMY:
                d = n1, m = n2, y = n3, ylen = l3;
                break;
            default:
                y = n1, m = n2, d = n3, ylen = l1;
                break;
        }
        if (ylen <= 2 && y <= 99) {
            const int century_base = static_cast<int>(YearOf(Date())) - fs.TwoDigitYearCenturyWindow;
            y += century_base / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < century_base) y += 100;
        }
    } else {
        y = YearOf(Date());
        if (order == doMDY || order == doYMD)
            m = n1, d = n2;
        else
            d = n1, m = n2;
    }
    return TryEncodeDate(y, m, d, out);
}

bool ScanAmPm(std::string_view s, size_t& p, int& adjust) {
    SkipBlanks(s, p);
    adjust = -1;
    for (const char* mark : {"AM", "A", "PM", "P"}) {
        if (StartsWithNoCase(s, p, mark)) {
            adjust = mark[0] == 'P' ? 12 : 0;
            p += std::strlen(mark);
            return true;
        }
    }
    return false;
}

bool ScanTime(std::string_view s, size_t& p, TDateTime& out, const TFormatSettings& fs) {
    int h, n = 0, sec = 0, ms = 0, len;
    if (!ScanNumber(s, p, h, len)) return false;
    bool separated = false;
    if (ScanChar(s, p, fs.TimeSeparator)) {
        separated = true;
        if (!ScanNumber(s, p, n, len)) return false;
        if (ScanChar(s, p, fs.TimeSeparator)) {
            if (!ScanNumber(s, p, sec, len)) return false;
            if (ScanChar(s, p, fs.DecimalSeparator) || ScanChar(s, p, '.')) {
                if (!ScanNumber(s, p, ms, len)) return false;
            }
        }
    }
    int adjust;
    const bool ampm = ScanAmPm(s, p, adjust);
    if (!separated && !ampm) return false;
    if (ampm) {
        if (h < 1 || h > 12) return false;
        h = h % 12 + adjust;
    }
    return TryEncodeTime(h, n, sec, ms, out);
}

bool AtEnd(std::string_view s, size_t p) {
    SkipBlanks(s, p);
    return p == s.size();
}

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& out) {
    return TryStrToDate(s, out, FormatSettings);
}
bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    size_t p = 0;
    TDateTime d;
    if (!ScanDate(s, p, d, fs) || !AtEnd(s, p)) return false;
    out = d;
    return true;
}
TDateTime StrToDate(std::string_view s) {
    return StrToDate(s, FormatSettings);
}
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDate(s, d, fs)) ConvertError("'%s' is not a valid date", s);
    return d;
}

bool TryStrToTime(std::string_view s, TDateTime& out) {
    size_t p = 0;
    TDateTime t;
    if (!ScanTime(s, p, t, FormatSettings) || !AtEnd(s, p)) return false;
    out = t;
    return true;
}
TDateTime StrToTime(std::string_view s) {
    TDateTime t;
    if (!TryStrToTime(s, t)) ConvertError("'%s' is not a valid time", s);
    return t;
}

bool TryStrToDateTime(std::string_view s, TDateTime& out) {
    return TryStrToDateTime(s, out, FormatSettings);
}
bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    size_t p = 0;
    TDateTime d;
    if (ScanDate(s, p, d, fs)) {
        if (AtEnd(s, p)) {
            out = d;
            return true;
        }
        TDateTime t;
        if (!ScanTime(s, p, t, fs) || !AtEnd(s, p)) return false;
        out = d.Val < 0 ? TDateTime(d.Val - t.Val) : TDateTime(d.Val + t.Val);
        return true;
    }
    p = 0;
    TDateTime t;
    if (!ScanTime(s, p, t, fs) || !AtEnd(s, p)) return false;
    out = t;
    return true;
}
TDateTime StrToDateTime(std::string_view s) {
    return StrToDateTime(s, FormatSettings);
}
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDateTime(s, d, fs)) ConvertError("'%s' is not a valid date and time", s);
    return d;
}

std::string BoolToStr(bool v, bool use_bool_strs) {
    if (use_bool_strs) return v ? "True" : "False";
    return v ? "-1" : "0";
}

bool StrToBool(std::string_view s) {
    const std::string t = Trim(s);
    if (SameText(t, "True")) return true;
    if (SameText(t, "False")) return false;
    double d;
    if (TryStrToFloat(t, d)) return d != 0.0;
    ConvertError("'%s' is not a valid boolean value", s);
}

// ---- Format ----

std::string Format(std::string_view format, const std::vector<Variant>& args) {
    return Format(format, args, FormatSettings);
}

std::string Format(std::string_view format, const std::vector<Variant>& args, const TFormatSettings& fs) {
    auto invalid = [&]() -> EConvertError {
        return EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
    };
    std::string out;
    size_t next_arg = 0;
    size_t i = 0;
    auto take_arg = [&]() -> const Variant& {
        if (next_arg >= args.size()) throw invalid();
        return args[next_arg++];
    };
    auto read_num = [&](int& value) -> bool {
        if (i < format.size() && format[i] == '*') {
            ++i;
            const Variant& a = take_arg();
            if (!IsIntegerKindForFormat(a)) throw invalid();
            value = a.AsInteger();
            return true;
        }
        if (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            value = 0;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                value = std::min(value * 10 + (format[i++] - '0'), 100000);
            return true;
        }
        return false;
    };
    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index:][-][width][.prec]type
        int num = 0;
        const size_t save = i, save_arg = next_arg;
        if (read_num(num) && i < format.size() && format[i] == ':') {
            next_arg = static_cast<size_t>(num);
            ++i;
        } else {
            i = save;
            next_arg = save_arg;
            num = 0;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1, prec = -1;
        if (!read_num(width)) width = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!read_num(prec)) prec = 0;
        }
        if (i >= format.size()) throw invalid();
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i++])));
        const Variant& a = take_arg();
        std::string text;
        switch (type) {
            case 'd':
            case 'u':
            case 'x': {
                if (!IsIntegerKindForFormat(a)) throw invalid();
                const std::int64_t v = a.AsInt64();
                if (type == 'x') {
                    text = IntToHex(v, 0);
                } else {
                    const bool neg = v < 0 && type == 'd';
                    std::string digits = type == 'u' ? std::to_string(static_cast<std::uint32_t>(v))
                                                     : std::to_string(neg ? 0 - static_cast<unsigned long long>(v)
                                                                          : static_cast<unsigned long long>(v));
                    text = digits;
                    if (prec > 0 && static_cast<int>(text.size()) < prec)
                        text.insert(0, static_cast<size_t>(prec) - text.size(), '0');
                    if (neg) text.insert(0, "-");
                    break;
                }
                if (prec > 0 && static_cast<int>(text.size()) < prec)
                    text.insert(0, static_cast<size_t>(prec) - text.size(), '0');
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm': {
                if (!a.IsNumeric() && a.VarType() != varDate) throw invalid();
                const double v = a.AsDouble();
                switch (type) {
                    case 'e':
                        text = FloatToStrF(v, ffExponent, prec < 0 ? 15 : prec, 3, fs);
                        break;
                    case 'f':
                        text = FloatToStrF(v, ffFixed, 15, prec < 0 ? 2 : prec, fs);
                        break;
                    case 'g':
                        text = FloatToStrF(v, ffGeneral, prec < 0 ? 15 : prec, 3, fs);
                        break;
                    case 'n':
                        text = FloatToStrF(v, ffNumber, 15, prec < 0 ? 2 : prec, fs);
                        break;
                    default:
                        text = FloatToStrF(v, ffCurrency, 15, prec < 0 ? fs.CurrencyDecimals : prec, fs);
                        break;
                }
                break;
            }
            case 's': {
                if (a.IsArray()) throw invalid();
                text = VarToStr(a);
                if (prec >= 0 && Length(text) > prec) text = Copy(text, 1, prec);
                break;
            }
            default:
                throw invalid();
        }
        const int len = Length(text);
        if (width > len) {
            const std::string pad(static_cast<size_t>(width - len), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}
