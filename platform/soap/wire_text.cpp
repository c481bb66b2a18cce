#include "platform/soap/wire_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/rtl/datetime.h"

namespace soap {

std::string DoubleText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

namespace {
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string Base64Encode(const TByteDynArray& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

TByteDynArray Base64Decode(std::string_view text) {
    TByteDynArray out;
    unsigned n = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const char* p = std::strchr(kBase64, c);
        if (!p || !*p || padding) throw ESOAPDomConvertError("the element's content is not valid base64");
        n = (n << 6) | static_cast<unsigned>(p - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((n >> bits) & 0xFF));
        }
    }
    return out;
}

std::pair<const char*, std::string> AnyText(const Variant& v) {
    switch (v.VarType()) {
        case varSmallint:
            return {"xsd:short", std::to_string(v.AsInteger())};
        case varInteger:
            return {"xsd:int", std::to_string(v.AsInteger())};
        case varByte:
            return {"xsd:unsignedByte", std::to_string(v.AsInteger())};
        case varInt64:
            return {"xsd:long", std::to_string(v.AsInt64())};
        case varSingle:
        case varDouble:
            return {"xsd:double", DoubleText(v.AsDouble())};
        case varCurrency: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.4f", v.AsCurrency());
            return {"xsd:decimal", TXSDecimal(buf).NativeToXS()};
        }
        case varBoolean:
            return {"xsd:boolean", v.AsBoolean() ? "true" : "false"};
        case varDate: {
            Word year, month, day, hour, minute, second, msec;
            DecodeDateTime(v.AsDateTime(), year, month, day, hour, minute, second, msec);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day, hour, minute, second,
                          msec);
            return {"xsd:dateTime", buf};
        }
        default:
            if (v.IsString()) return {"xsd:string", v.AsString()};
            throw ESOAPDomConvertError("an anyType element holds one simple value, not a value of variant type " +
                                       std::to_string(v.VarType()));
    }
}

}  // namespace soap
