// The start block of recvpatch. This object is linked after every other one of the library, so its
// constructor runs after every static initialiser (the class registrations, the application object).

#include <cstdlib>

#include "deliverables/library_life.h"
#include "deliverables/unit_init.h"
#include "framework_recv/U_BibliotecaRecv.h"

static void RecvpatchStop() {
    deliverables::Stop(LibExitBibliotecaRecv);
    FinalizaUnidades();
}

__attribute__((constructor)) static void RecvpatchStart() {
    deliverables::Start("recvpatch", [] {
        InicializaUnidades();
        InicializaBibliotecaRecv();
    });
    // Registered once every static object of the library exists, so it runs before any of them is
    // destroyed, when the library is unloaded and when the process ends alike.
    std::atexit(RecvpatchStop);
}
