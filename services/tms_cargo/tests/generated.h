#pragma once

#include <memory>

// Values for tests: every element of a contract set, nested contracts and arrays of contracts down to a
// number of levels, arrays of two items. Texts carry markup characters so the writer must escape them.

#include <string>

#include "platform/soap/registry.h"

namespace tms_test {

class Generator {
public:
    // levels: how many levels of contracts below the one filled get objects (1: its own nested contracts
    // only); contracts of types not registered stay absent and their arrays empty.
    Generator(const TRemotableTypeRegistry& types, int levels) : FTypes(types), FLevels(levels) {}

    void Fill(TRemotable* object, int depth) const {
        for (const soap::ElementInfo& e : object->GetClassInfo().Elements()) {
            if (e.specified) *e.specified(object) = true;
            Set(e.type, e.field(object), depth, e.name);
        }
    }

    // Sets one slot of the type; depth is the level of the contract holding it.
    void Set(const soap::ValueType& type, void* field, int depth, const std::string& name) const {
        switch (type.kind) {
            case soap::Kind::String:
                *static_cast<std::string*>(field) = "texto <&> " + name;
                break;
            case soap::Kind::Short:
                *static_cast<std::int16_t*>(field) = -3;
                break;
            case soap::Kind::Int:
                *static_cast<std::int32_t*>(field) = -7;
                break;
            case soap::Kind::Long:
                *static_cast<std::int64_t*>(field) = 5000000000LL;
                break;
            case soap::Kind::UnsignedByte:
                *static_cast<std::uint8_t*>(field) = 200;
                break;
            case soap::Kind::Double:
                *static_cast<double*>(field) = 0.1;
                break;
            case soap::Kind::Boolean:
                *static_cast<bool*>(field) = true;
                break;
            case soap::Kind::Decimal:
                *static_cast<TXSDecimal**>(field) = new TXSDecimal("-12.50");
                break;
            case soap::Kind::DateTime:
                *static_cast<TXSDateTime**>(field) = new TXSDateTime("2024-05-06T07:08:09.5-03:00");
                break;
            case soap::Kind::AnyType:
                *static_cast<soap::AnyValue*>(field) = soap::AnyValue(42);
                break;
            case soap::Kind::ByteArray:
                *static_cast<TByteDynArray*>(field) = {0, 1, 255};
                break;
            case soap::Kind::XmlDocument:
                *static_cast<IXMLDocument*>(field) = std::make_shared<TXMLDocument>("<schema/>");
                break;
            case soap::Kind::Enumeration: {
                const soap::EnumInfo& info = type.enumeration();
                info.store(field, static_cast<int>(info.names.size()) - 1);
                break;
            }
            case soap::Kind::Contract:
                if (depth < FLevels && Registered(type.cls())) {
                    TRemotable* nested = type.cls().create();
                    type.cls().store(field, nested);
                    Fill(nested, depth + 1);
                }
                break;
            case soap::Kind::Array: {
                const soap::ArrayInfo& array = type.array();
                if (array.item.kind == soap::Kind::Contract && (depth >= FLevels || !Registered(array.item.cls())))
                    break;
                array.resize(field, 2);
                for (std::size_t i = 0; i < 2; ++i) {
                    void* slot = array.at(field, i);
                    if (array.item.kind == soap::Kind::Contract) {
                        TRemotable* item = array.item.cls().create();
                        array.item.cls().store(slot, item);
                        Fill(item, depth + 1);
                    } else {
                        Set(array.item, slot, depth + 1, name);
                    }
                }
                break;
            }
        }
    }

private:
    bool Registered(const soap::ClassInfo& info) const {
        std::string ns, name;
        return FTypes.ClassToURI(info, ns, name);
    }
    const TRemotableTypeRegistry& FTypes;
    int FLevels;
};

}  // namespace tms_test
