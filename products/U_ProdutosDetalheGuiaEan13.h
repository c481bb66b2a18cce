#pragma once

#include <string>

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The GTIN row dialog: edits the current row of the detail form's Q_EAN13 through its DSQ_EAN13. Its
// standard list Q_padrao decides which keys the code edit takes.
class TF_ProdutosDetalheGuiaEan13 : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheGuiaEan13)
public:
    explicit TF_ProdutosDetalheGuiaEan13(TComponent* AOwner);
    ~TF_ProdutosDetalheGuiaEan13() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TSpeedButton* b_idioma = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TLabel* Label5 = nullptr;
    TDBLookupComboBox* cmbPadrao = nullptr;
    TQuery* Q_padrao = nullptr;
    TDataSource* DS_padrao = nullptr;

    void FormShow(TObject* Sender) override;
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void DBEdit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void b_idiomaClick(TObject* Sender);
    virtual void DBEdit3KeyPress(TObject* Sender, char32_t& Key);

    // The description of the standard chosen in the look-up list, whose row becomes Q_padrao's current one.
    std::string DescricaoPadraoEscolhido();
    // Deletes the current row of the GTIN list; a product whose exit bar code it was loses that choice in
    // the same transaction, and so does the product's record.
    void ExcluiGtin(TQuery* linhas);

private:
    // Moves Q_padrao to the chosen standard; false when none is chosen or the list is closed.
    bool PosicionaPadrao();
};

extern TF_ProdutosDetalheGuiaEan13* F_ProdutosDetalheGuiaEan13;
