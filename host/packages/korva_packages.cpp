#include "host/packages/korva_packages.h"

#include "host/schema/schema_loader.h"

namespace host {

using dbengine::Routine;
using dbengine::Session;
using dbengine::Value;

namespace {

constexpr const char* kPendingCount = "PKG_INCONSISTENCIA_CONTABIL.COUNT";

std::string PendingKey(int64_t i, const char* field) {
    return "PKG_INCONSISTENCIA_CONTABIL." + std::to_string(i) + "." + field;
}

// A right of the session's user in the session's module; NULL when no row says anything.
Value Right(Session& s, const char* column) {
    Value modulo = s.GetState("MODULO");
    if (modulo.IsNull()) return Value();
    return s.QueryValue(std::string("SELECT ") + column +
                            " FROM KORVA.DIREITO_USUARIO WHERE USUARIO = :USUARIO AND CODIGO_MODULO = :MODULO",
                        {{"USUARIO", Value::Text(s.User())}, {"MODULO", modulo}});
}

// The text for the user: an application error's own message, or the database's text without the
// technical prefix of the first line.
Value MensagemErro(const Value& in) {
    if (in.IsNull()) return Value();
    std::string text = in.AsText();
    size_t p = text.find("ORA-");
    if (p == std::string::npos) return Value::Text(text);
    std::string rest = text.substr(p);
    size_t colon = rest.find(": ");
    if (colon == std::string::npos || colon > 10) return Value::Text(text);
    std::string message = rest.substr(colon + 2);
    size_t next = message.find("\nORA-");
    if (next != std::string::npos) message = message.substr(0, next);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return Value::Text(message);
}

}  // namespace

void NotaInconsistencia(Session& s, const Inconsistencia& item) {
    Value count = s.GetState(kPendingCount);
    int64_t n = count.IsNull() ? 0 : count.AsInteger();
    s.SetState(PendingKey(n, "EMPRESA"), Value::Integer(item.CodigoEmpresa));
    s.SetState(PendingKey(n, "DATA"), Value::Date(item.Data));
    s.SetState(PendingKey(n, "CHAVE"), Value::Text(item.Chave));
    s.SetState(PendingKey(n, "ESPECIE"), Value::Text(item.Especie));
    s.SetState(PendingKey(n, "DOCUMENTO"), Value::Text(item.Documento));
    s.SetState(PendingKey(n, "DESCRICAO"), Value::Text(item.DescricaoErro));
    s.SetState(kPendingCount, Value::Integer(n + 1));
}

void RegisterKorvaPackages(dbengine::Database& db) {
    db.RegisterRoutine(
        {"KORVA.PKG_KORVA.SET_EMPRESA", false, {dbengine::ArgMode::In}, [](Session& s, std::vector<Value>& a) {
             s.SetState("EMPRESA", a[0].IsNull() ? Value() : Value::Integer(a[0].AsInteger()));
             return Value();
         }});
    db.RegisterRoutine({"KORVA.PKG_KORVA.GET_EMPRESA", true, {}, [](Session& s, std::vector<Value>&) {
                            return s.GetState("EMPRESA");
                        }});
    // The module the host opened for the user; the rights functions answer for it.
    db.RegisterRoutine(
        {"KORVA.PKG_KORVA.SET_MODULO", false, {dbengine::ArgMode::In}, [](Session& s, std::vector<Value>& a) {
             s.SetState("MODULO", a[0].IsNull() ? Value() : Value::Integer(a[0].AsInteger()));
             return Value();
         }});
    db.RegisterRoutine({"KORVA.PKG_KORVA.GET_NO_INSERT", true, {}, [](Session& s, std::vector<Value>&) {
                            return Right(s, "NO_INSERT");
                        }});
    db.RegisterRoutine({"KORVA.PKG_KORVA.GET_NO_UPDATE", true, {}, [](Session& s, std::vector<Value>&) {
                            return Right(s, "NO_UPDATE");
                        }});
    db.RegisterRoutine({"KORVA.PKG_KORVA.GET_NO_DELETE", true, {}, [](Session& s, std::vector<Value>&) {
                            return Right(s, "NO_DELETE");
                        }});
    db.RegisterRoutine(
        {"KORVA.PKG_ERRO.MENSAGEM_ERRO", true, {dbengine::ArgMode::In}, [](Session&, std::vector<Value>& a) {
             return MensagemErro(a[0]);
         }});
    db.RegisterRoutine({"KORVA.SET_NLS_PARAMETERS", false, {}, [](Session& s, std::vector<Value>&) {
                            s.SetState("NLS_DATE_FORMAT", Value::Text("DD/MM/YYYY"));
                            s.SetState("NLS_NUMERIC_CHARACTERS", Value::Text(",."));
                            return Value();
                        }});
    // The characters of a text that are not digits, in order (NULL when none is left).
    db.RegisterRoutine({"KORVA.SO_CARACTER", true, {dbengine::ArgMode::In}, [](Session&, std::vector<Value>& a) {
                            if (a[0].IsNull()) return Value();
                            std::string out;
                            for (char c : a[0].AsText())
                                if (c < '0' || c > '9') out.push_back(c);
                            return out.empty() ? Value() : Value::Text(out);
                        }});
    // 1 when the session's user may see the company, else 0.
    db.RegisterRoutine(
        {"KORVA.PERMISSAO_EMPRESA", true, {dbengine::ArgMode::In}, [](Session& s, std::vector<Value>& a) {
             if (a[0].IsNull()) return Value::Integer(0);
             Value found = s.QueryValue(
                 "SELECT COUNT(*) FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = :USUARIO "
                 "AND CODIGO_EMPRESA = :EMPRESA",
                 {{"USUARIO", Value::Text(s.User())}, {"EMPRESA", a[0]}});
             return Value::Integer(!found.IsNull() && found.AsInteger() > 0 ? 1 : 0);
         }});
    // A new layout with the given description and format, its flags taken from the source (never
    // internal), and copies of the source's field rows in their order.
    db.RegisterRoutine({"KORVA_VEN.PKG_LAYOUT_ARQUIVO_EXP_REC.COPIARLAYOUTARQUIVO",
                        false,
                        {dbengine::ArgMode::In, dbengine::ArgMode::In, dbengine::ArgMode::In},
                        [](Session& s, std::vector<Value>& a) {
                            const Value id =
                                s.QueryValue("SELECT KORVA_VEN.SQ_LAYOUT_ARQUIVO_EXP_REC.NEXTVAL FROM DUAL");
                            s.Execute(
                                "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, "
                                "EXPEDICAO, RECEPCAO, FORMATO, ATIVO, USO_INTERNO) "
                                "SELECT :ID, :DESCRICAO, EXPEDICAO, RECEPCAO, :FORMATO, ATIVO, 0 "
                                "FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ORIGEM",
                                {{"ID", id}, {"DESCRICAO", a[1]}, {"FORMATO", a[2]}, {"ORIGEM", a[0]}});
                            s.Execute(
                                "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, "
                                "ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, ORDEM) "
                                "SELECT KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS.NEXTVAL, :ID, CAMPO, FORMATO, ORDEM "
                                "FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ORIGEM "
                                "ORDER BY ORDEM",
                                {{"ID", id}, {"ORIGEM", a[0]}});
                            return Value();
                        }});
    db.RegisterRoutine(
        {"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", false, {}, [](Session& s, std::vector<Value>&) {
             Value count = s.GetState(kPendingCount);
             int64_t n = count.IsNull() ? 0 : count.AsInteger();
             for (int64_t i = 0; i < n; ++i)
                 s.Execute(
                     "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, "
                     "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (:E, :D, :C, :S, :O, :R)",
                     {{"E", s.GetState(PendingKey(i, "EMPRESA"))},
                      {"D", s.GetState(PendingKey(i, "DATA"))},
                      {"C", s.GetState(PendingKey(i, "CHAVE"))},
                      {"S", s.GetState(PendingKey(i, "ESPECIE"))},
                      {"O", s.GetState(PendingKey(i, "DOCUMENTO"))},
                      {"R", s.GetState(PendingKey(i, "DESCRICAO"))}});
             return Value();
         }});
    db.RegisterRoutine(
        {"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", false, {}, [](Session& s, std::vector<Value>&) {
             s.SetState(kPendingCount, Value::Integer(0));
             return Value();
         }});
}

void RegisterProjectPackages(dbengine::Database& db) {
    RegisterKorvaPackages(db);
    RegisterReceiptPackages(db);
    RegisterNotaEntradaFunctions(db);
    RegisterProductPackages(db);
    RegisterBarcodeFunctions(db);
    RegisterProductTriggers(db);
    RegisterCertificateFunctions(db);
}

}  // namespace host
