#include "framework/U_Biblioteca.h"

#include "framework/U_DataModule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"

namespace {

// Takes the global, clears it, then frees the object, so nothing reaches a dialog being freed.
template <class T>
void LiberaGlobal(T*& global) {
    T* objeto = global;
    global = nullptr;
    if (objeto) objeto->Free();
}

}  // namespace

void ExibeFormulario(TForm* Form, bool Modal) {
    const TDateTime servidor = RetornaDataServidor();
    const TDateTime local = Now();
    if (!Modal) {
        Form->Show();
        return;
    }
    vcl::ScopeExit restaura([&] { Form->Free(); });
    if (servidor - 0.125 > local || servidor + 0.125 < local)
        MessageDlg("Data/hora do servidor é muito diferente do computador local.", mtWarning, mbOK);
    else
        Form->ShowModal();
}

void InicializaBiblioteca() {
    // The grid pack's library initialisation has nothing to do in this platform: its classes need no
    // deferred set-up.
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->CreateForm(F_PesquisaGlobal5Report);
    Application->CreateForm(F_Erro);
    Application->CreateForm(DataModule_Library);
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
}

void LibExitBiblioteca() {
    // The handler refers to the error dialog, which goes now.
    Application->OnException = nullptr;
    LiberaGlobal(F_PesquisaGlobal);
    LiberaGlobal(F_PesquisaGlobal2);
    LiberaGlobal(F_PesquisaGlobal5);
    LiberaGlobal(F_Erro);
    LiberaGlobal(DataModule_Library);
}

std::vector<std::string> ParametrosRecebidos() {
    std::vector<std::string> linhas;
    if (!DataModule_Library) return linhas;
    const TStringList& params = DataModule_Library->Database1->Params();
    for (int i = 0; i < params.Count(); ++i) {
        const std::string nome = params.Names(i);
        // The secret stays in the library: only whether one came is shown.
        const bool segredo = SameText(nome, "PASSWORD") && !params.ValueFromIndex(i).empty();
        linhas.push_back(segredo ? nome + "=***" : params[i]);
    }
    return linhas;
}

void DBSyncBiblioteca(dbengine::Session* Handle) {
    Application->CreateHandle();
    Application->OnException = [](TObject* Sender, const Exception& E) {
        if (F_Erro) F_Erro->Translate(Sender, E);
    };
    TDatabase* db = DataModule_Library->Database1;
    db->CloseDataSets();
    db->Close();
    db->SetHandle(Handle);
    std::string parametros;
    LeParametrosSessao(parametros);
    // The parameter list can change only while the database is not connected.
    db->SetHandle(nullptr);
    db->Params().SetText(parametros);
    db->SetHandle(Handle);
    // A language the dispatcher does not have falls back to Portuguese like a missing one, so a bad row
    // of the host does not leave the library without its connection.
    int idioma = StrToIntDef(db->Params().Values("LANGUAGE"), 1);
    if (idioma < 1 || idioma > DataModule_Library->siLangDispatcher_Main->NumOfLanguages()) idioma = 1;
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(idioma);
}
