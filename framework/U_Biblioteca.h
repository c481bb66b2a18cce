#pragma once

#include <string>
#include <vector>

#include "platform/vcl/forms.h"

namespace dbengine {
class Session;
}

// What happens from loading a library to unloading it: the start block, the hand-over of the host's
// connection, the show rule of the module forms and the release before unloading. The exports of each
// library (deliverables/) call these.

// The show rule of a module's list form. Not modal: shown and left open. Modal: shown modally when the
// server's clock and the local one differ by at most 0.125 day (three hours), else a warning instead;
// either way the form is freed afterwards.
void ExibeFormulario(TForm* Form, bool Modal);

// Start block of prodpatch: the global dialogs and the data module, owned by the library's application
// object, and the short date format "dd/mm/yyyy".
void InicializaBiblioteca();
// Release of prodpatch: the global dialogs (but F_PesquisaGlobal5Report, left to the application object)
// and the data module are freed, each after its global is cleared; the exception handler goes with the
// error dialog.
void LibExitBiblioteca();

// The connection hand-over, the same in both libraries: the application's window and exception handler,
// the host's handle adopted by Database1, the parameters the host left in KORVA.KORVA_SESSION, and the
// language from the parameter LANGUAGE.
void DBSyncBiblioteca(dbengine::Session* Handle);
// What DBSync took from the host, for the host to read back: Database1's parameters as NAME=VALUE lines, the
// password's value as "***".
std::vector<std::string> ParametrosRecebidos();
