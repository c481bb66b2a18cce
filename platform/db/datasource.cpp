#include "platform/db/datasource.h"

#include <algorithm>

#include "platform/db/dataset.h"

// ---- TDataLink ----

TDataLink::~TDataLink() {
    if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == FDataSource) return;
    if (FDataSource) FDataSource->RemoveLink(this);
    FDataSource = source;
    if (FDataSource) FDataSource->AddLink(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const {
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

bool TDataLink::Edit() {
    if (!ReadOnly && FDataSource) FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord() {
    FUpdating = true;
    vcl::ScopeExit restore([&] { FUpdating = false; });
    UpdateData();
}

void TDataLink::UpdateState() {
    TDataSet* data_set = DataSet();
    bool active = FDataSource && FDataSource->Enabled() && data_set && data_set->Active();
    bool editing = active && IsEditState(data_set->State());
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive) return;
    switch (event) {
        case deFieldChange:
            if (!FUpdating) RecordChanged(field);
            break;
        case deRecordChange:
            RecordChanged(nullptr);
            break;
        case deDataSetChange:
            DataSetChanged();
            break;
        case deDataSetScroll:
            DataSetScrolled(0);
            break;
        case deLayoutChange:
            LayoutChanged();
            break;
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:
            FocusControl(field);
            break;
        default:
            break;
    }
}

// ---- TFieldDataLink ----

void TFieldDataLink::SetFieldName(std::string_view name) {
    if (name == FFieldName) return;
    FFieldName = std::string(name);
    UpdateField();
}

void TFieldDataLink::UpdateField() {
    TField* field = nullptr;
    if (Active() && !FFieldName.empty()) field = DataSet()->FieldByName(FFieldName);
    FField = field;
    RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const {
    return !ReadOnly && FField && FField->CanModify();
}

void TFieldDataLink::Reset() {
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged() {
    if (!Active()) FField = nullptr;
    UpdateField();
    vcl::Fire(OnActiveChange, Control);
}

void TFieldDataLink::EditingChanged() {
    vcl::Fire(OnEditingChange, Control);
}

void TFieldDataLink::LayoutChanged() {
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field) {
    if (field && field != FField) return;
    FModified = false;
    vcl::Fire(OnDataChange, Control);
}

void TFieldDataLink::UpdateData() {
    if (!FModified) return;
    if (FField) vcl::Fire(OnUpdateData, Control);
    FModified = false;
}

void TFieldDataLink::FocusControl(TField* field) {
    if (field && field == FField) vcl::Fire(OnFocusControl);
}

// ---- TDataSource ----

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
    if (FDataSet) FDataSet->RemoveDataSource(this);
    FDataSet = nullptr;
    for (TDataLink* link : std::vector<TDataLink*>(FLinks)) {
        link->FDataSource = nullptr;
        link->FActive = false;
        link->FEditing = false;
    }
    FLinks.clear();
}

void TDataSource::SetDataSet(TDataSet* data_set) {
    if (data_set == FDataSet) return;
    if (FDataSet) FDataSet->RemoveDataSource(this);
    FDataSet = data_set;
    if (FDataSet) FDataSet->AddDataSource(this);
    NotifyDataEvent(deUpdateState, nullptr);
}

void TDataSource::DataSetGone() {
    FDataSet = nullptr;
    NotifyDataEvent(deUpdateState, nullptr);
}

void TDataSource::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    NotifyDataEvent(deUpdateState, nullptr);
}

void TDataSource::Edit() {
    if (AutoEdit && FDataSet && FDataSet->State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::AddLink(TDataLink* link) {
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

void TDataSource::NotifyDataEvent(TDataEvent event, TField* field) {
    if (event == deUpdateState) {
        TDataSetState state = FDataSet && FEnabled ? FDataSet->State() : dsInactive;
        bool changed = state != FState;
        FState = state;
        for (TDataLink* link : std::vector<TDataLink*>(FLinks))
            if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->DataEvent(event, field);
        if (changed) vcl::Fire(OnStateChange, this);
        return;
    }
    if (!FEnabled || FState == dsInactive) return;
    for (TDataLink* link : std::vector<TDataLink*>(FLinks))
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->DataEvent(event, field);
    switch (event) {
        case deFieldChange:
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            vcl::Fire(OnDataChange, this, event == deFieldChange ? field : nullptr);
            break;
        case deUpdateRecord:
            vcl::Fire(OnUpdateData, this);
            break;
        default:
            break;
    }
}
