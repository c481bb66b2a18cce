/*
 * Keeps the grid of product families and the rules a family must meet before it is posted. The
 * constructor builds a joined query with cached updates and an update object that writes only the
 * family table; FormCreate adds the detail editor, which the other methods use through the global
 * F_Familia_Detalhe. One list of required defaults drives both the check before posting and
 * ValidarAbrirModoEdicao, which opens the editor on a single family that still lacks some of them.
 */
#include "products/U_Familia.h"

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Familia_Detalhe.h"

// Set by the constructor and reset by the destructor, so it is null while no such form exists.
TF_Familia* F_Familia = nullptr;

namespace {

// The outer joins (+) keep a family in the list when a related row is missing; its description is
// then null. ValidarAbrirModoEdicao wraps this text in a subquery, so each column needs a distinct
// name, which is why shared names such as NOME and DESCRICAO get aliases.
const char* const kQ_Familia[] = {
    "SELECT /*PRG# 1733*/ F.*,",
    "       A.NOME NOME_ALMOXARIFADO,",
    "       I.DESCRICAO DESCRICAO_IDENTIFICACAO,",
    "       U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,",
    "       M.DESCRICAO DESCRICAO_MARCA,",
    "       L.CODIGO_LINHA,",
    "       L.DESCRICAO DESCRICAO_LINHA,",
    "       G.CODIGO_GRUPO_ICMS,",
    "       G.DESCRICAO DESCRICAO_GRUPO_ICMS,",
    "       T.CODIGO_TIPO_EFD,",
    "       T.DESCRICAO DESCRICAO_TIPO_ITEM_EFD",
    "  FROM KORVA_MAT.FAMILIA F, KORVA_MAT.ALMOXARIFADO A, KORVA_MAT.IDENTIFICACAO I, KORVA_MAT.UNIDADE_MEDIDA U,",
    "       KORVA_MAT.MARCA M, KORVA_VEN.LINHA L, KORVA_VEN.GRUPO_ICMS G, KORVA_FIS.TIPO_ITEM_EFD T",
    " WHERE F.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO(+)",
    "   AND F.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO(+)",
    "   AND F.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)",
    "   AND F.CODIGO_MARCA = M.CODIGO_MARCA(+)",
    "   AND F.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA(+)",
    "   AND F.SEQUENCIAL_GRUPO_ICMS = G.SEQUENCIAL_GRUPO_ICMS(+)",
    "   AND F.ID_TIPO_ITEM_EFD = T.ID_TIPO_ITEM_EFD(+)",
    " ORDER BY L.CODIGO_LINHA",
};

// The stored columns, in the order the update object writes them; the key first.
const char* const kColunas[] = {
    "CODIGO_FAMILIA",
    "NOME",
    "CODIGO_ALMOXARIFADO",
    "CLASSIFICACAO_XYZ",
    "CODIGO_IDENTIFICACAO",
    "APLICACAO_DIRETA",
    "LEAD_TIME",
    "CODIGO_UNIDADE_MEDIDA",
    "FORMA_COMPRA",
    "CODIGO_MARCA",
    "TIPO_PRODUTO",
    "UTILIZA_PRODUTO",
    "SEQUENCIAL_LINHA",
    "MARGEM_VENDA",
    "METODO_CONVERSAO_UNIDADE",
    "OBRIGATORIO_CONTROLE_COTA",
    "IMPRIME_INVENTARIO",
    "LOTE_VALIDADE_COMPRA",
    "SEQUENCIAL_GRUPO_ICMS",
    "ESPECIE_VOLUME",
    "ID_TIPO_ITEM_EFD",
};

// The defaults a new product takes over, in the order they are checked, with the message of the check
// before posting.
struct Padrao {
    const char* campo;
    const char* mensagem;
};
// The order decides which message comes first. CODIGO_TIPO_EFD, CODIGO_LINHA and CODIGO_GRUPO_ICMS
// come from the joined tables and not from the stored columns, so they are also null when the
// stored number matches no row.
const Padrao kPadroes[] = {
    {"CODIGO_IDENTIFICACAO", "Atenção! É Obrigatório informar a Identificação. Por favor verifique!"},
    {"CODIGO_MARCA", "Atenção! É Obrigatório informar a Marca. Por favor verifique!"},
    {"CODIGO_UNIDADE_MEDIDA", "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!"},
    {"CODIGO_ALMOXARIFADO", "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!"},
    {"CODIGO_TIPO_EFD", "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!"},
    {"CODIGO_LINHA", "Atenção! É Obrigatório informar a Linha Por favor verifique!"},
    {"CODIGO_GRUPO_ICMS", "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!"},
    {"ESPECIE_VOLUME", "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!"},
};

}  // namespace

TF_Familia::TF_Familia(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_Familia");
    F_Familia = this;
    Q_Familia = kit::Query(*this, "Q_Familia", kQ_Familia);
    // Posted rows stay in the query's cache until the updates are applied, and then go through the
    // update object, since a query over several tables can't say by itself what to write.
    Q_Familia->SetCachedUpdates(true);
    Upd_Familia = Make<TUpdateSQL>(*this, "Upd_Familia", {}, [](TUpdateSQL& u) {
        std::string colunas, valores, sets;
        for (const char* c : kColunas) {
            const std::string col(c);
            colunas += (colunas.empty() ? "" : ", ") + col;
            valores += (valores.empty() ? ":" : ", :") + col;
            // After the first two columns `colunas` is "CODIGO_FAMILIA, NOME", `valores` is
            // ":CODIGO_FAMILIA, :NOME" and `sets` is "NOME = :NOME". The key is left out of SET;
            // the OLD_ parameter finds the row by its value before the edit.
            if (col != "CODIGO_FAMILIA") sets += (sets.empty() ? "" : ",\n       ") + col + " = :" + col;
        }
        u.InsertSQL().Add("INSERT INTO KORVA_MAT.FAMILIA (" + colunas + ")");
        u.InsertSQL().Add("VALUES (" + valores + ")");
        u.ModifySQL().Add("UPDATE KORVA_MAT.FAMILIA");
        u.ModifySQL().Add("   SET " + sets);
        u.ModifySQL().Add(" WHERE CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA");
        u.DeleteSQL().Add("DELETE FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA");
    });
    Q_Familia->SetUpdateObject(Upd_Familia);
    Q_Familia->BeforePost = On(this, &TF_Familia::Q_FamiliaBeforePost);
    DS_Familia = Make<TDataSource>(*this, "DS_Familia", {}, [this](TDataSource& d) { d.SetDataSet(Q_Familia); });
}

TF_Familia::~TF_Familia() {
    // Only the form that the global points to clears it, so destroying an older instance doesn't
    // drop a newer one.
    if (F_Familia == this) F_Familia = nullptr;
}

void TF_Familia::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Familia;
    // The editor is created with the grid, so ValidarAbrirModoEdicao may be called only after this
    // has run.
    Application->CreateForm(F_Familia_Detalhe);
}

void TF_Familia::FormDestroy(TObject* Sender) {
    TF_EntryGrid2::FormDestroy(Sender);
    if (TF_Familia_Detalhe* editor = F_Familia_Detalhe) {
        // The global is cleared before the editor is freed, so code that runs during the
        // destruction finds null and not a half-destroyed form.
        F_Familia_Detalhe = nullptr;
        editor->Free();
    }
}

// Stops at the first missing default: if identification and brand are both empty, only
// identification is reported, and the brand comes up at the next attempt.
void TF_Familia::Q_FamiliaBeforePost(TDataSet* DataSet) {
    const Variant ativa = RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO");
    // The check runs only when the setting is exactly 1. Null is tested first, so a setting
    // without a value lets the post through.
    if (VarIsNull(ativa) || ativa.AsDouble() != 1) return;
    for (const Padrao& p : kPadroes) {
        if (!DataSet->FieldByName(p.campo)->IsNull()) continue;
        MessageDlg(p.mensagem, mtInformation, mbOK);
        TWinControl* edit = F_Familia_Detalhe ? LocalizaControleCampo(F_Familia_Detalhe, p.campo) : nullptr;
        // SetFocus raises an error on a control that can't take the focus, for example on a hidden
        // page, so CanFocus is asked first.
        if (edit && edit->CanFocus()) edit->SetFocus();
        // Abort raises the silent exception that cancels the post; the user has already seen the
        // message.
        Abort();
    }
}

// Narrows the form's own query to one family and opens the editor only if a required default is
// null. An unknown or complete family ends the call with no window. Unlike the check before
// posting, this doesn't look at the setting.
void TF_Familia::ValidarAbrirModoEdicao(double codigoFamilia) {
    try {
        Q_Familia->Close();
        Q_Familia->SQL().Clear();
        Q_Familia->SQL().Add("SELECT * FROM (");
        for (const char* l : kQ_Familia) Q_Familia->SQL().Add(l);
        Q_Familia->SQL().Add(") WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA");
        Q_Familia->ParamByName("CODIGO_FAMILIA")->SetAsFloat(codigoFamilia);
        Q_Familia->Open();
        if (Q_Familia->IsEmpty()) return;
        bool completa = true;
        for (const Padrao& p : kPadroes)
            if (Q_Familia->FieldByName(p.campo)->IsNull()) completa = false;
        if (completa) return;

        TF_Familia_Detalhe* e = F_Familia_Detalhe;
        // From here the editor is limited to completing this family: no new record, two fields
        // locked and greyed, the general tab hidden and the initial information in front. This has
        // to happen before AlteraRegistro starts the edit.
        e->B_Novo->SetEnabled(false);
        e->B_Novo->SetVisible(false);
        for (TDBEdit* d : {e->DBEdit12, e->DBEdit2}) {
            d->ReadOnly = true;
            d->Color = clBtnFace;
        }
        e->tabGeral->TabVisible = false;
        e->PageControl1->SetActivePage(e->tabInformacoesIniciais);
        e->AlteraRegistro(Q_Familia);
    } catch (const Exception&) {
        // Completing the family is offered, not required: the product goes on either way.
    }
}
