// The start block of prodpatch. This object is linked after every other one of the library, so its
// constructor runs after every static initialiser (the class registrations, the application object).

#include <cstdlib>

#include "deliverables/library_life.h"
#include "deliverables/unit_init.h"
#include "framework/U_Biblioteca.h"

static void ProdpatchStop() {
    deliverables::Stop(LibExitBiblioteca);
    FinalizaUnidades();
}

__attribute__((constructor)) static void ProdpatchStart() {
    deliverables::Start("prodpatch", [] {
        InicializaUnidades();
        InicializaBiblioteca();
    });
    // Registered once every static object of the library exists, so it runs before any of them is
    // destroyed, when the library is unloaded and when the process ends alike.
    std::atexit(ProdpatchStop);
}
