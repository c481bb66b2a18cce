#pragma once

#include "framework/C_DetailGrid5.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

// What both parameter-dialog bases share.
namespace filtro {
// The dialog's toolbar: the frame 37 pixels high, its OK and Cancel buttons bound to their handlers,
// and the line under it. The buttons' member and handler names are each generation's own.
template <class Form>
void MontaBarra(Form& f, TSpeedButton* Form::*ok, const char* nome_ok, void (Form::*clique_ok)(TObject*),
                TSpeedButton* Form::*cancela, const char* nome_cancela, void (Form::*clique_cancela)(TObject*));
}  // namespace filtro

// Base of parameter dialogs whose OK and Cancel set the modal result, after the exit handler of the
// field being edited has run.
class TFilter5 : public TForm {
    VCL_CLASS(TFilter5)
public:
    explicit TFilter5(TComponent* AOwner);
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;  // OK
    TSpeedButton* SpeedButton1 = nullptr;  // Cancel
    TBevel* Bevel_Panel = nullptr;

    virtual void SpeedButton2Click(TObject* Sender);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};

template <class Form>
void filtro::MontaBarra(Form& f, TSpeedButton* Form::*ok, const char* nome_ok, void (Form::*clique_ok)(TObject*),
                        TSpeedButton* Form::*cancela, const char* nome_cancela,
                        void (Form::*clique_cancela)(TObject*)) {
    auto moldura = base_forms::MontaMoldura(f, &f, alTop);
    f.Panel_ToolBar = moldura.Panel_ToolBar;
    f.Panel_ToolBar->Height = 37;
    f.Panel_TopToolBar = moldura.Panel_TopToolBar;
    f.ToolBar1 = moldura.ToolBar1;
    f.*ok = base_forms::Botao(f, f.ToolBar1, nome_ok, "&OK");
    (f.*ok)->OnClick = [&f, clique_ok](TObject* s) { (f.*clique_ok)(s); };
    f.*cancela = base_forms::Botao(f, f.ToolBar1, nome_cancela, "&Cancela");
    (f.*cancela)->OnClick = [&f, clique_cancela](TObject* s) { (f.*clique_cancela)(s); };
    f.Bevel_Panel = base_forms::MontaBevel(f, f.Panel_ToolBar);
}
