#include "platform/db/client_dataset.h"

// ---- TDataSetProvider ----

TDataSetProvider::TDataSetProvider(TComponent* AOwner) : TComponent(AOwner) {}

TDataSetProvider::~TDataSetProvider() = default;

void TDataSetProvider::SetDataSet(TDataSet* data_set) {
    if (data_set == FDataSet) return;
    if (FDataSet) RemoveFreeNotification(FDataSet);
    FDataSet = data_set;
    if (FDataSet) FreeNotification(FDataSet);
}

void TDataSetProvider::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

// ---- TClientDataSet ----

TClientDataSet::TClientDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::SetProviderName(std::string_view name) {
    CheckInactive();
    FProviderName = std::string(name);
    SetProvider(nullptr);
}

void TClientDataSet::SetProvider(TDataSetProvider* provider) {
    if (provider == FProvider) return;
    if (FProvider) RemoveFreeNotification(FProvider);
    FProvider = provider;
    if (FProvider) FreeNotification(FProvider);
}

TDataSetProvider* TClientDataSet::Provider() const {
    if (FProvider) return FProvider;
    if (FProviderName.empty() || !Owner()) return nullptr;
    return dynamic_cast<TDataSetProvider*>(Owner()->FindComponent(FProviderName));
}

void TClientDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FProvider) FProvider = nullptr;
}

void TClientDataSet::InternalOpen() {
    TDataSetProvider* provider = Provider();
    TDataSet* source = provider ? provider->DataSet() : nullptr;
    if (!source) DatabaseError(db::msg::kNoProvider, this);
    bool was_active = source->Active();
    if (!was_active) source->Open();
    vcl::ScopeExit restore([&] {
        if (!was_active) source->Close();
    });
    source->CheckBrowseMode();
    std::vector<db::ColumnDef> columns;
    std::vector<int> from;
    for (TField* f : source->Fields()) {
        db::ColumnDef def;
        def.Name = f->FieldName();
        def.DataType = f->DataType();
        def.Size = f->Size();
        def.Required = f->Required;
        columns.push_back(std::move(def));
        from.push_back(f->FieldNo() - 1);
    }
    const std::vector<TField*>& fields = SetColumns(std::move(columns));
    int rows = source->RecordCount();
    ReserveRows(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        Variant* row = AddRow();
        for (std::size_t c = 0; c < from.size(); ++c) {
            const Variant& v = source->RowValue(r, from[c]);
            row[c] = fields[c] && fields[c]->DataType() != source->Fields()[static_cast<int>(c)]->DataType()
                         ? fields[c]->Coerce(v)
                         : v;
        }
    }
}
