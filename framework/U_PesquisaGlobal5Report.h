#pragma once

#include "platform/vcl/forms.h"

// The global search dialog TF_PesquisaGlobal5Report; one instance lives from the library's start block to LibExit.
class TF_PesquisaGlobal5Report : public TForm {
    VCL_CLASS(TF_PesquisaGlobal5Report)
public:
    explicit TF_PesquisaGlobal5Report(TComponent* AOwner);
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
