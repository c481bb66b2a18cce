#include "platform/soap/envelope.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "platform/rtl/datetime.h"
#include "platform/soap/value.h"
#include "platform/soap/wire_text.h"

#include <pugixml.hpp>

namespace soap {
namespace {

const char* const kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kEnvelope12Ns = "http://www.w3.org/2003/05/soap-envelope";
const char* const kXsdNs = "http://www.w3.org/2001/XMLSchema";
const char* const kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
const char* const kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";

[[noreturn]] void Fail(const std::string& message) {
    throw ESOAPDomConvertError(message);
}

std::string_view LocalName(const char* qname) {
    std::string_view n(qname);
    std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// The namespace URI bound to a prefix at a node, following the declarations of its ancestors.
std::string ResolvePrefix(pugi::xml_node node, std::string_view prefix) {
    std::string attr = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
    }
    return {};
}

bool IsNil(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes()) {
        if (LocalName(a.name()) == "nil") {
            std::string_view v = Trimmed(a.value());
            return v == "true" || v == "1";
        }
    }
    return false;
}

// The xsi:type of a node as (namespace, local name), or empty.
std::pair<std::string, std::string> XsiType(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes()) {
        std::string_view name(a.name());
        if (LocalName(a.name()) != "type" || name.find(':') == std::string_view::npos) continue;
        if (ResolvePrefix(node, name.substr(0, name.find(':'))) != kXsiNs) continue;
        std::string_view value = Trimmed(a.value());
        std::size_t colon = value.find(':');
        std::string_view prefix = colon == std::string_view::npos ? std::string_view() : value.substr(0, colon);
        std::string_view local = colon == std::string_view::npos ? value : value.substr(colon + 1);
        return {ResolvePrefix(node, prefix), std::string(local)};
    }
    return {};
}

// ---- text of simple values ----

template <class T>
T ParseInteger(std::string_view text, const char* type_name) {
    std::string_view t = Trimmed(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < std::numeric_limits<T>::min() ||
        value > std::numeric_limits<T>::max()) {
        Fail("'" + std::string(text) + "' is not a valid " + type_name + " value");
    }
    return static_cast<T>(value);
}

double ParseDouble(std::string_view text) {
    std::string_view t = Trimmed(text);
    if (t == "INF") return std::numeric_limits<double>::infinity();
    if (t == "-INF") return -std::numeric_limits<double>::infinity();
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || std::isnan(value) || std::isinf(value)) {
        Fail("'" + std::string(text) + "' is not a valid double value");
    }
    return value;
}

bool ParseBoolean(std::string_view text) {
    std::string_view t = Trimmed(text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    Fail("'" + std::string(text) + "' is not a valid boolean value");
}

// Text that XML 1.0 can carry: well-formed UTF-8 without control characters other than tab and line ends.
void CheckText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) Fail("the text is not valid UTF-8");
        for (int k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) Fail("the text is not valid UTF-8");
        }
        if (len == 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            Fail("the text holds control character " + std::to_string(c) + ", which XML cannot carry");
        }
        i += len;
    }
}

// ---- safe parsing ----

// A reference to character 0 ("&#0;", "&#x00;", ...), which XML does not allow: the parser would end the value
// there, so a value cut short would pass for the whole one.
bool HoldsNulReference(std::string_view bytes) {
    for (std::size_t at = bytes.find("&#"); at != std::string_view::npos; at = bytes.find("&#", at + 2)) {
        std::size_t i = at + 2;
        if (i < bytes.size() && (bytes[i] == 'x' || bytes[i] == 'X')) ++i;
        const std::size_t digits = i;
        while (i < bytes.size() && bytes[i] == '0') ++i;
        if (i > digits && i < bytes.size() && bytes[i] == ';') return true;
    }
    return false;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool NamesLatin1(std::string_view lowered) {
    return lowered.find("iso-8859-1") != std::string_view::npos || lowered.find("latin1") != std::string_view::npos ||
           lowered.find("latin-1") != std::string_view::npos;
}

// The charset parameter of a Content-Type ("text/xml; charset=ISO-8859-1"), lowered, without quotes.
std::string CharsetOf(std::string_view content_type) {
    const std::string lowered = Lowered(content_type);
    for (std::size_t at = lowered.find(';'); at != std::string::npos; at = lowered.find(';', at + 1)) {
        std::string_view parameter = Trimmed(std::string_view(lowered).substr(at + 1));
        if (!parameter.starts_with("charset")) continue;
        parameter = Trimmed(parameter.substr(7));
        if (!parameter.starts_with('=')) continue;
        parameter = Trimmed(parameter.substr(1, parameter.find(';') - 1));
        if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"') {
            parameter = parameter.substr(1, parameter.size() - 2);
        }
        return std::string(parameter);
    }
    return {};
}

// A document's encoding: the one its XML declaration names; without one, the charset of the reply's
// content type (a service may declare it in the header alone); else UTF-8. Only UTF-8 and ISO-8859-1 are
// read; a body in any other is refused by the text checks.
pugi::xml_encoding EncodingOf(std::string_view bytes, std::string_view content_type) {
    std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
    if (head.rfind("<?xml", 0) == 0) {
        const std::string decl = Lowered(head.substr(0, head.find("?>")));
        if (decl.find("encoding") != std::string::npos) {
            return NamesLatin1(decl) ? pugi::encoding_latin1 : pugi::encoding_utf8;
        }
    }
    if (NamesLatin1(CharsetOf(content_type))) return pugi::encoding_latin1;
    return head.rfind("<?xml", 0) == 0 ? pugi::encoding_utf8 : pugi::encoding_auto;
}

void ParseSafely(pugi::xml_document& doc, std::string_view bytes, bool fragment, std::string_view content_type = {}) {
    if (bytes.size() > kMaxDocumentBytes) {
        Fail("the XML document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
    }
    if (HoldsNulReference(bytes)) Fail("the XML document holds a reference to character 0, which is not accepted");
    const pugi::xml_encoding encoding = EncodingOf(bytes, content_type);
    unsigned options = pugi::parse_default | pugi::parse_doctype | (fragment ? pugi::parse_fragment : 0);
    pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), options, encoding);
    if (!result) Fail(std::string("malformed XML document: ") + result.description());
    // Walk without recursion: reject a DOCTYPE anywhere and nesting beyond the limit.
    std::vector<std::pair<pugi::xml_node, int>> stack{{doc, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (node.type() == pugi::node_doctype) Fail("the XML document holds a DOCTYPE, which is not accepted");
        if (depth > kMaxDepth) Fail("the XML document is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        for (pugi::xml_node child : node.children()) stack.emplace_back(child, depth + 1);
    }
}

// UTF-8 to ISO-8859-1, characters beyond it as character references.
std::string ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        int len = 1;
        if (c >= 0xF0 && i + 3 < utf8.size() + 0) {
            cp = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) | (utf8[i + 3] & 0x3F);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        }
        if (cp <= 0xFF) {
            out += static_cast<char>(cp);
        } else {
            out += "&#" + std::to_string(cp) + ";";
        }
        i += len;
    }
    return out;
}

bool IsLatin1(const std::string& encoding) {
    std::string e;
    for (char c : encoding) e += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == "iso-8859-1" || e == "latin1" || e == "latin-1";
}

// ---- writer ----

class Writer {
public:
    Writer(const TRemotableTypeRegistry& types, bool document) : FTypes(types), FDocument(document) {}

    pugi::xml_node Body() {
        FEnvelope = FDoc.append_child("SOAP-ENV:Envelope");
        FEnvelope.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNs;
        FEnvelope.append_attribute("xmlns:xsd") = kXsdNs;
        FEnvelope.append_attribute("xmlns:xsi") = kXsiNs;
        if (!FDocument) {
            FEnvelope.append_attribute("xmlns:SOAP-ENC") = kEncodingNs;
            FEnvelope.append_attribute("SOAP-ENV:encodingStyle") = kEncodingNs;
        }
        return FEnvelope.append_child("SOAP-ENV:Body");
    }

    std::string Save(const std::string& encoding) {
        for (const auto& [ns, prefix] : FPrefixes) {
            FEnvelope.append_attribute(("xmlns:" + prefix).c_str()) = ns.c_str();
        }
        std::ostringstream out;
        FDoc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        // A reader turns a raw carriage return into a line feed; as a character reference it survives. The
        // raw layout adds no line ends of its own, so every carriage return here comes from a text.
        std::string body;
        for (char c : out.str()) {
            if (c == '\r')
                body += "&#13;";
            else
                body += c;
        }
        bool latin1 = IsLatin1(encoding);
        std::string text =
            std::string("<?xml version=\"1.0\" encoding=\"") + (latin1 ? "ISO-8859-1" : "utf-8") + "\"?>";
        return text + (latin1 ? ToLatin1(body) : body);
    }

    pugi::xml_node Add(pugi::xml_node parent, const std::string& ns, std::string_view local) {
        std::string name = ns.empty() ? std::string(local) : Prefix(ns) + ":" + std::string(local);
        return parent.append_child(name.c_str());
    }

    std::string Prefix(const std::string& ns) {
        auto it = FPrefixes.find(ns);
        if (it != FPrefixes.end()) return it->second;
        std::string prefix = "ns" + std::to_string(FPrefixes.size() + 1);
        FPrefixes.emplace(ns, prefix);
        return prefix;
    }

    void Nil(pugi::xml_node node) { node.append_attribute("xsi:nil") = "true"; }

    // Rpc style is SOAP-encoded: every value names its type.
    void EncodedType(pugi::xml_node node, const ValueType& type, const void* value) {
        std::string xsi_type;
        switch (type.kind) {
            case Kind::String:
                xsi_type = "xsd:string";
                break;
            case Kind::Short:
                xsi_type = "xsd:short";
                break;
            case Kind::Int:
                xsi_type = "xsd:int";
                break;
            case Kind::Long:
                xsi_type = "xsd:long";
                break;
            case Kind::UnsignedByte:
                xsi_type = "xsd:unsignedByte";
                break;
            case Kind::Double:
                xsi_type = "xsd:double";
                break;
            case Kind::Boolean:
                xsi_type = "xsd:boolean";
                break;
            case Kind::Decimal:
                xsi_type = "xsd:decimal";
                break;
            case Kind::DateTime:
                xsi_type = "xsd:dateTime";
                break;
            case Kind::ByteArray:
                xsi_type = "xsd:base64Binary";
                break;
            case Kind::Enumeration:
                xsi_type = QualifiedInfoName(type.enumeration());
                break;
            case Kind::Contract: {
                const TRemotable* object = type.cls().load(value);
                std::string ns, xml_name;
                if (FTypes.ClassToURI(object ? object->GetClassInfo() : type.cls(), ns, xml_name)) {
                    xsi_type = Prefix(ns) + ":" + xml_name;
                }
                break;
            }
            case Kind::Array: {
                const ArrayInfo& array = type.array();
                std::string item_type;
                const ValueType& item = array.item;
                if (item.kind == Kind::Contract) {
                    std::string ns, xml_name;
                    if (FTypes.ClassToURI(item.cls(), ns, xml_name)) item_type = Prefix(ns) + ":" + xml_name;
                } else if (item.kind == Kind::Enumeration) {
                    item_type = QualifiedInfoName(item.enumeration());
                } else {
                    item_type = std::string("xsd:") + array.item_name;
                }
                xsi_type = "SOAP-ENC:Array";
                if (!item_type.empty()) {
                    void* vec = const_cast<void*>(value);
                    node.append_attribute("SOAP-ENC:arrayType") =
                        (item_type + "[" + std::to_string(array.count(vec)) + "]").c_str();
                }
                break;
            }
            default:
                break;
        }
        if (!xsi_type.empty()) node.append_attribute("xsi:type") = xsi_type.c_str();
    }

    std::string QualifiedInfoName(const TypeInfo& info) {
        std::string ns, xml_name;
        if (!FTypes.InfoToURI(info, ns, xml_name)) return {};
        return Prefix(ns) + ":" + xml_name;
    }

    // The namespace of the children of a contract of this class.
    std::string ClassNamespace(const ClassInfo& cls) {
        std::string ns, name;
        if (!FTypes.ClassToURI(cls, ns, name)) Fail(std::string("class ") + cls.class_name + " is not registered");
        return FDocument ? ns : std::string();
    }

    std::string ArrayNamespace(const ArrayInfo& array) {
        std::string ns, name;
        if (!FTypes.InfoToURI(array, ns, name))
            Fail(std::string("array type ") + array.type_name + " is not registered");
        return FDocument ? ns : std::string();
    }

    void Contract(pugi::xml_node node, TRemotable& object) {
        const ClassInfo& info = object.GetClassInfo();
        const std::string ns = ClassNamespace(info);
        for (const ElementInfo& e : info.Elements()) {
            if (e.specified && !*e.specified(&object)) continue;
            std::string elem_ns = ns;
            if (e.flags & kUnqualified) elem_ns.clear();
            if ((e.flags & kReference) && FDocument && e.type.kind == Kind::Contract) {
                elem_ns = ClassNamespace(e.type.cls());
            }
            std::string item_name;
            if (e.type.kind == Kind::Array) {
                const ClassInfo& owner = info.parent ? *info.parent : info;
                item_name = FTypes.ArrayItemName(owner, e.name);
            }
            Value(node, elem_ns, e.name, e.type, e.field(&object), e.flags, item_name);
        }
    }

    // Writes one element holding a value; item_name overrides the array type's item element.
    void Value(pugi::xml_node parent, const std::string& ns, std::string_view name, const ValueType& type,
               const void* value, unsigned flags, const std::string& item_name = {}) {
        if (type.kind == Kind::Array && (flags & kUnbounded)) {
            const ArrayInfo& array = type.array();
            void* vec = const_cast<void*>(value);
            for (std::size_t i = 0, n = array.count(vec); i < n; ++i) {
                Value(parent, ns, name, array.item, array.at(vec, i), kNillable);
            }
            return;
        }
        pugi::xml_node node = Add(parent, ns, name);
        if (!FDocument) EncodedType(node, type, value);
        auto text = [&](const std::string& s) {
            try {
                CheckText(s);
            } catch (const ESOAPDomConvertError& e) {
                throw ESOAPDomConvertError("element " + std::string(name) + ": " + e.Message);
            }
            node.text().set(s.c_str());
        };
        switch (type.kind) {
            case Kind::String:
                text(*static_cast<const std::string*>(value));
                break;
            case Kind::Short:
                text(std::to_string(*static_cast<const std::int16_t*>(value)));
                break;
            case Kind::Int:
                text(std::to_string(*static_cast<const std::int32_t*>(value)));
                break;
            case Kind::Long:
                text(std::to_string(*static_cast<const std::int64_t*>(value)));
                break;
            case Kind::UnsignedByte:
                text(std::to_string(*static_cast<const std::uint8_t*>(value)));
                break;
            case Kind::Double:
                text(DoubleText(*static_cast<const double*>(value)));
                break;
            case Kind::Boolean:
                text(*static_cast<const bool*>(value) ? "true" : "false");
                break;
            case Kind::Decimal: {
                const TXSDecimal* d = *static_cast<TXSDecimal* const*>(value);
                if (d)
                    text(d->NativeToXS());
                else if (flags & kNillable)
                    Nil(node);
                break;
            }
            case Kind::DateTime: {
                const TXSDateTime* d = *static_cast<TXSDateTime* const*>(value);
                if (d)
                    text(d->NativeToXS());
                else if (flags & kNillable)
                    Nil(node);
                break;
            }
            case Kind::AnyType: {
                const AnyValue& v = *static_cast<const AnyValue*>(value);
                if (v.IsEmpty() || v.IsNull()) {
                    Nil(node);
                    break;
                }
                auto [xsd_type, s] = AnyText(v);
                node.append_attribute("xsi:type") = xsd_type;
                text(s);
                break;
            }
            case Kind::XmlDocument: {
                const IXMLDocument& d = *static_cast<const IXMLDocument*>(value);
                if (!d) {
                    if (flags & kNillable) Nil(node);
                    break;
                }
                pugi::xml_document fragment;
                ParseSafely(fragment, d->XML, true);
                for (pugi::xml_node child : fragment.children()) node.append_copy(child);
                break;
            }
            case Kind::ByteArray:
                text(Base64Encode(*static_cast<const TByteDynArray*>(value)));
                break;
            case Kind::Enumeration: {
                const EnumInfo& info = type.enumeration();
                int ordinal = info.load(value);
                if (ordinal < 0 || ordinal >= static_cast<int>(info.names.size())) {
                    Fail("value " + std::to_string(ordinal) + " is outside enumeration " + info.type_name);
                }
                text(info.names[ordinal]);
                break;
            }
            case Kind::Contract: {
                const ClassInfo& declared = type.cls();
                TRemotable* object = declared.load(value);
                if (!object) {
                    if (flags & kNillable) Nil(node);
                    break;
                }
                const ClassInfo& actual = object->GetClassInfo();
                if (&actual != &declared) {
                    std::string ans, aname, dns, dname;
                    if (FTypes.ClassToURI(actual, ans, aname) && FTypes.ClassToURI(declared, dns, dname) &&
                        (ans != dns || aname != dname)) {
                        node.append_attribute("xsi:type") = (Prefix(ans) + ":" + aname).c_str();
                    }
                }
                Contract(node, *object);
                break;
            }
            case Kind::Array: {
                const ArrayInfo& array = type.array();
                const std::string item_ns = ArrayNamespace(array);
                const std::string item = item_name.empty() ? array.item_name : item_name;
                void* vec = const_cast<void*>(value);
                for (std::size_t i = 0, n = array.count(vec); i < n; ++i) {
                    Value(node, item_ns, item, array.item, array.at(vec, i), kNillable);
                }
                break;
            }
        }
    }

private:
    const TRemotableTypeRegistry& FTypes;
    bool FDocument;
    pugi::xml_document FDoc;
    pugi::xml_node FEnvelope;
    std::map<std::string, std::string> FPrefixes;
};

// ---- reader ----

class Reader {
public:
    // strict: an element a contract does not know is refused, not passed over (values typed by a person,
    // where it is a misspelling that would leave the value out).
    explicit Reader(const TRemotableTypeRegistry& types, bool strict = false) : FTypes(types), FStrict(strict) {}

    // Reads the root of a value given on its own: errors name the elements inside it, not the root.
    bool Root(pugi::xml_node node, const ValueType& type, void* value) {
        return ValueUnguarded(node, type, value, kNillable);
    }

    // Reads the element node into value; false when the node is nil and the value keeps its default.
    bool Value(pugi::xml_node node, const ValueType& type, void* value, unsigned flags) {
        const std::string_view name = LocalName(node.name());
        try {
            return ValueUnguarded(node, type, value, flags);
        } catch (const ERemotableException&) {
            throw;
        } catch (const ESOAPDomConvertError& e) {
            if (e.Message.rfind("element ", 0) == 0) throw;
            throw ESOAPDomConvertError("element " + std::string(name) + ": " + e.Message);
        }
    }

    void Contract(pugi::xml_node node, TRemotable& object) {
        const ClassInfo& info = object.GetClassInfo();
        const auto& elements = info.Elements();
        const auto& index = NameIndex(info);
        std::vector<bool> seen(elements.size(), false);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const auto found = index.find(LocalName(child.name()));
            if (found == index.end()) {
                if (FStrict) {
                    std::string ns, xml_name;
                    if (!FTypes.ClassToURI(info, ns, xml_name)) xml_name = info.class_name;
                    Fail("element " + std::string(LocalName(child.name())) + " is not an element of " + xml_name);
                }
                continue;  // an element the contract does not know
            }
            {
                const std::size_t i = found->second;
                const ElementInfo& e = elements[i];
                void* field = e.field(&object);
                bool present;
                if (e.type.kind == Kind::Array && (e.flags & kUnbounded)) {
                    const ArrayInfo& array = e.type.array();
                    if (!seen[i]) ClearArray(array, field);
                    std::size_t n = array.count(field);
                    array.resize(field, n + 1);
                    Value(child, array.item, array.at(field, n), kNillable);
                    present = true;
                } else {
                    // A second value would silently replace the first.
                    if (seen[i]) Fail("element " + std::string(e.name) + " appears more than once");
                    present = Value(child, e.type, field, e.flags);
                }
                seen[i] = true;
                if (present && e.specified) *e.specified(&object) = true;
            }
        }
    }

private:
    // The position of each element of a class by its wire name, made once per class and reader, so a
    // contract's children are matched in time linear in their number.
    const std::unordered_map<std::string_view, std::size_t>& NameIndex(const ClassInfo& info) {
        auto [at, made] = FIndex.try_emplace(&info);
        if (made) {
            const auto& elements = info.Elements();
            for (std::size_t i = 0; i < elements.size(); ++i) at->second.emplace(elements[i].name, i);
        }
        return at->second;
    }

    static void ClearArray(const ArrayInfo& array, void* vec) {
        for (std::size_t i = 0, n = array.count(vec); i < n; ++i) ReleaseValue(array.item, array.at(vec, i));
        array.resize(vec, 0);
    }

    bool ValueUnguarded(pugi::xml_node node, const ValueType& type, void* value, unsigned) {
        const bool nil = IsNil(node);
        const std::string_view text = node.text().get();
        switch (type.kind) {
            case Kind::String:
                if (nil) return false;
                CheckText(text);  // a reply in another encoding than it declares is refused, not passed on
                *static_cast<std::string*>(value) = std::string(node.text().get());
                return true;
            case Kind::Short:
                if (nil) return false;
                *static_cast<std::int16_t*>(value) = ParseInteger<std::int16_t>(text, "short");
                return true;
            case Kind::Int:
                if (nil) return false;
                *static_cast<std::int32_t*>(value) = ParseInteger<std::int32_t>(text, "int");
                return true;
            case Kind::Long:
                if (nil) return false;
                *static_cast<std::int64_t*>(value) = ParseInteger<std::int64_t>(text, "long");
                return true;
            case Kind::UnsignedByte:
                if (nil) return false;
                *static_cast<std::uint8_t*>(value) = ParseInteger<std::uint8_t>(text, "unsignedByte");
                return true;
            case Kind::Double:
                if (nil) return false;
                *static_cast<double*>(value) = ParseDouble(text);
                return true;
            case Kind::Boolean:
                if (nil) return false;
                *static_cast<bool*>(value) = ParseBoolean(text);
                return true;
            case Kind::Decimal: {
                if (nil) return true;
                auto d = std::make_unique<TXSDecimal>();
                d->XSToNative(text);
                *static_cast<TXSDecimal**>(value) = d.release();
                return true;
            }
            case Kind::DateTime: {
                if (nil) return true;
                auto d = std::make_unique<TXSDateTime>();
                d->XSToNative(text);
                *static_cast<TXSDateTime**>(value) = d.release();
                return true;
            }
            case Kind::AnyType: {
                AnyValue& v = *static_cast<AnyValue*>(value);
                if (nil) {
                    v = Variant();
                    return true;
                }
                // Numbers and booleans by their schema type; anything else (dates and decimals included)
                // as its text, which keeps every digit and the zone.
                auto [ns, local] = XsiType(node);
                const bool xsd = ns == kXsdNs;
                if (xsd && (local == "int" || local == "short" || local == "byte" || local == "unsignedByte")) {
                    v = Variant(ParseInteger<std::int32_t>(text, local.c_str()));
                } else if (xsd && (local == "long" || local == "integer")) {
                    v = Variant::MakeInt64(ParseInteger<std::int64_t>(text, local.c_str()));
                } else if (xsd && (local == "double" || local == "float")) {
                    v = Variant(ParseDouble(text));
                } else if (xsd && local == "boolean") {
                    v = Variant(ParseBoolean(text));
                } else {
                    v = Variant(std::string(node.text().get()));
                }
                return true;
            }
            case Kind::XmlDocument: {
                if (nil) return true;
                std::ostringstream out;
                for (pugi::xml_node child : node.children()) child.print(out, "", pugi::format_raw);
                *static_cast<IXMLDocument*>(value) = std::make_shared<TXMLDocument>(out.str());
                return true;
            }
            case Kind::ByteArray:
                if (nil) return false;
                *static_cast<TByteDynArray*>(value) = Base64Decode(text);
                return true;
            case Kind::Enumeration: {
                if (nil) return false;
                const EnumInfo& info = type.enumeration();
                int ordinal = info.Find(Trimmed(text));
                if (ordinal < 0) {
                    Fail("'" + std::string(text) + "' is not a value of enumeration " + info.type_name);
                }
                info.store(value, ordinal);
                return true;
            }
            case Kind::Contract: {
                if (nil) return true;
                const ClassInfo* cls = &type.cls();
                auto [ns, local] = XsiType(node);
                std::string own_ns, own_name;
                const bool own = FTypes.ClassToURI(*cls, own_ns, own_name) && own_ns == ns && own_name == local;
                if (!local.empty() && !own) {
                    // A reply may name a kind of the declared class; any other class is refused, since its
                    // content would be read as a contract it is not. Naming the declared class's own XML
                    // type keeps it (an element class shares its type class's name).
                    const ClassInfo* named = FTypes.FindClass(local, ns);
                    if (!named || !named->InheritsFrom(*cls)) {
                        Fail("xsi:type " + local + " is not a kind of " + cls->class_name);
                    }
                    cls = named;
                }
                // Stored (as the declared class) before its content is read, so whatever is read is owned
                // even if reading fails.
                TRemotable* object = cls->create();
                type.cls().store(value, object);
                Contract(node, *object);
                return true;
            }
            case Kind::Array: {
                if (nil) return true;
                const ArrayInfo& array = type.array();
                std::size_t n = 0;
                for (pugi::xml_node child : node.children()) n += child.type() == pugi::node_element;
                ClearArray(array, value);
                array.resize(value, n);
                std::size_t i = 0;
                for (pugi::xml_node child : node.children()) {
                    if (child.type() != pugi::node_element) continue;
                    Value(child, array.item, array.at(value, i++), kNillable);
                }
                return true;
            }
        }
        return false;
    }

    const TRemotableTypeRegistry& FTypes;
    const bool FStrict;
    std::unordered_map<const ClassInfo*, std::unordered_map<std::string_view, std::size_t>> FIndex;
};

bool IsDocument(const TInvokableClassRegistry::InterfaceEntry& port) {
    return port.invoke_options & ioDocument;
}

std::string OperationName(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method) {
    const auto* m = port.FindMethod(method.name);
    return m && !m->external_name.empty() ? m->external_name : std::string(method.name);
}

// The element namespace of a parameter or result in document style: none when it is registered
// unqualified, else the namespace its registration gives, else the port's. Rpc style leaves it unqualified.
std::string ParamNamespace(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method,
                           std::string_view param) {
    if (!IsDocument(port)) return {};
    if (const auto* p = port.FindParam(method.name, param)) {
        if (p->flags & kUnqualified) return {};
        if (auto ns = OptionValue(p->options, "Namespace"); ns && !ns->empty()) return *ns;
    }
    return port.ns;
}

unsigned ParamFlags(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method,
                    std::string_view param, std::string* item_name) {
    const auto* p = port.FindParam(method.name, param);
    if (!p) return 0;
    if (item_name) *item_name = OptionValue(p->options, "ArrayItemName").value_or("");
    return p->flags;
}

// The namespace of an element's name: its prefix's declaration (or the default one) on it or an ancestor.
std::string NamespaceOf(pugi::xml_node node) {
    const std::string name = node.name();
    const std::size_t colon = name.find(':');
    const std::string declaration = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    for (pugi::xml_node n = node; n; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(declaration.c_str())) return a.value();
    return "";
}

pugi::xml_node BodyOf(pugi::xml_document& doc) {
    pugi::xml_node envelope = doc.document_element();
    if (!envelope || LocalName(envelope.name()) != "Envelope") Fail("the document is not a SOAP envelope");
    if (const std::string ns = NamespaceOf(envelope); ns == kEnvelope12Ns) {
        Fail("the document is a SOAP 1.2 envelope, where SOAP 1.1 is spoken");
    } else if (ns != kEnvelopeNs) {
        Fail("the envelope is not in SOAP's namespace" + (ns.empty() ? std::string() : " (it is in " + ns + ")"));
    }
    for (pugi::xml_node child : envelope.children()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == "Body") return child;
    }
    Fail("the SOAP envelope has no Body");
}

pugi::xml_node FirstElement(pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

pugi::xml_node ChildNamed(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && LocalName(child.name()) == name) return child;
    }
    return {};
}

// The one child of that name of a peer's call or reply; a second one is refused, not passed over.
pugi::xml_node OnlyChildNamed(pugi::xml_node node, std::string_view name) {
    pugi::xml_node found;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || LocalName(child.name()) != name) continue;
        if (found) Fail("element " + std::string(name) + " appears more than once");
        found = child;
    }
    return found;
}

// An element of a call or its answer is unqualified or in one of the namespaces the port and the
// registration give; any other namespace is another service's.
void CheckNamespace(pugi::xml_node node, std::initializer_list<std::string_view> expected) {
    const std::string ns = NamespaceOf(node);
    if (ns.empty()) return;
    for (std::string_view e : expected) {
        if (ns == e) return;
    }
    Fail("element " + std::string(LocalName(node.name())) + " is in namespace " + ns + ", not the service's " +
         std::string(*expected.begin()));
}

std::string ChildText(pugi::xml_node node, std::string_view name) {
    pugi::xml_node child = ChildNamed(node, name);
    return child ? std::string(Trimmed(child.text().get())) : std::string();
}

}  // namespace

namespace {
std::optional<std::string> RegisteredReturnName(const TInvokableClassRegistry::InterfaceEntry& port,
                                                const MethodDecl& method) {
    const auto* m = port.FindMethod(method.name);
    return m ? OptionValue(m->options, "ReturnName") : std::nullopt;
}
}  // namespace

std::string ReturnName(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method) {
    if (auto name = RegisteredReturnName(port, method)) return *name;
    return IsDocument(port) ? OperationName(port, method) + "Result" : "return";
}

std::string WriteRequest(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method,
                         const void* const* args, const TRemotableTypeRegistry& types) {
    Writer w(types, IsDocument(port));
    pugi::xml_node body = w.Body();
    pugi::xml_node op = w.Add(body, port.ns, OperationName(port, method));
    for (std::size_t i = 0; i < method.params.size(); ++i) {
        const ParamDecl& p = method.params[i];
        if (p.direction == Direction::Out) continue;
        std::string item_name;
        unsigned flags = ParamFlags(port, method, p.name, &item_name);
        // A decimal or date-time parameter has no empty form that is a value of its type: without one it
        // goes nil where its registration makes it nillable, else it is left out.
        if ((p.type.kind == Kind::Decimal || p.type.kind == Kind::DateTime) && !(flags & kNillable) &&
            !*static_cast<const void* const*>(args[i])) {
            continue;
        }
        w.Value(op, ParamNamespace(port, method, p.name), p.name, p.type, args[i], flags, item_name);
    }
    return w.Save(port.encoding);
}

std::string WriteResponse(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method,
                          const void* result, const TRemotableTypeRegistry& types, const void* const* args) {
    Writer w(types, IsDocument(port));
    pugi::xml_node body = w.Body();
    pugi::xml_node op = w.Add(body, port.ns, OperationName(port, method) + "Response");
    const auto write = [&](const std::string& name, const ValueType& type, const void* value) {
        std::string item_name;
        unsigned flags = ParamFlags(port, method, name, &item_name);
        w.Value(op, ParamNamespace(port, method, name), name, type, value, flags, item_name);
    };
    if (method.has_result) write(ReturnName(port, method), method.result, result);
    for (std::size_t i = 0; args && i < method.params.size(); ++i) {
        const ParamDecl& p = method.params[i];
        if (p.direction != Direction::In) write(p.name, p.type, args[i]);
    }
    return w.Save(port.encoding);
}

namespace {
void ThrowFault(pugi::xml_node fault) {
    std::string message = ChildText(fault, "faultstring");
    throw ERemotableException(message.empty() ? "SOAP fault" : message, ChildText(fault, "faultcode"),
                              ChildText(fault, "faultactor"));
}
}  // namespace

void RaiseIfFault(std::string_view document, std::string_view content_type) {
    pugi::xml_document doc;
    try {
        ParseSafely(doc, document, false, content_type);
        pugi::xml_node response = FirstElement(BodyOf(doc));
        if (response && LocalName(response.name()) == "Fault") ThrowFault(response);
    } catch (const ESOAPDomConvertError&) {
    }
}

namespace {
bool IsReturnedParam(const MethodDecl& method, std::string_view name) {
    for (const ParamDecl& p : method.params) {
        if (p.direction != Direction::In && name == p.name) return true;
    }
    return false;
}
}  // namespace

void ReadResponse(std::string_view document, const TInvokableClassRegistry::InterfaceEntry& port,
                  const MethodDecl& method, void* result, const TRemotableTypeRegistry& types, void* const* args,
                  std::string_view content_type) {
    pugi::xml_document doc;
    ParseSafely(doc, document, false, content_type);
    pugi::xml_node body = BodyOf(doc);
    pugi::xml_node response = FirstElement(body);
    if (!response) Fail("the SOAP Body is empty");
    if (LocalName(response.name()) == "Fault") ThrowFault(response);
    // Another operation's answer (a wrong address, another service) is no answer of this one, even when
    // nothing of it would be read.
    const std::string expected = OperationName(port, method) + "Response";
    if (LocalName(response.name()) != expected) {
        Fail("the reply is not an answer of " + OperationName(port, method) + ": its Body holds " +
             std::string(LocalName(response.name())) + ", not " + expected);
    }
    CheckNamespace(response, {port.ns});
    const auto check_namespace = [&](pugi::xml_node value, std::string_view name) {
        CheckNamespace(value, {port.ns, ParamNamespace(port, method, name)});
    };
    Reader reader(types);
    for (std::size_t i = 0; args && i < method.params.size(); ++i) {
        const ParamDecl& p = method.params[i];
        if (p.direction == Direction::In) continue;
        if (pugi::xml_node value = OnlyChildNamed(response, p.name)) {
            check_namespace(value, p.name);
            reader.Value(value, p.type, args[i], 0);
        }
    }
    if (!method.has_result) return;
    pugi::xml_node value = OnlyChildNamed(response, ReturnName(port, method));
    // Rpc results, and results whose name is not registered, are the first child that is no var or out value.
    if (!value && (!IsDocument(port) || !RegisteredReturnName(port, method))) {
        for (pugi::xml_node child : response.children()) {
            if (child.type() == pugi::node_element && !IsReturnedParam(method, LocalName(child.name()))) {
                value = child;
                break;
            }
        }
    }
    if (!value) return;  // no result element: the result stays absent
    check_namespace(value, ReturnName(port, method));
    reader.Value(value, method.result, result, 0);
}

void ReadValueText(std::string_view content, const ValueType& type, void* slot, const TRemotableTypeRegistry& types) {
    pugi::xml_document doc;
    if (type.kind == Kind::Contract || type.kind == Kind::Array || type.kind == Kind::XmlDocument) {
        std::string_view inner = Trimmed(content);
        if (inner.rfind("<?xml", 0) == 0) {
            const std::size_t end = inner.find("?>");
            inner = end == std::string_view::npos ? std::string_view() : inner.substr(end + 2);
        }
        ParseSafely(doc, "<value>" + std::string(inner) + "</value>", false);
    } else {
        CheckText(content);
        doc.append_child("value").text().set(std::string(content).c_str());
    }
    Reader(types, true).Root(doc.document_element(), type, slot);
}

void ReadRequest(std::string_view document, const TInvokableClassRegistry::InterfaceEntry& port,
                 const MethodDecl& method, void* const* args, const TRemotableTypeRegistry& types) {
    pugi::xml_document doc;
    ParseSafely(doc, document, false);
    pugi::xml_node op = FirstElement(BodyOf(doc));
    if (!op || LocalName(op.name()) != OperationName(port, method)) {
        Fail("the request is not a call of " + OperationName(port, method));
    }
    Reader reader(types);
    for (std::size_t i = 0; i < method.params.size(); ++i) {
        if (method.params[i].direction == Direction::Out) continue;
        if (pugi::xml_node value = OnlyChildNamed(op, method.params[i].name)) {
            reader.Value(value, method.params[i].type, args[i], 0);
        }
    }
}

}  // namespace soap
