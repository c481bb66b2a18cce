/*
 * Collects a source layout, a description and a format, and has a database procedure make the
 * copy. The source number can be typed, chosen in a search or preset by the list, and
 * LocalizaLayoutOrigem checks it against the table. B_GravaClick validates the input, looks the
 * source up once more, runs the procedure and closes the form. A refused input ends in Abort,
 * which leaves the form open for correction.
 */
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcaoCopiar.h"

#include <memory>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "supplier_files/LayoutArquivo.h"

TF_LayoutArquivoExpedicaoRecepcaoCopiar::TF_LayoutArquivoExpedicaoRecepcaoCopiar(TComponent* AOwner)
    : TF_DetailGrid5(AOwner) {
    using kit::Make, kit::On;
    using Self = TF_LayoutArquivoExpedicaoRecepcaoCopiar;
    SetName("F_LayoutArquivoExpedicaoRecepcaoCopiar");
    Caption = "Layout Arquivo Expedição/Recepção Copiar";

    B_Novo->SetVisible(false);
    B_Grava->Caption = "&Copiar";
    B_Grava->Hint = "Copiar Layout Arquivo Expedição/Recepção Origem/Destino";
    B_Grava->ShowHint = true;
    // Replaces the save action: this form has no record of its own to post, so the button runs the
    // copy instead.
    B_Grava->OnClick = On(this, &Self::B_GravaClick);

    pnlCopia = Make<TPanel>(*this, "pnlCopia", this, {.Align = alClient});
    lblLayoutOrigem = Make<TLabel>(*this, "lblLayoutOrigem", pnlCopia, {.Caption = "Layout Origem"});
    edtLayoutOrigem = Make<TNumEdit>(
        *this, "edtLayoutOrigem", pnlCopia,
        {.Width = 80, .TabStop = true, .TabOrder = 0, .OnExit = On(this, &Self::edtLayoutOrigemExit)}, [](TNumEdit& e) {
            e.SetDecimals(0);
            e.SetShowSeparator(false);
        });
    btnPesquisaLayoutOrigem = Make<TSpeedButton>(*this, "btnPesquisaLayoutOrigem", pnlCopia,
                                                 {.OnClick = On(this, &Self::btnPesquisaLayoutOrigemClick)});
    lblDescricaoLayoutOrigem = Make<TLabel>(*this, "lblDescricaoLayoutOrigem", pnlCopia, {.Caption = ""},
                                            [](TLabel& l) { l.Font.Style.insert(fsBold); });
    lblDescricaoLayoutDestino =
        Make<TLabel>(*this, "lblDescricaoLayoutDestino", pnlCopia, {.Caption = "Descrição Layout Destino"});
    edtDescricaoLayoutDestino =
        Make<TEdit>(*this, "edtDescricaoLayoutDestino", pnlCopia, {.Width = 380, .TabStop = true, .TabOrder = 1});
    lblFormato = Make<TLabel>(*this, "lblFormato", pnlCopia, {.Caption = "Formato"});
    std::vector<std::string> formatos;
    // The entries keep the sequence of kFormatosLayout, because B_GravaClick passes the chosen
    // position to CodigoFormatoLayout. Sorting or filtering the box would pair a text with the
    // wrong code.
    for (const auto& f : kFormatosLayout) formatos.push_back(f.descricao);
    cbxFormato = Make<TComboBox>(*this, "cbxFormato", pnlCopia,
                                 {.Width = 220, .TabStop = true, .TabOrder = 2, .Items = formatos},
                                 [](TComboBox& c) { c.Style = csDropDownList; });
}

bool TF_LayoutArquivoExpedicaoRecepcaoCopiar::LocalizaLayoutOrigem() {
    // Kept before the lookup, since the message needs the typed number and the edit is reset to 0
    // on failure.
    const std::string origem = edtLayoutOrigem->Text();
    const Variant descricao = RetornaCampo("KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC", "DESCRICAO", "ID_LAYOUT_ARQUIVO_EXP_REC",
                                           "", edtLayoutOrigem->Value());
    if (descricao.IsNull() || descricao.IsEmpty()) {
        MessageDlg("Layout Origem " + origem + " não existe!", mtInformation, mbOK);
        edtLayoutOrigem->SetValue(0);
        lblDescricaoLayoutOrigem->Caption = "";
        return false;
    }
    lblDescricaoLayoutOrigem->Caption = descricao.AsString();
    return true;
}

// Zero counts as still empty and is let through, so the user can leave the field and use the
// search. For an unknown number the focus is set back and Abort stops whatever was about to
// follow.
void TF_LayoutArquivoExpedicaoRecepcaoCopiar::edtLayoutOrigemExit(TObject*) {
    if (edtLayoutOrigem->Value() == 0) return;
    if (!LocalizaLayoutOrigem()) {
        FocaControle(edtLayoutOrigem);
        Abort();
    }
}

void TF_LayoutArquivoExpedicaoRecepcaoCopiar::btnPesquisaLayoutOrigemClick(TObject*) {
    FocaControle(edtLayoutOrigem);
    const Variant escolhido = F_PesquisaGlobal5->Open(
        "SELECT L.ID_LAYOUT_ARQUIVO_EXP_REC \"ID\",\n"
        "       L.DESCRICAO \"Descrição\",\n"
        "       " +
            SqlDescricaoTipo("L") +
            " \"Tipo\",\n"
            "       " +
            SqlDescricaoFormato("L.FORMATO") +
            " \"Formato\",\n"
            "       CASE WHEN L.ATIVO = 1 THEN 'Sim' ELSE 'Não' END \"Ativo\",\n"
            "       CASE WHEN L.USO_INTERNO = 1 THEN 'Sim' ELSE 'Não' END \"Uso Interno\"\n"
            "  FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L",
        1, 2, 1, pgWordSearch, "");
    // Without a choice the source entered before stays as it is.
    if (escolhido.IsNull() || escolhido.IsEmpty()) return;
    edtLayoutOrigem->SetValue(escolhido.AsDouble());
    // A value set in code does not leave the field, so the handler is called directly to fill the
    // description.
    edtLayoutOrigemExit(edtLayoutOrigem);
}

void TF_LayoutArquivoExpedicaoRecepcaoCopiar::B_GravaClick(TObject*) {
    // Zero is refused here although the exit handler accepts it, because the copy cannot run
    // without a source.
    if (Trim(edtLayoutOrigem->Text()).empty() || edtLayoutOrigem->Value() == 0) {
        MessageDlg("Campo Layout Origem, obrigatório informar", mtInformation, mbOK);
        FocaControle(edtLayoutOrigem);
        Abort();
    }
    // The shortest accepted description has three characters: \"AB\" is refused, \"ABC\" passes.
    if (Length(edtDescricaoLayoutDestino->Text()) < 3) {
        MessageDlg("Campo Descrição Layout Destino, obrigatório ter no mínimo o tamanho de 3 caracteres.",
                   mtInformation, mbOK);
        FocaControle(edtDescricaoLayoutDestino);
        Abort();
    }
    const std::string origem = edtLayoutOrigem->Text();
    // The list presets the number without a lookup, and the layout may have been deleted since it
    // was entered, so its existence is checked again just before the copy.
    if (!LocalizaLayoutOrigem()) Abort();
    // The arguments are passed by position, so their sequence must match the procedure's
    // declaration; the bind names matter only to the ParamByName calls below.
    auto copia =
        kit::CallQuery({"BEGIN\n"
                        "  KORVA_VEN.PKG_LAYOUT_ARQUIVO_EXP_REC.COPIARLAYOUTARQUIVO(:p_id_layout_arquivo_exp_rec,\n"
                        "                                                          :p_descricao_layout_destino,\n"
                        "                                                          :p_formato);\n"
                        "END;"});
    // The edit holds a floating-point value but shows no decimals, so the cast yields the number
    // on screen.
    copia->ParamByName("p_id_layout_arquivo_exp_rec")->SetAsInteger(static_cast<int>(edtLayoutOrigem->Value()));
    copia->ParamByName("p_descricao_layout_destino")->SetAsString(edtDescricaoLayoutDestino->Text());
    copia->ParamByName("p_formato")->SetAsString(CodigoFormatoLayout(cbxFormato->ItemIndex()));
    // If the procedure raises an error, the success message and Close are skipped, so the form
    // stays open with its input.
    copia->ExecSQL();
    MessageDlg("Procedimento de cópia do Layout Arquivo Expedição/Recepção Nº " + origem + ", Concluído com sucesso!",
               mtInformation, mbOK);
    Close();
}
