/*
 * Turns the SOAP registries and live contract objects into plain text lines. One half walks the
 * registered ports, classes and types and writes a line for each fact, in the order the registries
 * return them. The other half walks an object through its class's element table, recursing into
 * nested contracts and arrays and indenting by depth. Neither half knows a concrete contract
 * class: names, kinds and field addresses come from the type information.
 */
#include "platform/soap/describe.h"

#include "platform/soap/wire_text.h"

namespace soap {

namespace {

// Enumerations, contracts and arrays answer with their own type name, the other kinds with a fixed
// word. The switch has no default, so a compiler can warn when a new Kind is not handled; such a
// value would give an empty name.
std::string TypeName(const ValueType& type) {
    switch (type.kind) {
        case Kind::String:
            return "string";
        case Kind::Short:
            return "short";
        case Kind::Int:
            return "int";
        case Kind::Long:
            return "long";
        case Kind::UnsignedByte:
            return "unsignedByte";
        case Kind::Double:
            return "double";
        case Kind::Boolean:
            return "boolean";
        case Kind::Decimal:
            return "decimal";
        case Kind::DateTime:
            return "dateTime";
        case Kind::AnyType:
            return "anyType";
        case Kind::XmlDocument:
            return "xml";
        case Kind::ByteArray:
            return "bytes";
        case Kind::Enumeration:
            return type.enumeration().type_name;
        case Kind::Contract:
            return type.cls().class_name;
        case Kind::Array:
            return type.array().type_name;
    }
    return {};
}

// " OPTIONS", or nothing when there are none.
std::string Options(const std::string& options) {
    return options.empty() ? std::string() : " " + options;
}

// A port missing from the registry adds no lines. Registered methods come first with their
// parameters, then the ones the port only declares.
void DescribePort(const TInvokableClassRegistry& interfaces, const PortInfo& port, std::vector<std::string>& lines) {
    const auto entry = interfaces.Find(port);
    if (!entry) return;
    // The style is a single bit of invoke_options: document when ioDocument is set, rpc otherwise.
    lines.push_back(
        "port " + std::string(port.name) + " " + port.guid + " ns=" + entry->ns + " encoding=" + entry->encoding +
        " style=" + ((entry->invoke_options & ioDocument) ? "document" : "rpc") + " action=" + entry->default_action);
    for (const auto& m : entry->methods) {
        const std::string op = std::string(port.name) + "." + m.name;
        lines.push_back("operation " + op + " flags=" + std::to_string(m.flags) +
                        " action=" + interfaces.GetActionURIOfInfo(port, m.name) + Options(m.options));
        for (const auto& p : m.params) {
            lines.push_back("param " + op + "." + p.name + " flags=" + std::to_string(p.flags) + Options(p.options));
        }
    }
    // The operations the port declares without registering anything of them.
    for (const MethodDecl& m : port.methods) {
        // Skips methods already printed above. If a port declares A and B and only A is
        // registered, A appears with its own flags and B follows with flags=0 and no param lines.
        if (entry->FindMethod(m.name)) continue;
        lines.push_back("operation " + std::string(port.name) + "." + m.name +
                        " flags=0 action=" + interfaces.GetActionURIOfInfo(port, m.name));
    }
}

// Escapes line breaks so that a string stays on one line of the dump, and escapes quotes and
// backslashes so its end stays unambiguous. Other control characters pass through unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Collects the dump in Text. Contract and Value call each other, one level deeper for each nested
// object, so the output follows the object tree.
class Dumper {
public:
    std::string Text;

    void Contract(const TRemotable& object, int depth) {
        // The element accessors take a non-const pointer; the cast is only to call them, and the
        // object is just read.
        TRemotable* self = const_cast<TRemotable*>(&object);
        for (const ElementInfo& e : object.GetClassInfo().Elements()) {
            // An optional element that was not set is left out, which keeps it apart from one set
            // to null, printed as nil. Elements without a flag are printed in any case.
            if (e.specified && !*e.specified(self)) continue;
            // The value is replaced before Value sees it, so the line shows only that the element
            // is present. The match is on the element name, whichever class holds it.
            if (std::string_view(e.name) == "SenhaCertificado") {
                Line(depth, std::string(e.name) + " = ***");
                continue;
            }
            Value(depth, e.name, e.type, e.field(self));
        }
    }

    // The value argument is the address of the field or array slot, not of the object it may point
    // to.
    void Value(int depth, const std::string& label, const ValueType& type, const void* value) {
        switch (type.kind) {
            case Kind::Contract: {
                const TRemotable* object = type.cls().load(value);
                if (!object) {
                    Line(depth, label + " = nil");
                } else {
                    // Prints the class of the object itself, which can be a subclass of the one
                    // the element declares.
                    Line(depth, label + " " + object->GetClassInfo().class_name);
                    Contract(*object, depth + 1);
                }
                return;
            }
            case Kind::Array: {
                const ArrayInfo& array = type.array();
                void* vec = const_cast<void*>(value);
                const std::size_t n = array.count(vec);
                Line(depth, label + " [" + std::to_string(n) + "]");
                for (std::size_t i = 0; i < n; ++i) {
                    // The index becomes the label, so an array Ids holding 5 and 7 prints as "Ids
                    // [2]", then "[0] = 5" and "[1] = 7" one level deeper.
                    Value(depth + 1, "[" + std::to_string(i) + "]", array.item, array.at(vec, i));
                }
                return;
            }
            default:
                Line(depth, label + " = " + SimpleText(type, value));
        }
    }

private:
    void Line(int depth, const std::string& text) {
        Text.append(static_cast<std::size_t>(depth) * 2, ' ');
        Text += text;
        Text += '\n';
    }

    // The kind decides how the untyped address is read, so it must match the field's real C++
    // type.
    static std::string SimpleText(const ValueType& type, const void* value) {
        switch (type.kind) {
            case Kind::String:
                return Quoted(*static_cast<const std::string*>(value));
            case Kind::Short:
                return std::to_string(*static_cast<const std::int16_t*>(value));
            case Kind::Int:
                return std::to_string(*static_cast<const std::int32_t*>(value));
            case Kind::Long:
                return std::to_string(*static_cast<const std::int64_t*>(value));
            case Kind::UnsignedByte:
                // The byte is promoted to int, so 65 prints as 65 and not as a letter.
                return std::to_string(*static_cast<const std::uint8_t*>(value));
            case Kind::Double:
                return DoubleText(*static_cast<const double*>(value));
            case Kind::Boolean:
                return *static_cast<const bool*>(value) ? "true" : "false";
            case Kind::Decimal: {
                // Decimals and dates are held by pointer, so the slot is read first and a null
                // pointer becomes nil.
                const TXSDecimal* d = *static_cast<TXSDecimal* const*>(value);
                return d ? d->NativeToXS() : "nil";
            }
            case Kind::DateTime: {
                const TXSDateTime* d = *static_cast<TXSDateTime* const*>(value);
                return d ? d->NativeToXS() : "nil";
            }
            case Kind::AnyType: {
                const AnyValue& v = *static_cast<const AnyValue*>(value);
                if (v.IsEmpty() || v.IsNull()) return "empty";
                return v.IsString() ? Quoted(v.AsString()) : AnyText(v).second;
            }
            case Kind::XmlDocument: {
                const IXMLDocument& d = *static_cast<const IXMLDocument*>(value);
                return d ? Quoted(d->XML) : "nil";
            }
            case Kind::ByteArray:
                return "base64:" + Base64Encode(*static_cast<const TByteDynArray*>(value));
            case Kind::Enumeration: {
                const EnumInfo& info = type.enumeration();
                const int ordinal = info.load(value);
                // An ordinal outside the name list is printed as a number instead of being used as
                // an index: with three names, 5 prints as "5".
                if (ordinal < 0 || ordinal >= static_cast<int>(info.names.size())) return std::to_string(ordinal);
                return info.names[static_cast<std::size_t>(ordinal)];
            }
            default:
                return {};
        }
    }
};

}  // namespace

// The order is ports, classes, types, then item names.
std::vector<std::string> Describe(const TInvokableClassRegistry& interfaces, const TRemotableTypeRegistry& types) {
    std::vector<std::string> lines;
    for (const PortInfo* port : interfaces.Interfaces()) DescribePort(interfaces, *port, lines);
    for (const auto& c : types.Classes()) {
        std::string line = "class " + c.ns + " " + c.xml_name + " " + c.info->class_name;
        // A class with a parent gets one line naming that parent and no element lines, since only
        // its parent's own table would list them.
        if (c.info->parent) {
            lines.push_back(line + " of " + c.info->parent->class_name);
            continue;
        }
        lines.push_back(line);
        for (const ElementInfo& e : c.info->own_elements) {
            lines.push_back("element " + std::string(c.info->class_name) + "." + e.name + " " + TypeName(e.type) +
                            " flags=" + std::to_string(e.flags));
        }
    }
    for (const auto& i : types.Infos()) {
        // The line starts with a space because the word for its sort is put in front below. The
        // two flags also decide which cast is valid, so they are tested before the information is
        // read as a derived type.
        std::string line = " " + i.ns + " " + i.xml_name + " " + i.info->type_name;
        if (i.info->is_simple) {
            line = "simple" + line + " " + TypeName(SimpleType(static_cast<const SimpleInfo*>(i.info)->kind));
        } else if (i.info->is_enumeration) {
            line = "enum" + line;
            for (const std::string& v : static_cast<const EnumInfo*>(i.info)->names) line += " " + v;
        } else {
            const auto* array = static_cast<const ArrayInfo*>(i.info);
            line = "array" + line + " " + TypeName(array->item) + " item=" + array->item_name;
        }
        lines.push_back(line);
    }
    for (const auto& p : types.ExternalPropNames()) {
        lines.push_back("item " + std::string(p.info->class_name) + "." + p.prop + Options(p.options));
    }
    return lines;
}

// The root line stands at the margin, and the object's elements start one level in.
std::string Dump(const TRemotable& value, const std::string& root) {
    Dumper d;
    d.Text = root + " " + std::string(value.GetClassInfo().class_name) + "\n";
    d.Contract(value, 1);
    return d.Text;
}

// Unlike Dump, this accepts any kind of value, including a null contract, which gives a single nil
// line.
std::string DumpValue(const std::string& label, const ValueType& type, const void* value) {
    Dumper d;
    d.Value(0, label, type, value);
    return d.Text;
}

}  // namespace soap
