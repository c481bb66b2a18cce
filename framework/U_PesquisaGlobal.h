#pragma once

#include "platform/vcl/forms.h"

// The global search dialog TF_PesquisaGlobal; one instance lives from the library's start block to LibExit.
class TF_PesquisaGlobal : public TForm {
    VCL_CLASS(TF_PesquisaGlobal)
public:
    explicit TF_PesquisaGlobal(TComponent* AOwner);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
