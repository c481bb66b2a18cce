#pragma once

#include <memory>

#include "framework/U_Relatorio_Default5.h"
#include "framework/kit/list.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/rtl/class_name.h"

// The run-time listing of a list form's grid: one column header and one data text per grid column, on
// the frame of TF_Relatorio_Default5. Columns that do not fit the portrait page turn it to landscape;
// a column that still does not fit is left out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    VCL_CLASS(TF_Listagem5)
public:
    TF_Listagem5();

    TQRBand* ColumnHeaderBand1 = nullptr;
    TQRBand* DetailBand1 = nullptr;

    // Every column of the grid's column list, hidden ones too.
    void CriaRelatorio(TDBGrid* Grid);
    // Every column of the view.
    void CriaRelatorio(TcxGridDBTableView* cxGridTV);
    // Only the columns the banded view shows.
    void CriaRelatorio(TcxGridDBBandedTableView* cxGridBDTV);

protected:
    // Binds the report to the dataset; false when there is none.
    bool LigaDataSet(TDataSet* DataSet);
    // Adds the column's caption and data text; false when the column was left out for want of room.
    bool AdicionaColuna(const std::string& titulo, int largura, const std::string& campo, bool numerico);

    std::unique_ptr<TppDBPipeline> FPipeline;
    TDataSet* FDataSet = nullptr;
};

// Builds the listing the request asks for with TF_Listagem5, titles it, previews it and frees it, also
// when building or previewing fails.
void ImprimeListagem5(const kit::ListingRequest& pedido);
// Makes the list forms print their listings through ImprimeListagem5 (both libraries' start blocks;
// prodpatch also installs InstalaImpressaoListagem of U_Listagem for the older listing).
void InstalaImpressaoListagem5();
