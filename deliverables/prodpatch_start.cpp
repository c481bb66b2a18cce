// The start block of prodpatch. This object is linked after every other one of the library, so its
// constructor runs after every static initialiser (the class registrations, the application object).

#include "deliverables/library_life.h"
#include "framework/U_Biblioteca.h"

__attribute__((constructor)) static void ProdpatchStart() { deliverables::Start("prodpatch", InicializaBiblioteca); }

__attribute__((destructor)) static void ProdpatchStop() { deliverables::Stop(LibExitBiblioteca); }
