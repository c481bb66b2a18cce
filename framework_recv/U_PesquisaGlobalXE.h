#pragma once

#include "platform/vcl/forms.h"

// The global search dialog TF_PesquisaGlobalXE; one instance lives from the library's start block to LibExit.
class TF_PesquisaGlobalXE : public TForm {
    VCL_CLASS(TF_PesquisaGlobalXE)
public:
    explicit TF_PesquisaGlobalXE(TComponent* AOwner);
};

extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;
