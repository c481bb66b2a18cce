/*
 * Turns an exception into a borderless modal dialog whose text comes from the database package
 * that translates error messages. Translate drives it: it keeps the raw message, asks the database
 * for the readable one, fills the memo and waits in ShowModal. The button and the popup menu's
 * closing item share one handler that ends that wait, while the other menu item copies the shown
 * and the raw text together to the clipboard.
 */
#include "framework/U_Erro.h"

#include <memory>

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/vcl/clipbrd.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Erro");
    Caption = "Mensagem";
    BorderStyle = bsNone;
    Color = clWhite;
    ClientWidth = 479;
    ClientHeight = 208;
    Position = poScreenCenter;

    Image1 = Own<TImage>("Image1", this);
    Image1->Align = alClient;
    Image1->Stretch = true;

    Image2 = Own<TImage>("Image2", this);
    Image2->Left = 16;
    Image2->Top = 16;
    Image2->Width = 32;
    Image2->Height = 32;

    PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
    Copiarinformaestcnicas1 = Own<TMenuItem>("Copiarinformaestcnicas1");
    Copiarinformaestcnicas1->SetParent(PopupMenu1);
    Copiarinformaestcnicas1->Caption = "Copiar informações técnicas";
    Copiarinformaestcnicas1->OnClick = [this](TObject* s) { Copiarinformaestcnicas1Click(s); };
    Fechar1 = Own<TMenuItem>("Fechar1");
    Fechar1->SetParent(PopupMenu1);
    Fechar1->Caption = "Fechar";
    // A speed button never takes the focus, so Enter reaches the closing handler through this
    // shortcut.
    Fechar1->ShortCut = ShortCut(VK_RETURN, 0);
    Fechar1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    Memo1 = Own<TMemo>("Memo1", this);
    Memo1->Left = 64;
    Memo1->Top = 16;
    Memo1->Width = 400;
    Memo1->Height = 140;
    Memo1->ReadOnly = true;
    Memo1->BorderStyle = bsNone;
    Memo1->Font.Color = clNavy;
    Memo1->PopupMenu = PopupMenu1;

    SpeedButton1 = Own<TSpeedButton>("SpeedButton1", this);
    SpeedButton1->Caption = "&OK";
    SpeedButton1->Left = 392;
    SpeedButton1->Top = 170;
    SpeedButton1->Width = 75;
    SpeedButton1->Height = 25;
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
}

void TF_Erro::Translate(TObject*, const Exception& E) {
    // The online accounting posting's errors become the list of its inconsistencies. When it left none
    // to list, the user still hears that the operation failed, through the dialog below.
    if (E.Message.find("CTB_ONLINE") != std::string::npos && ProcessaInconsistenciaContabilizacao()) return;
    // Stored before the query runs, so the clipboard text has the original message even when the
    // translation fails.
    sMensagemTecnica = E.Message;
    std::string mensagem;
    try {
        // This already runs inside error handling, so a failure of the query is caught below and
        // not passed on.
        auto q = kit::CallQuery();
        q->SQL().Add("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q->ParamByName("1")->SetAsString(E.Message);
        q->Open();
        mensagem = q->FieldByName("mensagem")->AsString();
    } catch (const std::exception&) {
        // Without the database (a broken connection) the user still learns what went wrong.
        mensagem = E.Message;
    }
    Memo1->Lines().SetText(mensagem);
    ShowModal();
}

void TF_Erro::SpeedButton1Click(TObject*) {
    // Setting ModalResult ends the ShowModal in Translate; the form itself stays alive for the
    // next error.
    ModalResult = mrOk;
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject*) {
    TStringList linhas;
    linhas.Add("****** Mensagem Exibida ******");
    // The memo's text can end in line breaks, which would add blank lines before the technical
    // section.
    std::string exibida = Memo1->Lines().Text();
    while (!exibida.empty() && (exibida.back() == '\n' || exibida.back() == '\r')) exibida.pop_back();
    linhas.Add(exibida);
    linhas.Add("");
    linhas.Add("****** Mensagem Técnica ******");
    linhas.Add(sMensagemTecnica);
    Clipboard()->SetAsText(linhas.Text());
}
