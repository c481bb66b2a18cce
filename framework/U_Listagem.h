#pragma once

#include <memory>

#include "framework/kit/list.h"
#include "framework/U_Relatorio_Default.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/db_pipeline.h"

// The older run-time listing of a data-aware grid (prodpatch): one column header and one data text per
// visible grid column, aligned as the grid aligns them, on the frame of TF_Relatorio_Default.
class TF_Listagem : public TF_Relatorio_Default {
    REPORT_CLASS(TF_Listagem)
public:
    TF_Listagem();

    TQRBand* ColumnHeaderBand1 = nullptr;
    TQRBand* DetailBand1 = nullptr;

    void CriaRelatorio(TDBGrid* Grid);

private:
    std::unique_ptr<TppDBPipeline> FPipeline;
};

// Builds the listing the request asks for (TF_Listagem for a data-aware grid of the older list base,
// TF_Listagem5 otherwise), titles it, previews it and frees it, also when building or previewing fails.
void ImprimeListagemPedido(const kit::ListingRequest& pedido);
// Makes the list forms print their listings through ImprimeListagemPedido (prodpatch's start block).
void InstalaImpressaoListagem();
