#pragma once

#include <initializer_list>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/controls.h"

// What the areas of the receipt-order detail share: the captions the release and close buttons switch
// between, and how a field counts as empty and a control shows it is editable.
namespace ordem_detalhe {

inline constexpr const char* kLiberar = "&Liberar Recepção";
inline constexpr const char* kDesativar = "&Desativar Recepção";
inline constexpr const char* kEncerrar = "&Encerrar Recepção";
inline constexpr const char* kDesfazer = "&Desfazer Encerramento";

// Only the letters a to z become capitals, as the spreadsheet titles and the label markers compare.
inline std::string MaiusculasAZ(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

inline bool Vazio(const TField* f) {
    return f->IsNull() || Trim(f->AsString()).empty();
}

inline void Cor(TWinControl* c, bool habilitado) {
    c->Color = habilitado ? clWindow : clBtnFace;
}

struct ColunaBanda {
    const char *campo, *titulo;
    int banda;
};

// A read-only banded grid filling its parent, its bands and columns as given.
TcxGridDBBandedTableView* GradeBandas(TComponent& form, const char* grade, const char* nome, TWinControl* parent,
                                      TDataSource* fonte, std::initializer_list<const char*> bandas,
                                      std::initializer_list<ColunaBanda> colunas);

// The views' display formats: weights with three decimals, volumes whole, both with thousands.
inline void Formatos(TDataSet* ds, std::initializer_list<const char*> pesos,
                     std::initializer_list<const char*> volumes) {
    for (const char* c : pesos)
        if (auto* f = dynamic_cast<TNumericField*>(ds->FindField(c))) f->DisplayFormat = "###,###,##0.000";
    for (const char* c : volumes)
        if (auto* f = dynamic_cast<TNumericField*>(ds->FindField(c))) f->DisplayFormat = "###,###,##0";
}

}  // namespace ordem_detalhe
