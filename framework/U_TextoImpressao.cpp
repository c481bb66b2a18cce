/*
 * Trims, pads, repeats and folds text for printing in fixed columns. AlinhaDireita combines the
 * trimming and repeating routines, while RemoveAcentos walks the UTF-8 text one character at a
 * time and looks each up in FoldedCharacter. A folded character is replaced by exactly one other,
 * so the text keeps its length in characters and the columns stay aligned.
 */
#include "framework/U_TextoImpressao.h"

#include "platform/rtl/strutils.h"

namespace {

// The plain character that an accented letter or a symbol prints as; 0 when it prints as it is.
char FoldedCharacter(char32_t c) {
    // The cases are Unicode code points: 233, "é", gives 'e'. No case folds to the null character,
    // which leaves 0 free to mean "unchanged".
    switch (c) {
        case 34:
        case 39:
        case 163:
        case 164:
        case 169:
        case 172:
        case 177:
        case 182:
        case 188:
        case 189:
        case 190:
        case 191:
        case 222:
        case 247:
        case 254:
        case 8221:
        case 8224:
        case 8225:
            return ' ';
        case 192:
        case 193:
        case 194:
        case 195:
        case 196:
        case 197:
        case 198:
            return 'A';
        case 199:
            return 'C';
        case 208:
            return 'D';
        case 200:
        case 201:
        case 202:
        case 203:
            return 'E';
        case 161:
        case 204:
        case 205:
        case 206:
        case 207:
            return 'I';
        case 209:
            return 'N';
        case 210:
        case 211:
        case 212:
        case 213:
        case 214:
        case 216:
            return 'O';
        case 338:
            return 'R';
        case 339:
        case 352:
            return 'S';
        case 217:
        case 218:
        case 219:
            return 'U';
        case 221:
        case 376:
            return 'Y';
        case 381:
            return 'Z';
        case 166:
        case 170:
        case 224:
        case 225:
        case 226:
        case 227:
        case 228:
        case 229:
        case 230:
            return 'a';
        // "ß" becomes the plain letter that looks like it, not "ss", which would widen the text.
        case 223:
            return 'b';
        case 162:
        case 231:
            return 'c';
        case 232:
        case 233:
        case 234:
        case 235:
            return 'e';
        case 402:
            return 'f';
        case 236:
        case 237:
        case 238:
        case 239:
            return 'i';
        case 241:
            return 'n';
        // The degree and ordinal signs fold to the letter they resemble, so "1º" prints as "1o".
        case 167:
        case 176:
        case 186:
        case 242:
        case 243:
        case 244:
        case 245:
        case 246:
        case 248:
            return 'o';
        case 181:
        case 249:
        case 250:
        case 251:
            return 'u';
        case 165:
        case 253:
        case 255:
            return 'y';
        case 382:
            return 'z';
        case 178:
            return '2';
        case 179:
            return '3';
        default:
            return 0;
    }
}

}  // namespace

std::string RetiraEspacosDireita(std::string_view texto) {
    // Comparing bytes is enough, as no byte of a longer UTF-8 character equals a blank. A text of
    // blanks alone brings end down to 0 and gives "".
    size_t end = texto.size();
    while (end > 0 && texto[end - 1] == ' ') --end;
    return std::string(texto.substr(0, end));
}

std::string RetiraEspacosEsquerda(std::string_view texto) {
    size_t start = 0;
    while (start < texto.size() && texto[start] == ' ') ++start;
    return std::string(texto.substr(start));
}

std::string RetiraEspacos(std::string_view texto) {
    return RetiraEspacosEsquerda(RetiraEspacosDireita(texto));
}

std::string RepeteCaracter(std::string_view caracter, int quantidade) {
    // AlinhaDireita passes a negative count when the text is longer than the width.
    if (quantidade <= 0) return "";
    return StringOfChar(caracter, quantidade);
}

std::string RepeteCaracter(char caracter, int quantidade) {
    // The view covers a single byte, so only an ASCII character makes valid UTF-8 here.
    return RepeteCaracter(std::string_view(&caracter, 1), quantidade);
}

// With a width of 5, "12" gets 3 blanks and fills it, while " 12" counts as 3 characters, gets 2
// blanks and comes out 4 long.
std::string AlinhaDireita(std::string_view texto, int largura) {
    // The blanks are counted from the text as it came, before its own blanks are taken off.
    return RepeteCaracter(' ', largura - Length(texto)) + RetiraEspacos(texto);
}

std::string RemoveAcentos(std::string_view texto) {
    std::string r;
    // Enough for the whole result, since folding never makes a character longer.
    r.reserve(texto.size());
    size_t i = 0;
    while (i < texto.size()) {
        const auto lead = static_cast<unsigned char>(texto[i]);
        // The first byte's high bits tell how many bytes the character takes: "é" starts with
        // 0xC3, and 0xC3 >> 5 is 6, so 2. A continuation byte met in first place gives 0.
        const size_t n = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
        // The length is checked before the following bytes are read, so a character cut off at the
        // end of the text counts as invalid and nothing past the end is touched.
        bool valido = n > 0 && i + n <= texto.size();
        for (size_t k = 1; valido && k < n; ++k) valido = (static_cast<unsigned char>(texto[i + k]) >> 6) == 0x2;
        if (!valido) {
            // A byte that is not UTF-8 is no known character: it goes out as it came.
            r += texto[i++];
            continue;
        }
        const std::u32string cp = ToCodePoints(texto.substr(i, n));
        // Anything that does not decode to exactly one code point is copied as it is.
        const char folded = cp.size() == 1 ? FoldedCharacter(cp[0]) : 0;
        if (folded)
            r += folded;
        else
            r.append(texto.substr(i, n));
        i += n;
    }
    return r;
}
