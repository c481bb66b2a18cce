#pragma once

#include <memory>

#include "framework/NumEdit.h"
#include "platform/report/viewer.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

// The report viewer: the pages of a report on screen, maximised, with page navigation, a go-to-page box,
// a zoom list and printing. The caller keeps the report and releases the viewer after Execute.
class TF_Preview : public TForm {
    VCL_CLASS(TF_Preview)
public:
    explicit TF_Preview(TComponent* AOwner);

    TppViewer* ppViewer1 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* L_Status = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_Sair = nullptr;
    TSpeedButton* B_Imprime = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;  // "Paginação"
    TSpeedButton* SpeedButton3 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TSpeedButton* SpeedButton6 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;  // "Zoom"
    TComboBox* AdrockComboBox1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Imprime1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Irparapgina1 = nullptr;
    TMenuItem* Zoom1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* Sair1 = nullptr;

    // The report has been rendered into the viewer in this showing.
    bool Executed = false;

    // Shows the report modally; returns when the user closes the viewer.
    void Execute(report::Report* Report);

    virtual void FormShow(TObject* Sender);
    virtual void NumEdit1Enter(TObject* Sender);
    virtual void NumEdit1Exit(TObject* Sender);
    virtual void NumEdit1KeyPress(TObject* Sender, char32_t& Key);
    virtual void NumEdit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void ppViewer1PageChange(TObject* Sender);
    virtual void ppViewer1StatusChange(TObject* Sender);
    virtual void SpeedButton3Click(TObject* Sender);
    virtual void SpeedButton4Click(TObject* Sender);
    virtual void SpeedButton5Click(TObject* Sender);
    virtual void SpeedButton6Click(TObject* Sender);
    virtual void AdrockComboBox1Change(TObject* Sender);
    virtual void B_ImprimeClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Irparapgina1Click(TObject* Sender);
    virtual void Zoom1Click(TObject* Sender);

private:
    bool NoFimDaPagina() const;
};

// Makes the band reports' previews show in TF_Preview, and their PDFs name the system as their creator where
// the installation sets none (both libraries' start blocks).
void InstalaVisualizador();
