#include "print/entry_invoice/U_AtribuiNumeroNotaEntrada.h"

#include <exception>
#include <vector>

#include "framework/kit/query.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/hostapi/nota_entrada.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace {

// The dataset states of the class library in which a record is already being changed.
constexpr int kEditando = 2;
constexpr int kInserindo = 3;

// The next number: 1000000, 2000000 ... (six zeros at the end) are never given.
double SaltaMilhao(double numero) {
    const std::string texto = FloatToStr(numero);
    if (Length(texto) > 6 && StrToFloat(Copy(texto, Length(texto) - 5, 6)) == 0) return numero + 1;
    return numero;
}

std::string ComTag(const char* inicio, const char* tag, const char* resto) {
    return std::string(inicio) + (*tag ? std::string(tag) + " " : std::string()) + resto;
}

// The invoice, its company's sequence and its own stock-ledger rows take the number. Only this invoice's
// ledger rows: the items' materials also have rows of other documents, whose history stays theirs.
std::vector<std::string> Gravacao(const char* tag, bool propriedade) {
    std::vector<std::string> l = {
        " BEGIN  ",
        ComTag(" UPDATE ", tag, "KORVA_MAT.NOTA_SAIDA_SEQUENCIA "),
        "    SET SEQUENCIA_NOTA = :nota     ",
        "  WHERE CODIGO_EMPRESA = :empresa; ",
        " UPDATE KORVA_MAT.NOTA_ENTRADA ",
        "    SET USO_INTERNO  = 'I',  ",
    };
    if (propriedade) {
        l.push_back("        NOTA_ENTRADA = :nota,  ");
        l.push_back("        ID_PROPRIEDADE_RURAL = :id_propriedade_rural ");
    } else {
        l.push_back("        NOTA_ENTRADA = :nota   ");
    }
    l.insert(l.end(), {"  WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; ",
                       " UPDATE KORVA_MAT.CONTA_CORRENTE_ESTOQUE ", "    SET DOCUMENTO = :documento ",
                       "  WHERE SEQUENCIAL_MATERIAL IN ( SELECT SEQUENCIAL_MATERIAL FROM KORVA_MAT.ITEM_ENTRADA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) ",
                       "    AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; ", " END;          "});
    return l;
}

}  // namespace

std::string MsgSequenciaNaoCadastrada(double empresa) {
    return "Sequência de notas não cadastrada para a empresa " + FloatToStr(empresa) + ".";
}

std::string NumeroImpresso(double numero) {
    const std::string texto = FloatToStr(numero);
    return Length(texto) > 6 ? Copy(texto, Length(texto) - 5, 6) : texto;
}

double AtribuiNumeroNotaEntrada(TComponent* owner, TQuery& nota, TDadosNotaEntrada& dados,
                                const OpcoesNumeracao& opcoes) {
    if (!nota.FieldByName("USO_INTERNO")->IsNull()) return nota.FieldByName("NOTA_ENTRADA")->AsFloat();
    TNotaEntradaDataSet& copia = dados.nota();
    // Committing or cancelling the copy's cached updates below would apply or drop the clerk's unsaved
    // changes with the number.
    if (copia.UpdatesPending()) throw Exception(kMsgNotaComAlteracoes);
    const double empresa = nota.FieldByName("CODIGO_EMPRESA")->AsFloat();
    const double sequencial = nota.FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    const bool propriedade = opcoes.Propriedade && !opcoes.Propriedade->Eof();

    TDatabase* database = Session()->OpenDatabase("Data_Base");
    if (!database->InTransaction()) database->StartTransaction();
    double numero = 0;
    {
        // A failure rolls the transaction back and drops the copy's changes; the first failure is the one that
        // passes on, and each undo runs even when the other fails.
        vcl::ScopeFail cancela([&] { copia.CancelUpdates(); });
        vcl::ScopeFail desfaz([&] {
            if (database->InTransaction()) database->Rollback();
        });
        // The lock holds until the transaction ends: another workstation numbering an invoice waits here
        // (up to the engine's lock wait) and then reads the number this one wrote.
        kit::CallQuery({"Begin ", "lock table korva_mat.nota_saida_sequencia in exclusive mode; ", "End; "})->ExecSQL();
        {
            auto proxima =
                kit::CallQuery({ComTag("Select ", opcoes.Tag, "Max(sequencia_nota) + 1 proxima_nota "),
                                "  from korva_mat.nota_saida_sequencia ", " where codigo_empresa = :empresa "},
                               nullptr);
            proxima->ParamByName("empresa")->SetAsFloat(empresa);
            proxima->Open();
            // Without sequence rows the company has no number to give; numbering the invoice 0 would
            // mark it printed under a number that the next invoice of the company could take too.
            if (proxima->FieldByName("proxima_nota")->IsNull()) throw Exception(MsgSequenciaNaoCadastrada(empresa));
            numero = SaltaMilhao(proxima->FieldByName("proxima_nota")->AsFloat());
        }
        if (copia.State() != kEditando && copia.State() != kInserindo) copia.Edit();
        copia.SetFieldAsFloat("nota_entrada", numero);
        copia.Post();

        auto grava = kit::CallQuery(Gravacao(opcoes.Tag, propriedade), owner);
        grava->ParamByName("nota")->SetAsFloat(numero);
        grava->ParamByName("empresa")->SetAsFloat(empresa);
        grava->ParamByName("sequencial_nota_entrada")->SetAsFloat(sequencial);
        grava->ParamByName("documento")->SetAsFloat(numero);
        if (propriedade)
            grava->ParamByName("id_propriedade_rural")
                ->SetAsFloat(opcoes.Propriedade->FieldByName("id_propriedade_rural")->AsFloat());
        grava->ExecSQL();
        if (database->InTransaction()) database->Commit();
    }
    copia.CommitUpdates();
    return numero;
}
