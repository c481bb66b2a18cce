// prodpatch: the product registry and the goods-receipt invoice prints. Its entry points and their
// ordinals.

#include <cstdio>
#include <string>

#include "deliverables/exports.h"
#include "deliverables/library_life.h"
#include "framework/U_Biblioteca.h"
#include "platform/vcl/presenter.h"

#define PRODPATCH_EXPORT extern "C" __attribute__((visibility("default")))

// An exception of the hand-over itself (the query of the parameter rows failing, a foreign handle)
// propagates to the host.
PRODPATCH_EXPORT void DBSync(void*, dbengine::Session* Handle, void*) {
    deliverables::CheckStarted("prodpatch");
    DBSyncBiblioteca(Handle);
}

PRODPATCH_EXPORT void LibExit() { deliverables::Exit("prodpatch", LibExitBiblioteca); }

PRODPATCH_EXPORT void SetHostPresenter(vcl::Presenter* presenter) { vcl::SetPresenter(presenter); }

PRODPATCH_EXPORT const LibraryExport* ExportTable(int* count) {
    static const LibraryExport kTable[] = {
        {"DBSync", 23, reinterpret_cast<void*>(&DBSync)},
        {"LibExit", 24, reinterpret_cast<void*>(&LibExit)},
    };
    if (count) *count = static_cast<int>(sizeof(kTable) / sizeof(kTable[0]));
    return kTable;
}
