#pragma once

#include "framework/C_DetailGrid5.h"
#include "framework/NumEdit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// Copies a layout with its fields into a new layout of another description and format, through the
// database's copy procedure.
class TF_LayoutArquivoExpedicaoRecepcaoCopiar : public TF_DetailGrid5 {
    VCL_CLASS(TF_LayoutArquivoExpedicaoRecepcaoCopiar)
public:
    explicit TF_LayoutArquivoExpedicaoRecepcaoCopiar(TComponent* AOwner);

    TPanel* pnlCopia = nullptr;
    TLabel* lblLayoutOrigem = nullptr;
    TNumEdit* edtLayoutOrigem = nullptr;
    TSpeedButton* btnPesquisaLayoutOrigem = nullptr;
    TLabel* lblDescricaoLayoutOrigem = nullptr;
    TLabel* lblDescricaoLayoutDestino = nullptr;
    TEdit* edtDescricaoLayoutDestino = nullptr;
    TLabel* lblFormato = nullptr;
    // Starts on the listed layout's format; choosing here changes only the copy's.
    TComboBox* cbxFormato = nullptr;

    void B_GravaClick(TObject* Sender) override;
    virtual void edtLayoutOrigemExit(TObject* Sender);
    virtual void btnPesquisaLayoutOrigemClick(TObject* Sender);

private:
    // Shows the source's description; a source without a row is reported and reset to 0.
    bool LocalizaLayoutOrigem();
};
