#pragma once

#include <vector>

#include "framework/kit/search.h"

// The oldest global search dialog: the caller writes the statement into Query itself, with the parameter
// WordSearch where the typed text applies, and sets ResultField and WordSearch before Open. One instance
// lives from the library's start block to LibExit.
class TF_PesquisaGlobal : public TForm {
    VCL_CLASS(TF_PesquisaGlobal)
public:
    explicit TF_PesquisaGlobal(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Word_Search = nullptr;
    TButton* B_Pesquisa = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TQuery* Query = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Pesquisar1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;

    // 1-based column of the result that Open returns.
    int ResultField = 1;
    // The search panel on or off.
    bool WordSearch = false;
    // Every column value of the row chosen by the last Open.
    std::vector<Variant> Results;

    // The value of column ResultField of the chosen row, or Null when the user cancels.
    Variant Open();
    // Column index (1-based) of the row chosen by the last Open.
    Variant GetResults(int index) const;

    virtual void FormShow(TObject* Sender);
    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void B_PesquisaClick(TObject* Sender);
    virtual void DBGrid1DblClick(TObject* Sender);
    virtual void DBGrid1TitleClick(TColumn* Column);
    virtual void Pesquisar1Click(TObject* Sender);
    virtual void OK1Click(TObject* Sender);
    virtual void Cancela1Click(TObject* Sender);
    virtual void Localizar1Click(TObject* Sender);

private:
    // Binds WordSearch to the typed text in capitals with the % signs of the chosen mode.
    void LigaWordSearch();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// The title click of a grid over a query: sorts by the column, ascending, and a second click on the same
// column descending. The query's parameters are kept. When the new statement fails, "Erro no filtro!" is
// shown, the previous statement is put back and the click ends silently. Other datasets are left alone.
void OrdenaGridPorColuna(TDBGrid* Grid, TColumn* Column);
