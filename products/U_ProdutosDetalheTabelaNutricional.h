#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The nutrition line dialog: edits the current row of the detail form's Q_Tabela_Nutricional through its
// DS_Tabela_Nutricional. The line's code is given by the detail form when the line is added and only shown.
class TF_ProdutosDetalheTabelaNutricional : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheTabelaNutricional)
public:
    explicit TF_ProdutosDetalheTabelaNutricional(TComponent* AOwner);
    ~TF_ProdutosDetalheTabelaNutricional() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdit4 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdit3 = nullptr;

    void FormShow(TObject* Sender) override;
};

extern TF_ProdutosDetalheTabelaNutricional* F_ProdutosDetalheTabelaNutricional;
