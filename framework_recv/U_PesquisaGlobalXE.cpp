#include "framework_recv/U_PesquisaGlobalXE.h"

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(TComponent* AOwner) : TForm(AOwner) { SetName("F_PesquisaGlobalXE"); }
