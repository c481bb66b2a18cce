/*
 * Creates the library's dialogs and data module at the start and frees them at the end. The global
 * pointers are the shared state, and the release follows the order of creation, so the data module
 * goes last.
 */
#include "framework_recv/U_BibliotecaRecv.h"

#include "framework/U_DataModule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework_recv/U_PesquisaGlobalXE.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/forms.h"

namespace {

// The global is cleared before Free, so code that runs during destruction finds null instead of a
// dying object. A null global is skipped, which lets the release run twice.
template <class T>
void LiberaGlobal(T*& global) {
    T* objeto = global;
    global = nullptr;
    if (objeto) objeto->Free();
}

}  // namespace

void InicializaBibliotecaRecv() {
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->CreateForm(F_PesquisaGlobalXE);
    Application->CreateForm(F_Erro);
    Application->CreateForm(DataModule_Library);
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
}

void LibExitBibliotecaRecv() {
    // The handler refers to the error dialog, which goes now.
    Application->OnException = nullptr;
    LiberaGlobal(F_PesquisaGlobal);
    LiberaGlobal(F_PesquisaGlobal2);
    LiberaGlobal(F_PesquisaGlobal5);
    LiberaGlobal(F_PesquisaGlobalXE);
    LiberaGlobal(F_Erro);
    LiberaGlobal(DataModule_Library);
}
