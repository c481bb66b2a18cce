#pragma once

#include "platform/db/fields.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/controls.h"

// What the areas of the receipt-order detail share: the captions the release and close buttons switch
// between, and how a field counts as empty and a control shows it is editable.
namespace ordem_detalhe {

inline constexpr const char* kLiberar = "&Liberar Recepção";
inline constexpr const char* kDesativar = "&Desativar Recepção";
inline constexpr const char* kEncerrar = "&Encerrar Recepção";
inline constexpr const char* kDesfazer = "&Desfazer Encerramento";

inline bool Vazio(const TField* f) {
    return f->IsNull() || Trim(f->AsString()).empty();
}

inline void Cor(TWinControl* c, bool habilitado) {
    c->Color = habilitado ? clWindow : clBtnFace;
}

}  // namespace ordem_detalhe
