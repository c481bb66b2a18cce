#include "products/U_Motivo_Bloqueio.h"

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/dialogs.h"

TF_Motivo_Bloqueio::TF_Motivo_Bloqueio(TComponent* AOwner) : TFilter(AOwner) {
    using kit::Make, kit::On;
    using Self = TF_Motivo_Bloqueio;
    SetName("F_Motivo_Bloqueio");
    Caption = "Informe o motivo...";
    OnShow = On(this, &Self::FormShow);

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    edtMotivo = Make<TNumEdit>(*this, "edtMotivo", Panel1,
                               {.Width = 80,
                                .TabStop = true,
                                .TabOrder = 0,
                                .OnExit = On(this, &Self::edtMotivoExit),
                                .OnKeyDown = On(this, &Self::edtMotivoKeyDown)},
                               [](TNumEdit& e) {
                                   e.SetDecimals(0);
                                   e.SetShowSeparator(true);
                               });
    lblMotivo = kit::Label(*this, "lblMotivo", Panel1, "Motivo", edtMotivo);
    btnMotivo = Make<TSpeedButton>(*this, "btnMotivo", Panel1,
                                   {.Hint = "Pesquisar Motivo", .OnClick = On(this, &Self::btnMotivoClick)});
    txtMotivo = Make<TLabel>(*this, "txtMotivo", Panel1, {.Caption = ""}, [](TLabel& l) {
        l.Font.Color = clNavy;
        l.Font.Style.insert(fsBold);
    });

    PopupMenu1 = Make<TPopupMenu>(*this, "PopupMenu1");
    OK1 = Make<TMenuItem>(*this, "OK1", PopupMenu1,
                          {.Caption = "&OK", .ShortCut = "Enter", .OnClick = On(this, &Self::B_OKClick)});
    Cancela1 = Make<TMenuItem>(*this, "Cancela1", PopupMenu1,
                               {.Caption = "&Cancela", .ShortCut = "Esc", .OnClick = On(this, &Self::B_CancelaClick)});
    PopupMenu = PopupMenu1;
}

void TF_Motivo_Bloqueio::FormShow(TObject*) {
    edtMotivo->SetText("");
    txtMotivo->Caption = "";
}

// The reasons offered are the active ones of the dialog's type; the type is the dialog's own "B" or "D".
void TF_Motivo_Bloqueio::btnMotivoClick(TObject*) {
    FocaControle(edtMotivo);
    const std::string tipo = tipoMotivo == "D" ? "D" : "B";
    const Variant escolhido = F_PesquisaGlobal5->Open(
        "SELECT MBM.ID_MOTIVO_BLOQUEIO_MATERIAL \"Código\", MBM.DESCRICAO \"Descrição\"\n"
        "  FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL MBM\n"
        " WHERE MBM.ATIVO = 1\n"
        "   AND MBM.TIPO = '" +
            tipo + "'",
        1, 2, 3, pgWordSearch, "");
    if (VarIsNull(escolhido) || escolhido.AsString().empty()) return;
    edtMotivo->SetValue(escolhido.AsDouble());
    localizaMotivo(edtMotivo->Value());
}

void TF_Motivo_Bloqueio::edtMotivoExit(TObject*) {
    localizaMotivo(edtMotivo->Value());
}

void TF_Motivo_Bloqueio::edtMotivoKeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN)
        localizaMotivo(edtMotivo->Value());
    else if (Key == VK_F3)
        btnMotivo->Click();
}

void TF_Motivo_Bloqueio::localizaMotivo(double valor) {
    if (valor == 0) {
        txtMotivo->Caption = "";
        return;
    }
    auto q = kit::CallQuery({"SELECT /*PRG# 1733*/ M.DESCRICAO FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL M",
                             " WHERE M.ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL",
                             "   AND M.ATIVO = 1 AND M.TIPO = :TIPO"});
    q->ParamByName("ID_MOTIVO_BLOQUEIO_MATERIAL")->SetAsFloat(valor);
    q->ParamByName("TIPO")->SetAsString(tipoMotivo);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Atenção! Motivo não localizado. Por favor verifique!", mtWarning, mbOK);
        txtMotivo->Caption = "";
        Abort();
    }
    txtMotivo->Caption = q->Fields()[0]->AsString();
}

void TF_Motivo_Bloqueio::B_OKClick(TObject* Sender) {
    if (edtMotivo->Value() == 0) {
        MessageDlg("Atenção! É obrigatório informar o motivo. Por favor verifique!", mtWarning, mbOK);
        Abort();
    }
    localizaMotivo(edtMotivo->Value());
    TFilter::B_OKClick(Sender);
    ModalResult = mrOk;
}
