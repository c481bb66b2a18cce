#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/db_types.h"
#include "platform/rtl/component.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"

class TStrings;

// A column of a dataset. The dataset keeps the values; a field reads and writes the value of its column in
// the dataset's current record (the edit buffer while editing). A field is bound to its column once, when
// the dataset opens, so reading it on every row costs no name search.
//
// Values are stored in the field's own kind (an integer field holds an integer variant, a date-time field a
// date); assigning converts to it, and text that is not a value of the kind raises EConvertError.
class TField : public TComponent {
    VCL_CLASS(TField)
public:
    explicit TField(TComponent* AOwner);
    ~TField() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Attaches a persistent field to its dataset (the dataset must be closed).
    void SetDataSet(TDataSet* data_set);

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(std::string_view name);
    TFieldType DataType() const { return FDataType; }
    // 1-based column number once the dataset is open, 0 before.
    int FieldNo() const { return FColumn + 1; }
    // Position in the dataset's Fields.
    int Index() const;
    // Characters of a string field (its declared length), bytes of others; 0 when unknown.
    int Size() const { return FSize; }
    // The caption controls and grids show; the field name until one is set.
    std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }

    // A required field must have a value when the record is posted ("Field 'X' must have a value").
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    int DisplayWidth = 0;
    // Masks of numeric (FormatFloat) and date-time (FormatDateTime) fields; empty for the default text.
    std::string DisplayFormat;
    std::string EditFormat;
    // The class library's edit mask ("99/99/9999;1;_", see platform/vcl/mask.h), which data-aware edits
    // type the field through.
    std::string EditMask;

    // The value; Null when the field is empty.
    Variant Value() const;
    void SetValue(const Variant& value);
    bool IsNull() const;
    void Clear() { SetValue(Null()); }

    std::string AsString() const;
    void SetAsString(std::string_view text);
    int AsInteger() const;
    void SetAsInteger(int value);
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    void SetAsFloat(double value);
    double AsCurrency() const;
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    bool AsBoolean() const;

    // The text an edit control shows and types (EditFormat), and the text a grid or label shows
    // (DisplayFormat).
    std::string Text() const { return GetText(false); }
    void SetText(std::string_view text) { SetAsString(text); }
    std::string DisplayText() const { return GetText(true); }
    // The text a grid shows for a value of this field in any row, read without moving to it.
    std::string DisplayTextOf(const Variant& value) const { return TextOf(value, true); }

    // The value before the record was changed (Null for a new record), and the value being written.
    Variant OldValue() const;
    Variant NewValue() const { return Value(); }

    // Asks the data-aware control showing this field to take the focus.
    void FocusControl();
    bool IsBlob() const;
    bool CanModify() const;

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;

    // Converts a value into this field's kind; Null and Empty become Null.
    virtual Variant Coerce(const Variant& value) const;

protected:
    TField(TComponent* AOwner, TFieldType type);
    // The default text of a non-null value.
    virtual std::string FormatValue(const Variant& value, bool display) const;
    // AsString of a non-null value.
    virtual std::string AsStringOf(const Variant& value) const;
    std::string GetText(bool display) const;
    // The text of a value of this field's kind (empty for Null), as an edit types it or a grid shows it.
    virtual std::string TextOf(const Variant& value, bool display) const;
    // Called after the value changed (blob fields mark themselves modified).
    virtual void ValueWritten() {}

private:
    friend class TDataSet;
    friend class TFields;
    TDataSet* FDataSet = nullptr;
    std::string FFieldName;
    std::string FDisplayLabel;
    TFieldType FDataType = ftUnknown;
    int FSize = 0;
    int FColumn = -1;  // index into the dataset's record values while open
    bool FPersistent = false;
};

class TStringField : public TField {
    VCL_CLASS(TStringField)
public:
    explicit TStringField(TComponent* AOwner) : TField(AOwner, ftString) {}
    Variant Coerce(const Variant& value) const override;

protected:
    TStringField(TComponent* AOwner, TFieldType type) : TField(AOwner, type) {}
};
class TWideStringField : public TStringField {
    VCL_CLASS(TWideStringField)
public:
    explicit TWideStringField(TComponent* AOwner) : TStringField(AOwner, ftWideString) {}
};

// Numbers share the display rules: DisplayFormat and EditFormat are FormatFloat masks.
class TNumericField : public TField {
    VCL_CLASS(TNumericField)
protected:
    TNumericField(TComponent* AOwner, TFieldType type) : TField(AOwner, type) {}
    std::string TextOf(const Variant& value, bool display) const override;
};

class TIntegerField : public TNumericField {
    VCL_CLASS(TIntegerField)
public:
    explicit TIntegerField(TComponent* AOwner) : TNumericField(AOwner, ftInteger) {}
    Variant Coerce(const Variant& value) const override;

protected:
    TIntegerField(TComponent* AOwner, TFieldType type) : TNumericField(AOwner, type) {}
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};
class TSmallintField : public TIntegerField {
    VCL_CLASS(TSmallintField)
public:
    explicit TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint) {}
};
class TWordField : public TIntegerField {
    VCL_CLASS(TWordField)
public:
    explicit TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord) {}
};
class TAutoIncField : public TIntegerField {
    VCL_CLASS(TAutoIncField)
public:
    explicit TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc) {}
};

class TLargeintField : public TNumericField {
    VCL_CLASS(TLargeintField)
public:
    explicit TLargeintField(TComponent* AOwner) : TNumericField(AOwner, ftLargeint) {}
    Variant Coerce(const Variant& value) const override;

protected:
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};

class TFloatField : public TNumericField {
    VCL_CLASS(TFloatField)
public:
    explicit TFloatField(TComponent* AOwner) : TNumericField(AOwner, ftFloat) {}
    Variant Coerce(const Variant& value) const override;
    // Shown in the currency format when no DisplayFormat is set.
    bool Currency = false;
    int Precision = 15;

protected:
    TFloatField(TComponent* AOwner, TFieldType type) : TNumericField(AOwner, type) {}
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};
class TCurrencyField : public TFloatField {
    VCL_CLASS(TCurrencyField)
public:
    explicit TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency) { Currency = true; }
};
// NUMBER columns with decimals when read as BCD: the value is kept as a double of 15 significant digits,
// which is what the engine delivers.
class TBCDField : public TFloatField {
    VCL_CLASS(TBCDField)
public:
    explicit TBCDField(TComponent* AOwner) : TFloatField(AOwner, ftBCD) {}
};

class TBooleanField : public TField {
    VCL_CLASS(TBooleanField)
public:
    explicit TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}
    Variant Coerce(const Variant& value) const override;
    // "true text;false text".
    std::string DisplayValues = "True;False";

protected:
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};

// Dates: DisplayFormat and EditFormat are FormatDateTime masks.
class TDateTimeField : public TField {
    VCL_CLASS(TDateTimeField)
public:
    explicit TDateTimeField(TComponent* AOwner) : TField(AOwner, ftDateTime) {}
    Variant Coerce(const Variant& value) const override;

protected:
    TDateTimeField(TComponent* AOwner, TFieldType type) : TField(AOwner, type) {}
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};
class TDateField : public TDateTimeField {
    VCL_CLASS(TDateField)
public:
    explicit TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
    Variant Coerce(const Variant& value) const override;

protected:
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};
class TTimeField : public TDateTimeField {
    VCL_CLASS(TTimeField)
public:
    explicit TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}
    Variant Coerce(const Variant& value) const override;

protected:
    std::string FormatValue(const Variant& value, bool display) const override;
    std::string AsStringOf(const Variant& value) const override;
};

// Binary and long text values. The bytes travel as a string; Modified is set whenever the value is
// written and cleared when the record is posted, cancelled or left.
class TBlobField : public TField {
    VCL_CLASS(TBlobField)
public:
    explicit TBlobField(TComponent* AOwner) : TField(AOwner, ftBlob) {}
    bool Modified = false;
    std::string AsBytes() const { return AsString(); }
    void SetAsBytes(std::string bytes) { SetAsString(bytes); }
    void LoadFromFile(const std::string& file_name);
    void SaveToFile(const std::string& file_name) const;
    int BlobSize() const;
    Variant Coerce(const Variant& value) const override;

protected:
    TBlobField(TComponent* AOwner, TFieldType type) : TField(AOwner, type) {}
    std::string TextOf(const Variant& value, bool display) const override;
    void ValueWritten() override { Modified = true; }
};
class TMemoField : public TBlobField {
    VCL_CLASS(TMemoField)
public:
    explicit TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}
};
class TGraphicField : public TBlobField {
    VCL_CLASS(TGraphicField)
public:
    explicit TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}
};

// Creates a field of the kind the type calls for (TStringField for ftString ...), owned by AOwner.
TField* CreateField(TFieldType type, TComponent* AOwner);

// The fields of a dataset, in column order, found by name without regard to case through an index.
class TFields {
public:
    explicit TFields(TDataSet* data_set) : FDataSet(data_set) {}
    int Count() const { return static_cast<int>(FList.size()); }
    TField* Fields(int index) const;
    TField* operator[](int index) const { return Fields(index); }
    // nullptr when there is no such field.
    TField* FindField(std::string_view name) const;
    // Raises "Field 'X' not found".
    TField* FieldByName(std::string_view name) const;
    void GetFieldNames(TStrings& list) const;
    int IndexOf(const TField* field) const;
    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

private:
    friend class TDataSet;
    friend class TField;
    void Add(TField* field);
    void Remove(TField* field);
    void Clear();
    void Reindex();
    TDataSet* FDataSet;
    std::vector<TField*> FList;
    std::unordered_map<std::string, TField*> FIndex;
};
