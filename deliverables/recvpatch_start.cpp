// The start block of recvpatch. This object is linked after every other one of the library, so its
// constructor runs after every static initialiser (the class registrations, the application object).

#include "deliverables/library_life.h"
#include "framework_recv/U_BibliotecaRecv.h"

__attribute__((constructor)) static void RecvpatchStart() { deliverables::Start("recvpatch", InicializaBibliotecaRecv); }

__attribute__((destructor)) static void RecvpatchStop() { deliverables::Stop(LibExitBibliotecaRecv); }
