#include "framework/C_Consult_Form5.h"

#include "framework/kit/sort.h"

TF_Consult_Form5::TF_Consult_Form5(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetName("F_Consult_Form5");
    B_Sair->Hint = "Fechar a janela";

    ToolButton1 = Own<TToolButton>("ToolButton1", ToolBar1);
    ToolButton1->Style = tbsDivider;

    B_Localiza = Own<TSpeedButton>("B_Localiza", ToolBar1);
    B_Localiza->Caption = "&Localizar";
    B_Localiza->Hint = "Localiza um registro";
    B_Localiza->ShowHint = true;
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };

    b_detalhe = Own<TSpeedButton>("b_detalhe", ToolBar1);
    b_detalhe->Caption = "&Detalhes";
    b_detalhe->Hint = "Exibir detalhes do item selecionado";
    b_detalhe->ShowHint = true;

    b_imprime = Own<TSpeedButton>("b_imprime", ToolBar1);
    b_imprime->Caption = "&Imprime";
    b_imprime->Hint = "Imprimir os dados da consulta";
    b_imprime->ShowHint = true;

    b_grafico = Own<TSpeedButton>("b_grafico", ToolBar1);
    b_grafico->Caption = "&Gráfico";
    b_grafico->Hint = "Exibir o gráfico da consulta";
    b_grafico->ShowHint = true;
    b_grafico->SetVisible(false);

    PrintDialog1 = Own<TPrintDialog>("PrintDialog1");
}

void TF_Consult_Form5::B_LocalizaClick(TObject*) {
    SetActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(TColumn* Column) {
    kit::SortByTitle(Column);
}
