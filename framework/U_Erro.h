#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

// The application-wide error dialog and exception handler: shows the database's text for an error and
// keeps the exception's own text as technical information for the clipboard.
class TF_Erro : public TForm {
    VCL_CLASS(TF_Erro)
public:
    explicit TF_Erro(TComponent* AOwner);

    std::string sMensagemTecnica;

    TImage* Image1 = nullptr;  // background
    TImage* Image2 = nullptr;  // icon
    TMemo* Memo1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Copiarinformaestcnicas1 = nullptr;
    TMenuItem* Fechar1 = nullptr;

    // The application's exception handler.
    void Translate(TObject* Sender, const Exception& E);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void Copiarinformaestcnicas1Click(TObject* Sender);
};

extern TF_Erro* F_Erro;
