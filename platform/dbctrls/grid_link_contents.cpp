#include "platform/dbctrls/grid_link_contents.h"

report::GridLinkContents GridLinkContentsOf(const TcxGridDBTableView& view) {
    report::GridLinkContents contents;
    std::vector<TcxGridDBColumn*> shown;
    auto* banded = dynamic_cast<const TcxGridDBBandedTableView*>(&view);
    for (int i = 0; i < view.ColumnCount(); ++i) {
        TcxGridDBColumn* c = view.Columns(i);
        if (banded ? !banded->ColumnShown(c) : !c->Visible) continue;
        shown.push_back(c);
        report::TAlignment alignment = report::taLeftJustify;
        if (dynamic_cast<TNumericField*>(c->Field())) alignment = report::taRightJustify;
        contents.Columns.push_back({c->Caption.empty() ? c->DataBinding.FieldName : c->Caption, c->Width, alignment});
    }
    if (TDataSet* ds = view.DataController.DataSet(); ds && ds->Active()) {
        const int current = ds->RecNo();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            std::vector<std::string> row;
            for (auto* c : shown) {
                TField* f = c->Field();
                row.push_back(f ? f->DisplayText() : "");
            }
            contents.Rows.push_back(std::move(row));
        }
        if (current > 0) ds->SetRecNo(current);
    }
    const auto& items = view.DataController.Summary.FooterSummaryItems;
    if (view.OptionsView.Footer && !items.empty()) {
        contents.Footer.assign(shown.size(), "");
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t k = 0; k < shown.size(); ++k)
                if (shown[k] == items[i].Column) contents.Footer[k] = view.FooterSummaryText(static_cast<int>(i));
    }
    return contents;
}
