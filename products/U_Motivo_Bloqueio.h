#pragma once

#include <string>

#include "framework/C_Filter.h"
#include "framework/NumEdit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

// The reason of a block or an unblock: an active reason of the dialog's type, typed by its code or chosen
// in the search.
class TF_Motivo_Bloqueio : public TFilter {
    VCL_CLASS(TF_Motivo_Bloqueio)
public:
    explicit TF_Motivo_Bloqueio(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TLabel* lblMotivo = nullptr;
    TNumEdit* edtMotivo = nullptr;
    TSpeedButton* btnMotivo = nullptr;
    TLabel* txtMotivo = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;

    // "B" for a block, "D" for an unblock: the reasons offered and accepted.
    std::string tipoMotivo = "B";

    virtual void FormShow(TObject* Sender);
    virtual void btnMotivoClick(TObject* Sender);
    virtual void edtMotivoExit(TObject* Sender);
    virtual void edtMotivoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void B_OKClick(TObject* Sender) override;

private:
    void localizaMotivo(double valor);
};
