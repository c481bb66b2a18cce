#pragma once

#include <memory>

#include "framework/U_Relatorio_Default.h"
#include "framework/kit/list.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/rtl/class_name.h"

// The older run-time listing of a data-aware grid (prodpatch): one column header and one data text per
// visible grid column, aligned as the grid aligns them, on the frame of TF_Relatorio_Default.
class TF_Listagem : public TF_Relatorio_Default {
    VCL_CLASS(TF_Listagem)
public:
    TF_Listagem();

    TQRBand* ColumnHeaderBand1 = nullptr;
    TQRBand* DetailBand1 = nullptr;

    void CriaRelatorio(TDBGrid* Grid);

private:
    std::unique_ptr<TppDBPipeline> FPipeline;
};

// Builds TF_Listagem for the request's data-aware grid, titles it, previews it and frees it, also when
// building or previewing fails; nothing without a data-aware grid.
void ImprimeListagemPedido(const kit::ListingRequest& pedido);
// Makes the older list base print its data-aware grids through ImprimeListagemPedido (prodpatch's start
// block, after InstalaImpressaoListagem5 of U_Listagem5, which prints every other listing).
void InstalaImpressaoListagem();
