#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db_types.h"
#include "platform/rtl/component.h"

class TDataSource;

// A link from a data-aware control (or a detail query) to a data source. The source tells every link it
// holds what happened to its dataset; a link overrides the hooks it cares about. A link leaves its source
// when it is destroyed, and a source that goes away detaches its links first.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The dataset is open (and the source enabled).
    bool Active() const { return FActive; }
    // The dataset is in edit or insert state.
    bool Editing() const { return FEditing; }
    bool ReadOnly = false;

    // Puts the dataset into edit state when the source allows it; true when it is editing afterwards.
    bool Edit();
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    // Any change of the dataset's rows or position.
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    // A field's value changed (field), or the whole current record (nullptr).
    virtual void RecordChanged(TField* /*field*/) {}
    // The dataset is about to post: write the control's contents into the field.
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}
    virtual void FocusControl(TField* /*field*/) {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field);
    void UpdateState();
    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FUpdating = false;
};

// The link of a control that shows one field.
class TFieldDataLink : public TDataLink {
public:
    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(std::string_view name);
    // The field once the dataset is open, else nullptr.
    TField* Field() const { return FField; }
    bool CanModify() const;
    // The control changed its text: the record is written back at the next UpdateRecord.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Drops the control's change and shows the field again.
    void Reset();

    TNotifyEvent OnDataChange;  // show the field's value
    TNotifyEvent OnUpdateData;  // write the control's text into the field
    TNotifyEvent OnActiveChange;
    TNotifyEvent OnEditingChange;
    std::function<void()> OnFocusControl;  // the field asked its control to take the focus
    TObject* Control = nullptr;            // the Sender of the events above

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;
    void FocusControl(TField* field) override;

private:
    void UpdateField();
    std::string FFieldName;
    TField* FField = nullptr;
    bool FModified = false;
};

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// Connects data-aware controls to a dataset: many links, one dataset.
class TDataSource : public TComponent {
    VCL_CLASS(TDataSource)
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* data_set);
    TDataSetState State() const { return FState; }
    // Controls put the dataset into edit state when the user types.
    bool AutoEdit = true;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Edit state when AutoEdit allows it.
    void Edit();

    int DataLinkCount() const { return static_cast<int>(FLinks.size()); }

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void NotifyDataEvent(TDataEvent event, TField* field);
    void DataSetGone();
    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FLinks;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
};
