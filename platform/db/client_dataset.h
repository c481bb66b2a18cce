#pragma once

#include <string>
#include <string_view>

#include "platform/db/dataset.h"
#include "platform/rtl/component.h"

// Hands the rows of a dataset to client datasets.
class TDataSetProvider : public TComponent {
    VCL_CLASS(TDataSetProvider)
public:
    explicit TDataSetProvider(TComponent* AOwner);
    ~TDataSetProvider() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* data_set);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDataSet* FDataSet = nullptr;
};

// An in-memory dataset filled from a provider: opening fetches every row of the provider's dataset (which
// is opened for the fetch and closed again when it was closed before), so closing and opening refetches.
// Edits stay in memory, in the change log.
class TClientDataSet : public TDataSet {
    VCL_CLASS(TClientDataSet)
public:
    explicit TClientDataSet(TComponent* AOwner);
    ~TClientDataSet() override;

    // The provider among the components of the same owner, by name; or set directly.
    void SetProviderName(std::string_view name);
    TDataSetProvider* Provider() const;
    void SetProvider(TDataSetProvider* provider);

    int ChangeCount() const { return LogCount(); }
    void CancelUpdates() { CancelLog(); }

protected:
    void InternalOpen() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string FProviderName;
    TDataSetProvider* FProvider = nullptr;
};
