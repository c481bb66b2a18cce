// Values, errors and the Oracle number and datetime models.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>

#include "platform/dbengine/internal.h"

namespace dbengine {

// Keeps the bare message in FMessage and builds FText once as code plus message, padding the code
// to five digits, so code 942 starts the text with "ORA-00942: ". The stored text is what what()
// hands out, so that pointer stays valid only while the Error lives.
Error::Error(int code, const std::string& message) : FCode(code), FMessage(message) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    FText = prefix + message;
}
Error::~Error() = default;
const char* Error::what() const noexcept {
    return FText.c_str();
}

// Changes the bytes a to z alone and ignores the process locale, so the bytes of accented UTF-8
// letters pass through unchanged.
std::string UpperAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// Read as SQLite reads a literal: whole digits that fit are an integer, anything else a double; the
// decimal point is always ".", whatever the session's or the process's number format.
Value NumberLiteral(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    // Whole digits too large for int64_t are not an error: 9223372036854775808 fails from_chars
    // here and falls through to the double path. Empty text also gets past this test, fails both
    // conversions and ends as kInvalidNumber.
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        int64_t whole = 0;
        auto [end, ec] = std::from_chars(b, e, whole);
        if (ec == std::errc() && end == e) return Value::Integer(whole);
    }
    double v = 0;
    auto [end, ec] = std::from_chars(b, e, v);
    // The bound is tested as "not less than" so that a NaN, for which every comparison is false,
    // is refused along with values that are too large.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !(std::fabs(v) < kNumberBound)))
        throw OraError(ora::kNumericOverflow);
    // from_chars stops at the first character it cannot use, so the end pointer must be compared
    // as well; otherwise 12abc would be read as 12.
    if (ec != std::errc() || end != e) throw OraError(ora::kInvalidNumber);
    return Value::Number(v);
}

namespace {

// Printed with 15 significant digits and read back, both correctly rounded (as "%.15g" and strtod). A value
// that rounds past the largest double reads back as infinity, as strtod reads it.
double Round15Printed(double v) {
    // Infinities and NaN have no digits to round, and returning zero as it came keeps its sign.
    if (!std::isfinite(v) || v == 0) return v;
    char buf[32];
    // In scientific form the precision counts digits after the point, so 14 gives 15 significant
    // digits with the one before it.
    auto printed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double r = 0;
    auto [end, ec] = std::from_chars(buf, printed.ptr, r, std::chars_format::scientific);
    // from_chars leaves r untouched when the result is out of range, so the infinity has to be
    // made here, with the sign of v.
    if (ec == std::errc::result_out_of_range) return std::copysign(HUGE_VAL, v);
    return r;
}

// Powers of ten up to 1e22 are exact in a double, because 5^22 still fits in the 53-bit mantissa.
// Round15 relies on that exactness, so the table cannot simply be extended.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// The same double as Round15Printed, computed without printing for nearly every value a program meets (it
// runs for every number the engine computes).
double Round15(double v) {
    const double a = std::fabs(v);
    // Whole numbers of up to 15 digits are their own rounding.
    if (a < 1e15 && a == std::floor(a)) return v;
    // |v| * 10^k scaled into [1e14, 1e15), with 10^k exact, is rounded to a whole m with the product's exact
    // rounding error taken into account; m / 10^k (both exact) is then the correctly rounded quotient, the
    // same double that reading the 15 digits back gives. A tie, or a value out of that range, goes the long way.
    if (a >= 1e-8 && a < 1e15) {
        uint64_t bits;
        std::memcpy(&bits, &a, sizeof bits);
        // floor(log10(2^e)) from the binary exponent; the decimal one is that or the next.
        const int e10 = ((int((bits >> 52) & 0x7ff) - 1023) * 1233) >> 12;
        // Picks the power that leaves 15 digits before the point. When the decimal exponent is one
        // more than the estimate, the product reaches 1e15 and the next line lowers k: for 12.5
        // the estimate is 0, k = 14 gives 1.25e15, and k = 13 gives 1.25e14.
        int k = 14 - e10;
        if (k >= 0 && k <= 22 && a * kExactPowers[k] >= 1e15) --k;
        // Values just above 1e-8 can give k = 23, which is past the table; they fall through to
        // the printed path.
        if (k >= 0 && k <= 22) {
            const double scale = kExactPowers[k];
            const double p = a * scale;
            if (p >= 1e14 && p < 1e15) {
                // fma computes a * scale - p with a single rounding, which yields exactly what was
                // lost when p was rounded.
                const double err = std::fma(a, scale, -p);
                const double low = std::floor(p);
                // The sign of s tells on which side of the halfway point the exact product lies.
                // For 0.1 + 0.2, k is 15 and p is 300000000000000.0625; s is about -0.46, so m is
                // 300000000000000 and the result is 0.3.
                const double s = (p - (low + 0.5)) + err;
                if (s != 0) {
                    const double m = s > 0 ? low + 1 : low;
                    return std::copysign(m / scale, v);
                }
            }
        }
    }
    return Round15Printed(v);
}

// Prints plain decimal notation with up to 15 significant digits and no exponent. For 1234.5 the
// magnitude is 4, so 11 decimals are printed as 1234.50000000000 and then trimmed to 1234.5.
// Infinities become ~ and -~.
std::string FormatNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "~" : "-~");
    v = Round15(v);
    if (v == 0) return "0";
    int magnitude = int(std::floor(std::log10(std::fabs(v)))) + 1;
    int decimals = 15 - magnitude;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Zeros may be trimmed only when there is a point; without this test 1000000000000000, printed
    // with no decimals, would shrink to 1.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A negative value too small to show in 60 decimals prints as zeros behind a minus and is
    // trimmed to -0, which must read as plain zero.
    if (s == "-0") s = "0";
    return s;
}

// Days of the civil calendar, counted from 1970-01-01 (proleptic Gregorian).
static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end of the counted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to get the floor; yoe
    // then stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
    // March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the counted year is 1969, era is 4 and
    // doe is 135080; 4 * 146097 + 135080 is 719468, so the result is 0.
    return era * 146097 + int64_t(doe) - 719468;
}
// The inverse of DaysFromCivil: it finds the 400-year era, the year within it, then the
// March-based month and day. The two must keep the same day offset and era layout, or dates stop
// surviving a round trip.
static void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days accumulated so far before dividing by 365, so the last day of a leap
    // year is not counted into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    // Turns March-based months back: 0 to 9 become March to December, 10 and 11 become January and
    // February, for which the next line adds the year back.
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}
constexpr int64_t kDelphiEpoch = -25569;  // 1899-12-30 counted from 1970-01-01

// Gives days since 1899-12-30 with the time as a fraction of a day. Before that day the fraction
// is subtracted, so its size still means time since midnight: 1899-12-29 06:00 is -1.25, not
// -0.75. The fields are not range-checked here; CharToDate does that before calling.
double EncodeDate(int y, int m, int d, int hh, int mi, int ss) {
    double days = double(DaysFromCivil(y, unsigned(m), unsigned(d)) - kDelphiEpoch);
    double frac = (hh * 3600 + mi * 60 + ss) / 86400.0;
    return days >= 0 ? days + frac : days - frac;
}

void DecodeDate(double day_count, int& y, int& m, int& d, int& hh, int& mi, int& ss) {
    double whole = std::trunc(day_count);
    double frac = std::fabs(day_count - whole);
    // Most times have no exact binary fraction, so the seconds are rounded to the nearest;
    // truncating could turn 10:00:00 into 09:59:59.
    int64_t secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        whole += day_count >= 0 ? 1 : -1;
    }
    CivilFromDays(int64_t(whole) + kDelphiEpoch, y, m, d);
    hh = int(secs / 3600);
    mi = int(secs / 60 % 60);
    ss = int(secs % 60);
}

std::string FormatDate(double day_count) {
    int y, m, d, hh, mi, ss;
    DecodeDate(day_count, y, m, d, hh, mi, ss);
    // A year before 1 keeps four digits after its sign, so the text reads back as the same date.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%04d-%02d-%02d %02d:%02d:%02d", y < 0 ? "-" : "", std::abs(y), m, d, hh, mi, ss);
    return buf;
}

// Reads exactly n digits and fails if the text ends early or holds anything else. On failure out
// may hold a partial number, so callers use it only after a true result.
static bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Accepts exactly the layout FormatDate writes for four-digit years, with an optional leading
// minus for the year. On false, day_count is left unset.
bool IsoToDate(const std::string& text, double& day_count) {
    const bool bc = !text.empty() && text[0] == '-';
    std::string_view t(text);
    if (bc) t.remove_prefix(1);
    // The length is tested first, so the fixed positions after it are inside the text.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    int y, m, d, hh, mi, ss;
    if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, m) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, hh) ||
        !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, ss))
        return false;
    day_count = EncodeDate(bc ? -y : y, m, d, hh, mi, ss);
    return true;
}

// ---- Value ----

int64_t Value::AsInteger() const {
    // Numbers, dates and numeric text round to the nearest whole, halves away from zero: 2.5 gives
    // 3 and -2.5 gives -3. Text that is not a number throws from CharToNumber, while null and blob
    // values give 0.
    switch (FType) {
        case ValueType::Integer:
            return std::get<int64_t>(FData);
        case ValueType::Number:
        case ValueType::Date:
            return int64_t(std::llround(std::get<double>(FData)));
        case ValueType::Text:
            return int64_t(std::llround(CharToNumber(std::get<std::string>(FData), '.')));
        default:
            return 0;
    }
}

// Dates come out as their day count, and integers beyond 2^53 may lose their lowest digits in the
// double. Text is read with "." as the decimal point, whatever the session uses.
double Value::AsNumber() const {
    switch (FType) {
        case ValueType::Integer:
            return double(std::get<int64_t>(FData));
        case ValueType::Number:
        case ValueType::Date:
            return std::get<double>(FData);
        case ValueType::Text:
            return CharToNumber(std::get<std::string>(FData), '.');
        default:
            return 0;
    }
}

// Text must have the layout IsoToDate reads, otherwise this throws. Other types go through
// AsNumber, their number being taken as a day count, so a null gives 0, which is 1899-12-30.
double Value::AsDate() const {
    if (FType == ValueType::Text) {
        double d;
        if (IsoToDate(std::get<std::string>(FData), d)) return d;
        throw OraError(ora::kLiteralDoesNotMatchFormatString);
    }
    return AsNumber();
}

std::string Value::AsText() const {
    return ToString();
}

// Returns a reference, so other types share one static empty vector instead of a temporary. For a
// blob the reference points into this value and must not outlive it.
const std::vector<uint8_t>& Value::AsBlob() const {
    static const std::vector<uint8_t> kEmpty;
    if (FType == ValueType::Blob) return std::get<std::vector<uint8_t>>(FData);
    return kEmpty;
}

// A null and an empty text both give an empty string, so callers that must tell them apart have to
// look at the type. Blob bytes are copied as they are, zero bytes included.
std::string Value::ToString() const {
    switch (FType) {
        case ValueType::Null:
            return "";
        case ValueType::Integer:
            return std::to_string(std::get<int64_t>(FData));
        case ValueType::Number:
            return FormatNumber(std::get<double>(FData));
        case ValueType::Date:
            return FormatDate(std::get<double>(FData));
        case ValueType::Text:
            return std::get<std::string>(FData);
        case ValueType::Blob: {
            const auto& b = std::get<std::vector<uint8_t>>(FData);
            return std::string(b.begin(), b.end());
        }
    }
    return "";
}

// ---- numbers ----

double CharToNumber(const std::string& text, char decimal_char) {
    // The text is rebuilt in the form strtod expects, with "." for decimal_char and a small e.
    // With a comma as the decimal character, " 1,5E-3 " becomes 1.5e-3 and gives 0.0015. Group
    // separators are refused.
    std::string s;
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    bool seen_digit = false, seen_point = false, seen_exp = false;
    for (size_t i = b; i < e; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            seen_digit = true;
            s += c;
        } else if ((c == decimal_char || (c == '.' && decimal_char == '.')) && !seen_point && !seen_exp) {
            seen_point = true;
            s += '.';
        } else if ((c == '+' || c == '-') && (i == b || (seen_exp && (s.back() == 'e')))) {
            // A sign is accepted only as the first character or straight after the exponent
            // letter.
            s += c;
        } else if ((c == 'e' || c == 'E') && seen_digit && !seen_exp) {
            seen_exp = true;
            s += 'e';
        } else {
            throw OraError(ora::kInvalidNumber);
        }
    }
    // Refuses text that stops too early, such as "-", "1e" or "1e-". The digit test must come
    // first, because s can be empty and back() needs a character.
    if (!seen_digit || s.back() == 'e' || s.back() == '+' || s.back() == '-') throw OraError(ora::kInvalidNumber);
    return std::strtod(s.c_str(), nullptr);
}

// Oracle's rounding of a decimal value, half away from zero, on the decimal digits.
static double RoundDecimal(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    double exact = std::strtod(buf, nullptr);
    double scale = std::pow(10.0, places);
    double scaled = exact * scale;
    // Correct the binary representation error of values such as 2.345 before rounding.
    double nudged = Round15(scaled);
    double r = std::round(nudged) / scale;
    return Round15(r);
}

// Strips FM and the sign element, splits the model at the point, rounds the value to the model's
// decimals, then fills the integer part from right to left. For 1234.5 and 9,999.00 the parts are
// 1,234 and .50, and a blank for the sign goes in front.
std::string NumberToChar(double v, const std::string& model_in, char decimal_char, char group_char) {
    std::string model = UpperAscii(model_in);
    bool fm = false;
    if (model.rfind("FM", 0) == 0) {
        fm = true;
        model = model.substr(2);
    }
    // S first or last prints the sign always; MI last prints a trailing minus.
    char sign_at = 0;  // 'L' leading S, 'T' trailing S, 'M' trailing MI
    // Only one sign element is removed. A second one, as in S999MI, stays in the model and is
    // refused by the character check below.
    if (!model.empty() && model[0] == 'S') {
        sign_at = 'L';
        model = model.substr(1);
    } else if (model.size() > 1 && model.compare(model.size() - 2, 2, "MI") == 0) {
        sign_at = 'M';
        model.resize(model.size() - 2);
    } else if (!model.empty() && model.back() == 'S') {
        sign_at = 'T';
        model.pop_back();
    }
    size_t point = std::string::npos;
    for (size_t i = 0; i < model.size(); ++i)
        if (model[i] == '.' || model[i] == 'D') {
            point = i;
            break;
        }
    std::string int_model = point == std::string::npos ? model : model.substr(0, point);
    std::string frac_model = point == std::string::npos ? "" : model.substr(point + 1);
    int decimals = 0;
    for (char c : frac_model)
        if (c == '9' || c == '0') ++decimals;
    int int_digits = 0;
    for (char c : int_model)
        if (c == '9' || c == '0') ++int_digits;
    for (char c : model)
        if (c != '9' && c != '0' && c != '.' && c != ',' && c != 'D' && c != 'G' && c != '$')
            throw OraError(ora::kInvalidNumberFormatModel);

    double r = RoundDecimal(v, decimals);
    // The sign is taken after rounding, so -0.001 with two decimals prints as zero without a
    // minus.
    bool negative = r < 0;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(r));
    std::string digits = buf;
    std::string ipart = digits.substr(0, digits.find('.'));
    std::string fpart = decimals ? digits.substr(digits.find('.') + 1) : "";
    // A zero integer part counts as no digits, so 0.5 under 99.99 prints .50 after blanks; a 0 in
    // the model brings the digit back.
    if (ipart == "0") ipart = "";
    // A number with more integer digits than the model fills the whole width with # instead of
    // losing digits: 1234 under 999 gives ####, three places and one for the sign.
    if (int(ipart.size()) > int_digits) return std::string(model.size() + 1 + (sign_at == 'M' ? 1 : 0), '#');

    // From the first 0 rightwards each digit place prints even without a digit to put there, so 7
    // under 0999 gives 0007.
    size_t first_zero = int_model.find('0');
    std::string out_int;
    int k = int(ipart.size()) - 1;
    for (int i = int(int_model.size()) - 1; i >= 0; --i) {
        char c = int_model[i];
        bool forced = first_zero != std::string::npos && size_t(i) >= first_zero;
        if (c == '9' || c == '0') {
            if (k >= 0)
                out_int.insert(out_int.begin(), ipart[size_t(k--)]);
            else
                out_int.insert(out_int.begin(), forced ? '0' : ' ');
        } else if (c == ',' || c == 'G') {
            // A separator prints only if digits or forced zeros follow on its left: 7 under 9,999
            // shows just the 7, under 0,999 it shows 0,007.
            bool more = k >= 0 || (forced && size_t(i) > first_zero);
            out_int.insert(out_int.begin(), more ? (c == 'G' ? group_char : ',') : ' ');
        } else if (c == '$') {
            out_int.insert(out_int.begin(), '$');
        }
    }
    // Zero under a model of only 9s and no decimals would print nothing but blanks, so the last
    // place gets a 0.
    if (ipart.empty() && decimals == 0 && !out_int.empty() && out_int.back() == ' ') out_int.back() = '0';
    std::string out_frac;
    if (point != std::string::npos) {
        // D prints the decimal character passed in, while a "." in the model stays a point.
        out_frac += model[point] == 'D' ? decimal_char : '.';
        std::string frac_mask;  // the mask character of each printed decimal
        size_t j = 0;
        for (char c : frac_model)
            if (c == '9' || c == '0') {
                out_frac += fpart[j++];
                frac_mask += c;
            }
        // Fill mode drops trailing zeros of optional ('9') decimals only; '0' decimals always print.
        if (fm) {
            // Under FM990.09 the value 1.50 loses its last zero and prints 1.5, but the decimal
            // under the 0 stays.
            while (!frac_mask.empty() && frac_mask.back() == '9' && out_frac.back() == '0') {
                out_frac.pop_back();
                frac_mask.pop_back();
            }
        }
    }
    // The sign takes the place just before the first printed digit.
    size_t lead = 0;
    while (lead < out_int.size() && out_int[lead] == ' ') ++lead;
    // Without a sign element a blank stands in for the plus, so positive and negative numbers have
    // the same width. Trailing signs are added after the decimals instead.
    std::string lead_sign = sign_at == 'L' ? (negative ? "-" : "+") : sign_at ? "" : (negative ? "-" : " ");
    std::string result = out_int.substr(0, lead) + lead_sign + out_int.substr(lead) + out_frac;
    if (sign_at == 'T') result += negative ? "-" : "+";
    if (sign_at == 'M') result += negative ? "-" : " ";
    if (fm) {
        size_t b = result.find_first_not_of(' ');
        result = b == std::string::npos ? "" : result.substr(b);
    }
    return result;
}

// ---- datetime models ----

static const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday comes first to match the numbers WeekDay returns; kDaysPt and kDyPt depend on the same
// order.
static const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// Month and day names of the session's date language: 0 American, 1 Portuguese (in capitals).
static const char* const kMonthsPt[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                        "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
static const char* const kMonAbbrPt[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                         "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
static const char* const kDaysPt[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                      "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
// These need their own table because the accented letter takes two bytes, so the first three bytes
// of the full name would not be its first three letters.
static const char* const kDyPt[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Lower case of capitals, accented Latin ones included; the first character kept when asked.
static std::string LowerLatin(const std::string& w, bool keep_first) {
    std::string r = w;
    size_t i = 0;
    // An accented first letter is two bytes starting with 0xC3, and both must be skipped to keep
    // it a capital.
    if (keep_first && !r.empty()) i = ((unsigned char)r[0] == 0xC3) ? 2 : 1;
    for (; i < r.size(); ++i) {
        unsigned char c = (unsigned char)r[i];
        if (c >= 'A' && c <= 'Z')
            r[i] = char(c + 32);
        else if (c == 0xC3 && i + 1 < r.size() && (unsigned char)r[i + 1] >= 0x80 && (unsigned char)r[i + 1] <= 0x9E) {
            // In this UTF-8 range the small letter's second byte is 0x20 above the capital's: Ç is
            // C3 87 and ç is C3 A7.
            r[i + 1] = char((unsigned char)r[i + 1] + 0x20);
            ++i;
        }
    }
    return r;
}

// Counts characters by leaving out UTF-8 continuation bytes: MARÇO has six bytes but five
// characters. DateToChar pads names by this count so columns line up.
static size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

static std::string CaseLike(const std::string& word, const std::string& pattern) {
    // "MON" gives JAN, "Mon" gives Jan, "mon" gives jan.
    if (pattern.size() >= 2 && pattern[0] >= 'A' && pattern[0] <= 'Z' && pattern[1] >= 'a' && pattern[1] <= 'z')
        return LowerLatin(word, true);
    if (!pattern.empty() && pattern[0] >= 'a' && pattern[0] <= 'z') return LowerLatin(word, false);
    return word;
}

// The word must be given in capitals, since only the characters of s are raised before comparing.
static bool StartsWithCI(const std::string& s, size_t at, const char* word) {
    size_t n = std::strlen(word);
    if (at + n > s.size()) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper((unsigned char)s[at + i]) != word[i]) return false;
    return true;
}

static int WeekDay(double day_count) {  // 0 = Sunday
    int64_t days = int64_t(std::floor(day_count));
    // The remainder of a negative count is negative in C++, so 7 is added to keep the result a
    // valid index into the name tables. For 2025-01-01, day 45658, the remainder is 4 and (4 + 7 +
    // 6) % 7 is 3, Wednesday.
    return int(((days % 7) + 7 + 6) % 7);  // 1899-12-30 was a Saturday
}

// Scans the model from left to right, writing one element at a time. Longer elements must be
// tested before those they begin with, such as DDD before DD and D, or the short one would match
// and leave the rest behind. Name elements keep their model spelling for CaseLike.
std::string DateToChar(double day_count, const std::string& model, int language) {
    const bool pt = language == 1;
    int y, m, d, hh, mi, ss;
    DecodeDate(day_count, y, m, d, hh, mi, ss);
    std::string out;
    bool fm = false;
    char buf[32];
    auto num = [&](int v, int width) {
        if (fm)
            std::snprintf(buf, sizeof buf, "%d", v);
        else
            std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
    };
    size_t i = 0;
    while (i < model.size()) {
        std::string rest = model.substr(i);
        auto take = [&](const char* w) {
            if (StartsWithCI(model, i, w)) {
                i += std::strlen(w);
                return true;
            }
            return false;
        };
        if (model[i] == '"') {
            size_t e = model.find('"', i + 1);
            if (e == std::string::npos) throw OraError(ora::kDateFormatNotRecognized);
            out += model.substr(i + 1, e - i - 1);
            i = e + 1;
        } else if (take("FM")) {
            // FM is a switch: each occurrence turns zero and blank padding off or on again for the
            // elements after it.
            fm = !fm;
        } else if (take("SYYYY")) {
            if (y < 0) out += '-';
            num(std::abs(y), 4);
        } else if (take("YYYY") || take("RRRR")) {
            num(std::abs(y), 4);
        } else if (take("YYY")) {
            num(std::abs(y) % 1000, 3);
        } else if (take("YY") || take("RR")) {
            num(std::abs(y) % 100, 2);
        } else if (take("Y")) {
            num(std::abs(y) % 10, 1);
        } else if (take("MM")) {
            num(m, 2);
        } else if (StartsWithCI(model, i, "MONTH")) {
            std::string pat = model.substr(i, 5);
            i += 5;
            std::string w = CaseLike(pt ? kMonthsPt[m - 1] : kMonths[m - 1], pat);
            // The min keeps the unsigned subtraction from wrapping should a name ever be longer
            // than the width.
            if (!fm) w.append(9 - std::min<size_t>(9, CharCount(w)), ' ');
            out += w;
        } else if (StartsWithCI(model, i, "MON")) {
            std::string pat = model.substr(i, 3);
            i += 3;
            out += CaseLike(pt ? std::string(kMonAbbrPt[m - 1]) : std::string(kMonths[m - 1]).substr(0, 3), pat);
        } else if (take("MI")) {
            num(mi, 2);
        } else if (take("DDD")) {
            // Both dates are cut to whole days before subtracting, and 1 January counts as day 1:
            // 2024-03-01 gives 31 + 29 + 1 = 61.
            num(int(std::floor(day_count) - std::floor(EncodeDate(y, 1, 1))) + 1, 3);
        } else if (StartsWithCI(model, i, "DAY")) {
            std::string pat = model.substr(i, 3);
            i += 3;
            std::string w = CaseLike(pt ? kDaysPt[WeekDay(day_count)] : kDays[WeekDay(day_count)], pat);
            size_t width = pt ? 13 : 9;  // the longest name of the language
            if (!fm) w.append(width - std::min(width, CharCount(w)), ' ');
            out += w;
        } else if (StartsWithCI(model, i, "DY")) {
            std::string pat = model.substr(i, 2);
            i += 2;
            out += CaseLike(
                pt ? std::string(kDyPt[WeekDay(day_count)]) : std::string(kDays[WeekDay(day_count)]).substr(0, 3), pat);
        } else if (take("DD")) {
            num(d, 2);
        } else if (take("D")) {
            num(WeekDay(day_count) + 1, 1);
        } else if (take("HH24")) {
            num(hh, 2);
        } else if (take("HH12") || take("HH")) {
            // Midnight and noon both print as 12, and 13 prints as 1.
            num(hh % 12 == 0 ? 12 : hh % 12, 2);
        } else if (take("SSSSS")) {
            num(hh * 3600 + mi * 60 + ss, 5);
        } else if (take("SS")) {
            num(ss, 2);
        } else if (take("AM") || take("PM")) {
            // The hour decides the text, so AM and PM in the model are interchangeable.
            out += hh < 12 ? "AM" : "PM";
        } else if (take("A.M.") || take("P.M.")) {
            out += hh < 12 ? "A.M." : "P.M.";
        } else if (take("Q")) {
            num((m - 1) / 3 + 1, 1);
        } else if (take("WW")) {
            // Weeks start on the weekday of 1 January, not on a fixed one: 1 to 7 January are week
            // 1 and the 8th opens week 2.
            num(int(std::floor(day_count) - std::floor(EncodeDate(y, 1, 1))) / 7 + 1, 2);
        } else if (take("J")) {
            // Shifts the day count to the Julian day number: 2000-01-01 is day 36526 and prints
            // 2451545.
            num(int(std::floor(day_count)) + 2415019, 7);
        } else {
            char c = model[i];
            // Letters and digits that match no element are errors; other characters are copied to
            // the output.
            if (std::isalnum((unsigned char)c)) throw OraError(ora::kDateFormatNotRecognized);
            out += c;
            ++i;
        }
    }
    return out;
}

static int DaysInMonth(int y, int m) {
    static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDaysIn[m - 1];
}

// Moves i through the model and t through the text together, collecting fields that become a date
// only at the end, because they may come in any order. Single fields are checked as they are read;
// whether the day exists in its month waits until year and month are known.
double CharToDate(const std::string& text, const std::string& model) {
    constexpr int kNoYear = std::numeric_limits<int>::min();  // a signed year may be negative
    int y = kNoYear, m = -1, d = -1, hh = 0, mi = 0, ss = 0;
    bool pm = false, has_ampm = false;
    size_t t = 0, i = 0;
    auto skip_blanks = [&] {
        while (t < text.size() && text[t] == ' ') ++t;
    };
    // maxlen is an upper limit, not a required width. That lets 5/3/2024 match DD/MM/YYYY, and
    // 20240315 split correctly under YYYYMMDD.
    auto read_num = [&](size_t maxlen) {
        skip_blanks();
        size_t b = t;
        int v = 0;
        while (t < text.size() && t - b < maxlen && text[t] >= '0' && text[t] <= '9') v = v * 10 + (text[t++] - '0');
        if (t == b) throw OraError(ora::kNonNumericCharacter);
        return v;
    };
    auto take = [&](const char* w) {
        if (StartsWithCI(model, i, w)) {
            i += std::strlen(w);
            return true;
        }
        return false;
    };
    while (i < model.size()) {
        // A text that ends before its model leaves the model's other fields at their defaults.
        skip_blanks();
        if (t >= text.size()) break;
        if (model[i] == '"') {
            size_t e = model.find('"', i + 1);
            if (e == std::string::npos) throw OraError(ora::kDateFormatNotRecognized);
            // Quoted model text is passed over by length without comparing it to the text. This
            // may carry t beyond the end, so later code must compare t with the size before
            // reading.
            t += e - i - 1;
            i = e + 1;
        } else if (take("FM") || take("FX")) {
        } else if (take("SYYYY")) {
            skip_blanks();
            const bool bc = t < text.size() && text[t] == '-';
            if (bc || (t < text.size() && text[t] == '+')) ++t;
            y = read_num(4);
            if (bc) y = -y;
        } else if (take("YYYY") || take("RRRR")) {
            size_t b = t;
            y = read_num(4);
            // take has already moved i past the element, so i - 4 looks back at which spelling
            // matched. Under RRRR the text 24 gives 2024 and 85 gives 1985; under YYYY short years
            // stay as written. Blanks were skipped at the top of the loop, so t - b counts digits
            // only.
            if (t - b <= 2 && StartsWithCI(model, i - 4, "RRRR")) y += y < 50 ? 2000 : 1900;
        } else if (take("YY")) {
            // Unlike RR, YY puts each year in the 2000s, so 85 becomes 2085.
            y = read_num(2) + 2000;
        } else if (take("RR")) {
            size_t b = t;
            y = read_num(4);
            if (t - b <= 2) y += y < 50 ? 2000 : 1900;
        } else if (take("MM")) {
            m = read_num(2);
            if (m < 1 || m > 12) throw OraError(ora::kNotAValidMonth);
        } else if (take("MONTH") || take("MON")) {
            skip_blanks();
            m = -1;
            for (int k = 0; k < 12; ++k) {
                std::string full = kMonths[k];
                // The full name is tried before its three letters; otherwise MARCH would leave CH
                // in the text for the next element. Either form is accepted for both MONTH and
                // MON, and only the American names are known here.
                if (StartsWithCI(text, t, full.c_str())) {
                    m = k + 1;
                    t += full.size();
                    break;
                }
                if (StartsWithCI(text, t, full.substr(0, 3).c_str())) {
                    m = k + 1;
                    t += 3;
                    break;
                }
            }
            if (m < 0) throw OraError(ora::kNotAValidMonth);
        } else if (take("MI")) {
            mi = read_num(2);
            if (mi > 59) throw OraError(ora::kMinutesOutOfRange);
        } else if (take("DD")) {
            d = read_num(2);
            if (d < 1 || d > 31) throw OraError(ora::kDayOfMonthOutOfRange);
        } else if (take("HH24")) {
            hh = read_num(2);
            if (hh > 23) throw OraError(ora::kHour24OutOfRange);
        } else if (take("HH12") || take("HH")) {
            hh = read_num(2);
            if (hh < 1 || hh > 12) throw OraError(ora::kHour12OutOfRange);
        } else if (take("SS")) {
            ss = read_num(2);
            if (ss > 59) throw OraError(ora::kSecondsOutOfRange);
        } else if (take("AM") || take("PM")) {
            skip_blanks();
            has_ampm = true;
            if (StartsWithCI(text, t, "PM")) pm = true;
            t += 2;
        } else {
            char c = model[i];
            // Elements that only DateToChar handles, such as Q and J, end here as errors too.
            if (std::isalnum((unsigned char)c)) throw OraError(ora::kDateFormatNotRecognized);
            ++i;
            // Punctuation in the model matches any punctuation (or none) in the text.
            if (t < text.size() && !std::isalnum((unsigned char)text[t])) ++t;
        }
    }
    skip_blanks();
    // Text left over once the model is used up is an error, the opposite of a text that ends
    // early.
    if (t < text.size()) throw OraError(ora::kDateFormatPictureEnds);
    // 12 is turned into 0 before the afternoon hours are added, so 12 AM becomes 0 and 12 PM
    // becomes 12.
    if (has_ampm && hh == 12) hh = 0;
    if (pm) hh += 12;
    // Filling in the fields before the final checks means that a day given alone is tested against
    // the current month: 31 passes or fails depending on when the call is made.
    if (y == kNoYear || m < 0 || d < 0) {
        // Missing fields default to the current month and year, the first day.
        std::time_t now = std::time(nullptr);
        std::tm tmv{};
        localtime_r(&now, &tmv);
        if (y == kNoYear) y = tmv.tm_year + 1900;
        if (m < 0) m = tmv.tm_mon + 1;
        if (d < 0) d = 1;
    }
    // Year 0 is refused by itself because it lies between the negative and the positive years that
    // the limits may allow.
    if (y == 0 || y < kFirstYear || y > kLastYear) throw OraError(ora::kFullYearOutOfRange);
    // Needs the final year and month: 29 February passes for 2024 and is refused for 2023.
    if (d > DaysInMonth(y, m)) throw OraError(ora::kDateNotValidForMonthSpecified);
    return EncodeDate(y, m, d, hh, mi, ss);
}

}  // namespace dbengine
