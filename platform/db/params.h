#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db_types.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"

namespace dbengine {
class Value;
}

// A parameter of a statement. The system binds "data type, then value": the data type decides how the
// value reaches the database (text typed by the user for a float parameter is read with the local number
// format); a parameter whose type was never set takes it from the first value assigned.
class TParam {
public:
    TParam() = default;
    TParam(std::string name, TFieldType data_type = ftUnknown, TParamType param_type = ptInput)
        : Name(std::move(name)), DataType(data_type), ParamType(param_type) {}

    std::string Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;
    // A parameter is bound once a value (Null included) is assigned; a detail query fills the unbound
    // ones from its master's fields.
    bool Bound = false;

    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value);
    bool IsNull() const { return VarIsClear(FValue); }
    // Null, still bound.
    void Clear();

    std::string AsString() const;
    void SetAsString(std::string_view value);  // ftString
    void SetAsMemo(std::string_view value);    // ftMemo
    int AsInteger() const;
    void SetAsInteger(int value);  // ftInteger
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    void SetAsFloat(double value);  // ftFloat
    double AsCurrency() const;
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);  // ftDateTime
    void SetAsDate(TDateTime value);      // ftDate
    bool AsBoolean() const;
    // The file's bytes as a value of the blob type (ftBlob); a file that cannot be read raises EFOpenError
    // naming it and leaves the value as it was.
    void LoadFromFile(const std::string& file_name, TFieldType blob_type);

    // Value, type and name of another parameter; a field's value and type.
    void Assign(const TParam& other);
    void AssignField(const TField* field);
    void AssignFieldValue(const TField* field, const Variant& value);

    // The value as the engine receives it, converted by DataType.
    dbengine::Value EngineValue() const;

private:
    void Set(TFieldType type, Variant value);
    Variant FValue;
};

// The parameters of a statement, by index and by name (names match without regard to case).
class TParams {
public:
    TParams() = default;
    TParams(const TParams& other);
    TParams& operator=(const TParams& other);

    int Count() const { return static_cast<int>(FItems.size()); }
    TParam* Items(int index) const;
    TParam* operator[](int index) const { return Items(index); }
    TParam* FindParam(std::string_view name) const;
    // Raises "Parameter 'X' not found".
    TParam* ParamByName(std::string_view name) const;
    TParam* CreateParam(TFieldType data_type, std::string_view name, TParamType param_type = ptInput);
    void Clear();
    // Copies the values of parameters of the same name from the other list.
    void AssignValues(const TParams& other);

    // The parameters a statement names, under the class library's rules: ":name" and ":1" are parameters,
    // "::" is a literal colon, string literals and quoted names are skipped, and parameters inside comments
    // still count. Each name appears once, in order of first occurrence.
    static std::vector<std::string> ParseSQL(std::string_view sql);
    // Rebuilds the list from a statement, keeping the values of the names that stay.
    void ParseAndKeep(std::string_view sql);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};
