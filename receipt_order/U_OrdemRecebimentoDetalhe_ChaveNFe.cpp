/*
 * Turns an NF-e access key typed into the receipt order into the order's entity, series and
 * document number. Leaving the key field starts it: an empty key clears the number and series,
 * while a filled one is validated and handed to one of two fill methods, chosen by TIPO_RECEPCAO.
 * Both cut the key with Trecho, find the entity by its CPF or CNPJ, write to the record behind
 * Ordem() and then check the note in the database. They write only while the record is being
 * edited, and Abort ends them by exception when a check fails. HabilitaChaveEntidade then decides
 * whether key and entity can be typed.
 */
#include "framework/U_KORVA.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;
using ordem_detalhe::Vazio;

namespace {

// Positions of the access key, 1-based as the key's layout counts them.
std::string Trecho(const std::string& chave, size_t inicio, size_t fim) {
    // Both ends are inclusive, so 23 to 25 gives three characters: substr(22, 3). A key that ends
    // before inicio gives an empty string instead of the exception substr can throw, and one that
    // ends inside the range gives the shorter piece.
    if (chave.size() < inicio) return "";
    return chave.substr(inicio - 1, fim - inicio + 1);
}

}  // namespace

// The access key and the document, series and date it gives.
void TF_OrdemRecebimentoDetalhe::CriaChaveNFe() {
    using kit::On, kit::Field;
    TDataSource* ds = FLista->DS_MainTable;
    Label5 = kit::Label(*this, "Label5", Panel2, "Chave de Acesso NFe", nullptr);
    DBEdt_ChaveAcessoNFe =
        Field<TDBEdit>(*this, "DBEdt_ChaveAcessoNFe", Panel2, ds, "CHAVE_ACESSO_NFE",
                       {.Width = 330, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_ChaveAcessoNFeExit)});
    // Documento and Série are disabled because their values come from the key or from the note it
    // leads to; the reception date stays open to typing.
    Label6 = kit::Label(*this, "Label6", Panel2, "Documento", nullptr);
    DBEdt_Documento =
        Field<TDBEdit>(*this, "DBEdt_Documento", Panel2, ds, "NUMERO_NOTA_ENTRADA", {.Width = 80, .Enabled = false});
    Label7 = kit::Label(*this, "Label7", Panel2, "Série", nullptr);
    DBEdt_Serie = Field<TDBEdit>(*this, "DBEdt_Serie", Panel2, ds, "SERIE", {.Width = 40, .Enabled = false});
    Label8 = kit::Label(*this, "Label8", Panel2, "Data Recepção", nullptr);
    DBEdt_DataRecepcao = Field<TDBEdit>(*this, "DBEdt_DataRecepcao", Panel2, ds, "DATA_RECEPCAO", {.Width = 80});
}

void TF_OrdemRecebimentoDetalhe::HabilitaChaveEntidade() {
    TQuery* o = Ordem();
    std::string situacao = o->FieldByName("SITUACAO")->AsString();
    // The entity can be typed only when the parameter is on, the order is Aberta or Liberada and
    // no key is filled in. The status is compared exactly, without trimming.
    bool sem_chave = FLista->Parametro("PERMIT_LIBERAR_OR_SEM_CHAVE_NF") != 0 &&
                     (situacao == "Aberta" || situacao == "Liberada") && Vazio(o->FieldByName("CHAVE_ACESSO_NFE"));
    if (sem_chave) {
        DBEdt_ChaveAcessoNFe->SetEnabled(true);
        DBEdt_Entidade->SetEnabled(true);
        Cor(DBEdt_Entidade, true);
        Btn_Entidade->SetEnabled(true);
    } else {
        // The entity then comes from the key.
        DBEdt_ChaveAcessoNFe->SetEnabled(DBLookupComboBox1->Enabled());
        DBEdt_Entidade->SetEnabled(false);
        Cor(DBEdt_Entidade, false);
        Btn_Entidade->SetEnabled(false);
    }
}

// Works from the field's value, not the control's text. Type N goes to the outgoing-note lookup,
// every other type to the entry-note lookup. HabilitaChaveEntidade comes last because it looks at
// whether the key is empty; an Abort in a fill method skips it.
void TF_OrdemRecebimentoDetalhe::DBEdt_ChaveAcessoNFeExit(TObject*) {
    TQuery* o = Ordem();
    TField* campo = o->FieldByName("CHAVE_ACESSO_NFE");
    std::string chave = Trim(campo->AsString());
    if (chave.empty()) {
        // The record enters edit mode only if there is something to clear, so tabbing through an
        // empty key leaves an untouched order unmodified. The entity is kept, since without a key
        // it may have been typed by hand.
        if (!o->FieldByName("NUMERO_NOTA_ENTRADA")->IsNull() || !o->FieldByName("SERIE")->IsNull()) {
            if (!Editando()) o->Edit();
            o->FieldByName("NUMERO_NOTA_ENTRADA")->Clear();
            o->FieldByName("SERIE")->Clear();
        }
    } else {
        FLista->ValidaChaveAcessoNFe(chave);
        if (Trim(o->FieldByName("TIPO_RECEPCAO")->AsString()) != "N")
            PreencheDadosChaveNFe();
        else
            PreencheDadosChaveNFeCancelada();
    }
    HabilitaChaveEntidade();
}

namespace {

// The entity whose CPF or CNPJ has the digits of the document; Null when none.
Variant EntidadePorDocumento(const std::string& documento) {
    // Both sides are reduced by SO_NUMERO, so punctuation in the stored CPF_CNPJ does not prevent
    // a match. When several entities share a document, the one with the lowest ID_ENTIDADE wins.
    auto q =
        kit::CallQuery({"SELECT /*PRG#7820*/ CODIGO_ENTIDADE FROM KORVA_VEN.ENTIDADE\n"
                        " WHERE KORVA.SO_NUMERO(CPF_CNPJ) = KORVA.SO_NUMERO(:DOCUMENTO)\n"
                        " ORDER BY ID_ENTIDADE"});
    q->ParamByName("DOCUMENTO")->SetAsString(documento);
    q->Open();
    return q->IsEmpty() ? Variant(Null()) : q->FieldByName("CODIGO_ENTIDADE")->Value();
}

}  // namespace

// Fills the order from the key, then looks for an entry note already recorded with that number and
// entity. A closed note may reject the key; otherwise the recorded series replaces the one cut
// from the key.
void TF_OrdemRecebimentoDetalhe::PreencheDadosChaveNFe() {
    if (!Editando()) return;
    TQuery* o = Ordem();
    const std::string chave = Trim(o->FieldByName("CHAVE_ACESSO_NFE")->AsString());
    const std::string documento = Trecho(chave, 7, 20);
    Variant entidade = EntidadePorDocumento(documento);
    // Empties everything this method derives from the key, so a rejected key leaves no number,
    // series or entity behind. It must run before Abort, which does not return.
    auto limpa = [o] {
        o->FieldByName("NUMERO_NOTA_ENTRADA")->Clear();
        o->FieldByName("SERIE")->Clear();
        o->FieldByName("CODIGO_ENTIDADE")->Clear();
    };
    if (entidade.IsNull()) {
        // FormataCNPJ changes its argument in place, so it gets a copy meant only for the message.
        std::string cnpj = documento;
        FormataCNPJ(cnpj);
        MessageDlg("Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (" + cnpj +
                       "). Por favor, verifique!",
                   mtError, mbOK);
        limpa();
        Abort();
    }
    // Passing through a number drops the leading zeros: 000001234 becomes 1234.
    o->FieldByName("NUMERO_NOTA_ENTRADA")->SetAsFloat(StrToFloat(Trecho(chave, 26, 34)));
    std::string serie = Trecho(chave, 23, 25);
    int numero = 0;
    // A numeric series loses its zeros too, 001 becoming 1; one that is not a number is kept as
    // cut.
    o->FieldByName("SERIE")->SetAsString(TryStrToInt(serie, numero) ? IntToStr(numero) : serie);
    o->FieldByName("CODIGO_ENTIDADE")->SetValue(entidade);
    // Setting the field from code does not move the focus, so the entity's exit handler is called
    // by hand, after the new code is in place.
    DBEdt_EntidadeExit(DBEdt_Entidade);

    // The entity may be the note's supplier or its client. The left joins keep a note that has no
    // category or company parameters. The series is not part of the filter, and only the first row
    // by SITUACAO is read below.
    auto q =
        kit::CallQuery({"SELECT /*PRG#7821*/ N.SERIE, N.SITUACAO, CN.POSSUI_RECEPCAO_FISICA, T.RECEPCAO_FISICA\n"
                        "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
                        "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = "
                        "N.SEQUENCIAL_CATEGORIA_ENTRADA\n"
                        "  LEFT JOIN KORVA_MAT.NOTA_ENTRADA_PARAMETROS T ON T.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"
                        " WHERE N.NOTA_ENTRADA = :nota_entrada\n"
                        "   AND (N.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR F\n"
                        "                                  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                        "                                 WHERE E.CODIGO_ENTIDADE = :codigo_entidade)\n"
                        "        OR N.CODIGO_CLIENTE IN (SELECT C.CODIGO_CLIENTE FROM KORVA_FIN.CLIENTE C\n"
                        "                                  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                        "                                 WHERE E.CODIGO_ENTIDADE = :codigo_entidade))\n"
                        " ORDER BY N.SITUACAO"});
    q->ParamByName("nota_entrada")->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    q->ParamByName("codigo_entidade")->SetValue(entidade);
    q->Open();
    // No recorded note is a normal outcome: the values taken from the key stand.
    if (q->IsEmpty()) return;
    // A closed note is refused only if the company's parameter is O and the note's category has
    // physical reception. A missing category or parameter row reads as null and does not refuse.
    if (q->FieldByName("SITUACAO")->AsString() == "F" && q->FieldByName("RECEPCAO_FISICA")->AsString() == "O" &&
        q->FieldByName("POSSUI_RECEPCAO_FISICA")->AsInteger() == 1) {
        MessageDlg("Documento Inválido! Nota Entrada informada já está Fechada. Por favor, verifique!", mtWarning,
                   mbOK);
        limpa();
        // Runs the exit handler again, now that the entity code is empty, so that it works on the
        // cleared value.
        DBEdt_EntidadeExit(DBEdt_Entidade);
        Abort();
    }
    o->FieldByName("SERIE")->SetValue(q->FieldByName("SERIE")->Value());
}

// Counterpart for type N: the key must lead to an outgoing note of the company that the key's
// document identifies, and the order is then tied to that note.
void TF_OrdemRecebimentoDetalhe::PreencheDadosChaveNFeCancelada() {
    if (!Editando()) return;
    TQuery* o = Ordem();
    const std::string chave = Trim(o->FieldByName("CHAVE_ACESSO_NFE")->AsString());
    const std::string documento = Trecho(chave, 7, 20);
    Variant entidade = EntidadePorDocumento(documento);
    if (entidade.IsNull()) {
        std::string cnpj = documento;
        FormataCNPJ(cnpj);
        MessageDlg("Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (" + cnpj +
                       "). Por favor, verifique!",
                   mtError, mbOK);
        o->FieldByName("NUMERO_NOTA_ENTRADA")->Clear();
        o->FieldByName("SERIE")->Clear();
        o->FieldByName("CODIGO_ENTIDADE")->Clear();
        Abort();
    }
    const std::string nota = Trecho(chave, 26, 34);
    // Here number and series stay as text with their zeros, for example 000001234 and 001; the row
    // found below replaces the series.
    o->FieldByName("NOTA_SAIDA")->SetAsString(nota);
    o->FieldByName("SERIE")->SetAsString(Trecho(chave, 23, 25));
    o->FieldByName("CODIGO_ENTIDADE")->SetValue(entidade);
    DBEdt_EntidadeExit(DBEdt_Entidade);
    if (Trim(nota).empty()) return;

    bool exige = FLista->Parametro("EXIGE_RECEPCAO_CANCELAMENTO") == 1;
    // Both series are padded to three places, so a stored 1 matches 001 from the key. The company
    // is found by comparing its CGC with the entity's CPF_CNPJ.
    auto q =
        kit::CallQuery({std::string("SELECT /*PRG#7822*/ N.NOTA_SAIDA, N.SERIE, N.SEQUENCIAL_NOTA_SAIDA\n"
                                    "  FROM KORVA_MAT.NOTA_SAIDA N\n"
                                    " WHERE ") +
                        (exige ? "N.SITUACAO IN ('I', 'R')" : "N.SITUACAO = 'C'") +
                        "\n"
                        "   AND LPAD(N.SERIE, 3, '0') = LPAD(:serie, 3, '0')\n"
                        "   AND N.NOTA_SAIDA = :nota_saida\n"
                        "   AND N.CODIGO_EMPRESA IN (SELECT EM.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA EM\n"
                        "                             WHERE EM.CGC = (SELECT E.CPF_CNPJ FROM KORVA_VEN.ENTIDADE E\n"
                        "                                              WHERE E.CODIGO_ENTIDADE = :codigo_entidade))"});
    q->ParamByName("serie")->SetValue(o->FieldByName("SERIE")->Value());
    q->ParamByName("nota_saida")->SetAsString(nota);
    q->ParamByName("codigo_entidade")->SetValue(entidade);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Documento Fiscal " + nota + ", não localizado. O Documento deverá estar " +
                       (exige ? "Autorizado ou Denegado." : "Cancelado."),
                   mtError, mbOK);
        Abort();
    }
    // The note's own values now replace those cut from the key. Its number also goes into
    // NUMERO_NOTA_ENTRADA, the field that the consistency and closing queries take as their
    // document number.
    o->FieldByName("SERIE_NOTA_SAIDA")->SetValue(q->FieldByName("SERIE")->Value());
    o->FieldByName("SERIE")->SetValue(q->FieldByName("SERIE")->Value());
    o->FieldByName("SEQUENCIAL_NOTA_SAIDA")->SetValue(q->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value());
    o->FieldByName("NUMERO_NOTA_ENTRADA")->SetValue(q->FieldByName("NOTA_SAIDA")->Value());
    o->FieldByName("DOCUMENTO")->SetValue(q->FieldByName("NOTA_SAIDA")->Value());
}
