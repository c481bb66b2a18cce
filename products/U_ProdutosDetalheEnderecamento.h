#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/cx_db_editors.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The stock-row dialog: edits the current row of the detail form's Q_Enderecamento through its
// DS_Enderecamento. The warehouse of a stored row cannot change; the typed address must be an active one
// of the row's warehouse.
class TF_ProdutosDetalheEnderecamento : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheEnderecamento)
public:
    explicit TF_ProdutosDetalheEnderecamento(TComponent* AOwner);
    ~TF_ProdutosDetalheEnderecamento() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TSpeedButton* b_almoxarifado = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TSpeedButton* b_enderecamento = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdit11 = nullptr;
    TSpeedButton* b_unidade = nullptr;
    TDBText* DBText2 = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdit4 = nullptr;
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdit5 = nullptr;
    TDBCheckBox* DBCheckBox1 = nullptr;
    TLabel* Label6 = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TSpeedButton* b_identificacao = nullptr;
    TDBText* DBText3 = nullptr;
    TcxDBRadioGroup* rgXYZ = nullptr;

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void DBEdit2Exit(TObject* Sender);
    virtual void DBEdit11Exit(TObject* Sender);
    virtual void DBEdit3Exit(TObject* Sender);
    virtual void b_almoxarifadoClick(TObject* Sender);
    virtual void b_enderecamentoClick(TObject* Sender);
    virtual void b_unidadeClick(TObject* Sender);
    virtual void b_identificacaoClick(TObject* Sender);
};

extern TF_ProdutosDetalheEnderecamento* F_ProdutosDetalheEnderecamento;
