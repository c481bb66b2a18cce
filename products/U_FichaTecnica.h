#pragma once

#include "framework/C_EntryGrid5.h"

// The sheet list, used only as a holder: its main query (cached updates) is filtered to one sheet by the
// caller. Its creation makes the sheet editor; freeing it frees the editor and the item dialog.
class TF_FichaTecnica : public TF_EntryGrid5 {
    VCL_CLASS(TF_FichaTecnica)
public:
    explicit TF_FichaTecnica(TComponent* AOwner);
    ~TF_FichaTecnica() override;

    void FormCreate(TObject* Sender) override;
    // Filters the main query to the sheet and opens it; the editor's item query is opened on it too.
    void AbreFicha(const Variant& id_ficha_tecnica);
};

extern TF_FichaTecnica* F_FichaTecnica;
