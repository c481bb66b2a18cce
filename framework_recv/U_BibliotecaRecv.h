#pragma once

// Start block and release of recvpatch; the connection hand-over and the show rule are those of
// framework/U_Biblioteca.h.

// The global dialogs of this library (F_PesquisaGlobalXE in place of F_PesquisaGlobal5Report) and the
// data module, owned by the library's application object, and the short date format "dd/mm/yyyy".
void InicializaBibliotecaRecv();
// Frees every global dialog and the data module, each after its global is cleared.
void LibExitBibliotecaRecv();
