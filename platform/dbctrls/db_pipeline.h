#pragma once

#include "platform/db/datasource.h"
#include "platform/report/pipeline.h"
#include "platform/rtl/class_name.h"

class TDataSet;
class TField;

// The page-report pack's data pipeline over a dataset, through a data source or straight on the dataset.
// Walking it moves the dataset, as the report's printing does.
class TppDBPipeline : public report::DataPipeline {
    VCL_CLASS(TppDBPipeline)
public:
    TDataSource* DataSource = nullptr;
    TDataSet* DataSet = nullptr;  // used when no data source is set

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    int FieldCount() const override;
    report::FieldDef Field(int index) const override;
    report::FieldValue Value(std::string_view field) const override;

    // A field's kind as the report and the spreadsheet export see it.
    static report::FieldKind KindOf(const TField& field);

private:
    TDataSet* Data() const;  // raises EReportError without a dataset
};
