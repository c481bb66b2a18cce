#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/class_name.h"
#include "platform/rtl/exceptions.h"

class TComponent;
class TDataSet;
class TField;

// The field-type enumeration, in the class library's order: the filter dialogs carry a data type as its
// integer value, so the values must not move.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd
};

// The class library's name of a field type ("String", "Integer", "DateTime" ...).
const char* FieldTypeName(TFieldType type);

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening
};
inline bool IsEditState(TDataSetState s) {
    return s == dsEdit || s == dsInsert;
}

// What a dataset tells its data sources (and they their data links).
enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl
};

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// Locate options, combined as flags: Locate("NOME", "ab", loCaseInsensitive | loPartialKey).
using TLocateOptions = unsigned;
constexpr TLocateOptions loCaseInsensitive = 1;
constexpr TLocateOptions loPartialKey = 2;

// A bookmark names one record of one open dataset; 0 is none.
using TBookmark = std::int64_t;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;

// An error the database itself reported: ErrorCode is the ORA number and Message the server's text
// ("ORA-00001: unique constraint ... violated"), which the error dialog hands to the database.
class EDBEngineError : public EDatabaseError {
    VCL_CLASS(EDBEngineError)
public:
    EDBEngineError(int error_code, std::string message) : EDatabaseError(std::move(message)), ErrorCode(error_code) {}
    int ErrorCode = 0;
};

// Raises EDatabaseError; with a component that has a name, the message starts with "Name: " as the
// class library writes it ("Q_Produto: Field 'CODIGO' not found").
[[noreturn]] void DatabaseError(std::string_view message, const TComponent* component = nullptr);

// The class library's messages.
namespace db::msg {
inline constexpr const char* kDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* kDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* kDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* kNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* kDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* kFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* kFieldNotFound = "Field '%s' not found";
inline constexpr const char* kFieldRequired = "Field '%s' must have a value";
inline constexpr const char* kParameterNotFound = "Parameter '%s' not found";
inline constexpr const char* kNoParameterValue = "No value for parameter '%s'";
inline constexpr const char* kDatabaseOpen = "Cannot perform this operation on an open database";
inline constexpr const char* kDatabaseClosed = "Cannot perform this operation on a closed database";
inline constexpr const char* kDatabaseNameMissing = "Database name missing";
inline constexpr const char* kDuplicateDatabaseName = "Duplicate database name '%s'";
inline constexpr const char* kUnknownDatabase = "Unknown database: '%s'";
inline constexpr const char* kHandleOfOtherSession = "Database handle belongs to another session";
inline constexpr const char* kRecordNotFound = "Record not found";
inline constexpr const char* kNoSQLStatement = "No SQL statement available";
inline constexpr const char* kNoUpdateObject = "Cached updates of '%s' need an update object";
inline constexpr const char* kNotCachedUpdates = "Not in cached update mode";
inline constexpr const char* kCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* kNoProvider = "Missing data provider or data packet";
}  // namespace db::msg

namespace db {
// "Field 'X' not found" and the like: the class library's pattern with the one name filled in.
std::string FormatMessage(const char* pattern, std::string_view name);
// Upper case of an identifier (ASCII), the key under which fields, parameters and databases are found.
std::string NameKey(std::string_view name);
}  // namespace db
