#pragma once

#include <string>

#include "framework/C_Filter5.h"
#include "framework/NumEdit.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/stdctrls.h"

// Copies a product into a new one: the product row and its child rows under new keys, in one transaction
// with the product webhook. Several copies may follow one another while the dialog is open.
class TF_ProdutosCopiar : public TFilter5 {
    VCL_CLASS(TF_ProdutosCopiar)
public:
    // vNomeTela names what is copied ("Produtos"); it must be given.
    TF_ProdutosCopiar(TComponent* AOwner, const std::string& vNomeTela);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TNumEdit* edt_CodigoOrigem = nullptr;
    TSpeedButton* b_CodigoOrigem = nullptr;
    TDBText* txt_DescricaoOrigem = nullptr;
    TLabel* Label2 = nullptr;
    TNumEdit* edt_NovoCodigo = nullptr;
    TQuery* Q_DescricaoMaterial = nullptr;
    TDataSource* DSQ_DescricaoMaterial = nullptr;

    // New keys are drawn on the next exit of the origin field.
    bool geraNumero = true;
    double vSQ_Produto = 0;
    double vCOD_Produto = 0;
    double vCOD_Material = 0;

    virtual void b_CodigoOrigemClick(TObject* Sender);
    virtual void edt_CodigoOrigemKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void edt_CodigoOrigemExit(TObject* Sender);
    virtual void edt_NovoCodigoExit(TObject* Sender);
    void SpeedButton2Click(TObject* Sender) override;

private:
    void enviaWebhookProdutoCopiado(const std::string& sequencialProduto);
    // The product row and its child rows under the new keys; the transaction is the caller's.
    void copiaRegistros(double sequencialOrigem, double materialOrigem, const std::string& codigoBarra);
};
