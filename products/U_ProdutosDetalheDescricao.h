#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The description-per-language dialog: edits the current row of the detail form's Q_Descricao through its
// DSQ_Descricao. The two texts are plain edits: a language marked unicode keeps them in
// KORVA_VEN.PRODUTO_PCP as the hexadecimal text of their UTF-16 code units, and the row itself only
// carries the marker "(UNICODE)".
class TF_ProdutosDetalheDescricao : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheDescricao)
public:
    explicit TF_ProdutosDetalheDescricao(TComponent* AOwner);
    ~TF_ProdutosDetalheDescricao() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TSpeedButton* b_idioma = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* TntEdit1 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* TntEdit2 = nullptr;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    // Marks the row for the language and saves it; the texts are written by the commit hook, inside the
    // same transaction, so a row never commits without them.
    void Grava() override;
    virtual void DBEdit2Exit(TObject* Sender);
    virtual void DBEdit2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void b_idiomaClick(TObject* Sender);

private:
    // The texts of the row as the edits hold them, written into KORVA_VEN.PRODUTO_PCP.
    void GravaTextos(int Operacao);
    bool FUnicode = false;
};

extern TF_ProdutosDetalheDescricao* F_ProdutosDetalheDescricao;
