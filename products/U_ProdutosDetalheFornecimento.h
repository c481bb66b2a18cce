#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The supplier-code dialog: edits the current row of the detail form's Q_Fornecimento through its
// DS_Fornecimento; its checks run in the detail form's events of that query.
class TF_ProdutosDetalheFornecimento : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheFornecimento)
public:
    explicit TF_ProdutosDetalheFornecimento(TComponent* AOwner);
    ~TF_ProdutosDetalheFornecimento() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TSpeedButton* b_fornecedor = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TLabel* Label3 = nullptr;
    TQuery* Q_Unidade = nullptr;
    TDataSource* DS_Unidade = nullptr;
    TDBLookupComboBox* cmbUnidade = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdit4 = nullptr;
    TLabel* Label6 = nullptr;
    TDBEdit* DBEdit5 = nullptr;
    TLabel* Label7 = nullptr;
    TDBEdit* DBEdit6 = nullptr;
    TLabel* Label8 = nullptr;
    TDBEdit* DBEdit7 = nullptr;

    void FormShow(TObject* Sender) override;
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void b_fornecedorClick(TObject* Sender);
};

extern TF_ProdutosDetalheFornecimento* F_ProdutosDetalheFornecimento;
