#pragma once

#include <vector>

#include "framework/kit/record_edit.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/translation.h"

// The older record-edit base. Novo and Grava are its overridable operations; saving runs the exit
// check of the data-aware edit being typed in first.
class TF_DetailGrid2 : public TForm {
    VCL_CLASS(TF_DetailGrid2)
public:
    explicit TF_DetailGrid2(TComponent* AOwner);

    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_Novo = nullptr;
    TSpeedButton* B_Grava = nullptr;
    TSpeedButton* B_Sair = nullptr;
    TBevel* Bevel_Panel = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Novo1 = nullptr;
    TMenuItem* Grava1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Sair1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Adiciona1 = nullptr;
    TMenuItem* Modifica1 = nullptr;
    TMenuItem* Exclui1 = nullptr;
    TsiLang* siLang_F_DetailGrid2 = nullptr;

    vcl::Ref<TQuery> MainTable;
    vcl::Ref<TWinControl> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called with kit::kSaveOperation or kit::kDeleteOperation inside the transaction, after the cached updates were
    // applied and before the commit; raising undoes the operation. FormCreate installs empty defaults, so
    // a descendant assigns its own in its FormCreate after calling the base one.
    kit::CommitEvent OnCommit;
    kit::CancelEvent OnCancel;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount() const { return static_cast<int>(SavedObjects.size()); }
    bool SaveObjectsNow = false;

    void NovoRegistro(TQuery* MTable);
    void AlteraRegistro(TQuery* MTable);
    void ExcluiRegistro(TQuery* MTable);
    void ConsultaRegistro(TQuery* MTable);

    virtual void Novo();
    virtual void Grava();
    void Altera();
    void Cancela();
    void ExecutaOnExit();

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormActivate(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_NovoClick(TObject* Sender);
    virtual void B_GravaClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Grava1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
};
