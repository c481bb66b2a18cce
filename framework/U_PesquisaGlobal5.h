#pragma once

#include "platform/vcl/forms.h"

// The global search dialog TF_PesquisaGlobal5; one instance lives from the library's start block to LibExit.
class TF_PesquisaGlobal5 : public TForm {
    VCL_CLASS(TF_PesquisaGlobal5)
public:
    explicit TF_PesquisaGlobal5(TComponent* AOwner);
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
