#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/variant.h"

// Format settings; the defaults are those of a pt-BR installation.
struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString;
    std::string TimePMString;
    std::string CurrencyString = "R$";
    int CurrencyFormat = 2;  // "R$ 1"
    int NegCurrFormat = 9;   // "-R$ 1"
    int CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                                "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> LongMonthNames{"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> LongDayNames{"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                            "quinta-feira", "sexta-feira",   "sábado"};

    // Settings with '.' for decimals, ',' for thousands and "mm/dd/yyyy" dates.
    static TFormatSettings Invariant();
};

// The process-wide settings the routines without a settings argument use.
extern TFormatSettings FormatSettings;

// Number routines of the language.
std::int64_t Trunc(double v);
std::int64_t Round(double v);  // half to even, as the language rounds
double Frac(double v);
double Int(double v);
// Rounds to 10^digit (digit -2 gives two decimals), half away from zero.
double SimpleRoundTo(double v, int digit = -2);
// Rounds to 10^digit, half to even.
double RoundTo(double v, int digit);

// Numbers to text.
std::string IntToStr(std::int64_t v);
std::string IntToHex(std::int64_t v, int digits);
// 15 significant digits, general format: 35 * 0.01 gives "0,35"; exponent form for very large or small.
std::string FloatToStr(double v);
std::string FloatToStr(double v, const TFormatSettings& fs);
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);
// Masks: "0" digit or zero, "#" optional digit, "." decimal point, "," thousands grouping, "E+"/"E-"
// exponent, "'...'"/"\"...\"" literals, up to three sections "positive;negative;zero".
std::string FormatFloat(std::string_view mask, double v);
std::string FormatFloat(std::string_view mask, double v, const TFormatSettings& fs);
std::string CurrToStr(double v);
std::string CurrToStr(double v, const TFormatSettings& fs);

// Dates to text. Format letters: d dd ddd dddd ddddd dddddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss,
// z zzz, am/pm, a/p, ampm, c, t, tt, "/" and ":" (the separators), quoted literals.
std::string FormatDateTime(std::string_view format, TDateTime dt);
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs);
std::string DateToStr(TDateTime dt);
std::string DateToStr(TDateTime dt, const TFormatSettings& fs);
std::string TimeToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs);
std::string DateTimeToStr(TDateTime dt);  // the time part is left out at midnight
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs);

// Text to numbers; bad text raises EConvertError with the class library's message
// ("'abc' is not a valid integer value", "'x' is not a valid floating point value"). Integers accept
// leading blanks (not trailing ones), a sign and "$"/"0x" hexadecimal; floats accept blanks on both sides,
// a sign, the decimal separator of the settings and an exponent, never the thousands separator.
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& out);
std::int64_t StrToInt64(std::string_view s);
bool TryStrToInt64(std::string_view s, std::int64_t& out);
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double def);
double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view s, double& out);
bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs);
double StrToCurr(std::string_view s);
bool TryStrToCurr(std::string_view s, double& out);

// Text to dates, in the order of the short date format (day, month, year for pt-BR), with the date
// separator of the settings between the parts and blanks around them; a year of one or two digits falls
// in the window of the settings (50 years either side of this year); a missing year is this year. Times
// are h:n[:s[.z]] with an optional AM/PM. Bad text raises EConvertError ("'x' is not a valid date",
// "'x' is not a valid time", "'x' is not a valid date and time").
TDateTime StrToDate(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
bool TryStrToDate(std::string_view s, TDateTime& out);
bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs);
TDateTime StrToTime(std::string_view s);
bool TryStrToTime(std::string_view s, TDateTime& out);
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs);
bool TryStrToDateTime(std::string_view s, TDateTime& out);
bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs);

std::string BoolToStr(bool v, bool use_bool_strs = false);  // "-1"/"0", or "True"/"False"
bool StrToBool(std::string_view s);

// The class library's Format: %s %d %u %f %e %g %n %m %x, with index, "-" (left), width and
// ".precision" ("%5.2f", "%-10s", "%.3d", "%*d"), and "%%". %f/%n/%m use the settings' separators; %s
// takes the text of any value (Null gives ""). %d/%u/%x need an integer and the floating kinds a number:
// another kind, a missing argument or an unknown conversion raises EConvertError ("Format '%d' invalid
// or incompatible with argument").
std::string Format(std::string_view format, const std::vector<Variant>& args);
std::string Format(std::string_view format, const std::vector<Variant>& args, const TFormatSettings& fs);
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(format, std::vector<Variant>{Variant(args)...});
}
