#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The composition-line dialog: edits the current row of the detail form's Q_Composicao through its
// DS_Composicao. The component is looked up by its code; the warehouse is the product's default one or one
// that stocks it. The line's checks run in the detail form's before-post.
class TF_ProdutosDetalheComposicaoProduto : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheComposicaoProduto)
public:
    explicit TF_ProdutosDetalheComposicaoProduto(TComponent* AOwner);
    ~TF_ProdutosDetalheComposicaoProduto() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TSpeedButton* b_material = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TDBCheckBox* DBCheckBox1 = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdit4 = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdit5 = nullptr;
    TDBCheckBox* DBCheckBox2 = nullptr;
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TSpeedButton* b_almoxarifado = nullptr;
    TDBText* DBText2 = nullptr;

    void FormShow(TObject* Sender) override;
    virtual void DBEdit2Exit(TObject* Sender);
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void b_materialClick(TObject* Sender);
    virtual void b_almoxarifadoClick(TObject* Sender);
};

extern TF_ProdutosDetalheComposicaoProduto* F_ProdutosDetalheComposicaoProduto;

// Whether the warehouse may hold a composition line of the product: its material's default warehouse or one
// where the material has a stock row.
bool AlmoxarifadoDaComposicao(double sequencial_produto, const Variant& almoxarifado);
