#pragma once

#include "platform/vcl/forms.h"

// The global search dialog TF_PesquisaGlobal2; one instance lives from the library's start block to LibExit.
class TF_PesquisaGlobal2 : public TForm {
    VCL_CLASS(TF_PesquisaGlobal2)
public:
    explicit TF_PesquisaGlobal2(TComponent* AOwner);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
