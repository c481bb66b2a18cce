#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The purchase-unit conversion dialog: edits the current row of the detail form's Q_Conversao_Unidade
// through its DS_Conversao_Unidade. The row of the product's own unit keeps its unit and factor, and one
// unit only may be the default.
class TF_ProdutosDetalheConversaoUnidade : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheConversaoUnidade)
public:
    explicit TF_ProdutosDetalheConversaoUnidade(TComponent* AOwner);
    ~TF_ProdutosDetalheConversaoUnidade() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit11 = nullptr;
    TSpeedButton* b_unidade = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TDBCheckBox* DBCheckBox1 = nullptr;

    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    virtual void DBEdit11Exit(TObject* Sender);
    virtual void b_unidadeClick(TObject* Sender);

private:
    // Refuses a second default unit of the material.
    void VerificaPadrao();
};

extern TF_ProdutosDetalheConversaoUnidade* F_ProdutosDetalheConversaoUnidade;
