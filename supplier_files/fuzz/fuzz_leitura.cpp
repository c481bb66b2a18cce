#include "supplier_files/fuzz/fuzz_leitura.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "host/schema/schema_loader.h"
#include "platform/db/database.h"
#include "platform/rtl/ansi_file.h"
#include "platform/rtl/strutils.h"
#include "supplier_files/ConsultasLeitorBanco.h"

namespace fuzz_leitura {

namespace {

// Far above any message a reader writes, far below a field the size of the input.
constexpr int kMensagemMaxima = 2000;

[[noreturn]] void Achado(const std::string& o_que) {
    std::fprintf(stderr, "fuzz finding: %s\n", o_que.c_str());
    std::abort();
}

class Verificacoes : public VerificacoesImportacao {
public:
    std::string CaixaJaImportada(const std::string& numero, const std::string& citado, int, TEscopoCaixa) override {
        return numero == "0000000001" ? "A Caixa número (" + citado + ") já foi importada no arquivo (antes.txt)" : "";
    }
    std::optional<double> ProdutoFornecedor(const std::string& codigo) override {
        static const std::map<std::string, double> kProdutos = {{"00123", 501}, {"00124", 502}, {"BOX001", 9}};
        const auto it = kProdutos.find(codigo);
        if (it == kProdutos.end()) return std::nullopt;
        return it->second;
    }
};

// The field query and dates on the database; the integration from a fixed set.
class Consultas : public TConsultasLeitorBanco {
public:
    bool FornecedorIntegrado(const std::string& cnpj) override { return cnpj == "12345678000195"; }
    bool EspecieIntegrada(const std::string& cnpj, double especie) override {
        return FornecedorIntegrado(cnpj) && especie == 1;
    }
    bool IdadeIntegrada(const std::string& cnpj, double idade) override {
        return FornecedorIntegrado(cnpj) && idade == 2;
    }
};

class Lista : public ListaInconsistencias {
public:
    void GravaInconsistencia(int, int, const std::string& arquivo, const std::string&, const std::string&,
                             const std::string& erro) override {
        if (arquivo.empty() || erro.empty()) Achado("an inconsistency without file or message");
    }
};

struct Banco {
    Banco() : db(host::NewProjectDatabase()), sessao(db->ConnectOwner()), database(nullptr) {
        database.SetDatabaseName("Data_Base");
        database.SetHandle(sessao.get());
        sessao->Execute(
            "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, FORMATO, "
            "USO_INTERNO) VALUES (1, 'Fuzz', 'P', 0)");
    }
    std::unique_ptr<dbengine::Database> db;
    std::unique_ptr<dbengine::Session> sessao;
    TDatabase database;
};

Banco& Base() {
    static Banco banco;
    return banco;
}

// The layout's field rows from a line "CODE=MASK|CODE=MASK...", at most 64 of them, code and mask cut to
// the 50 characters their columns hold (what the layout editor can store).
void GravaCampos(const std::string& linha, const char* formato) {
    dbengine::Session& s = *Base().sessao;
    s.Execute("DELETE FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS");
    s.Execute("UPDATE KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC SET FORMATO = :F", {{"F", dbengine::Value::Text(formato)}});
    size_t inicio = 0;
    for (int ordem = 1; ordem <= 64 && inicio <= linha.size(); ++ordem) {
        size_t fim = linha.find('|', inicio);
        if (fim == std::string::npos) fim = linha.size();
        const std::string campo = linha.substr(inicio, fim - inicio);
        const size_t igual = campo.find('=');
        s.Execute(
            "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, "
            "CAMPO, FORMATO, ORDEM) VALUES (:O, 1, :C, :M, :O)",
            {{"O", dbengine::Value::Integer(ordem)},
             {"C", dbengine::Value::Text(Copy(campo.substr(0, igual), 1, 50))},
             {"M", dbengine::Value::Text(igual == std::string::npos ? "" : Copy(campo.substr(igual + 1), 1, 50))}});
        inicio = fim + 1;
    }
}

void VerificaItens(const TItensImportados& itens) {
    for (const auto& item : itens) {
        if (item.empty()) Achado("a row without columns");
        for (const auto& c : item) {
            const TVarType t = c.Valor.VarType();
            if (c.Coluna.empty()) Achado("a column without name");
            if (t == varDouble && !std::isfinite(c.Valor.AsDouble())) Achado("a number that is not finite");
            if (t != varNull && t != varDouble && t != varDate && !c.Valor.IsString())
                Achado("a value of kind " + std::to_string(t) + " in " + c.Coluna);
        }
    }
}

}  // namespace

void Le(Leitor leitor, const uint8_t* data, size_t size, const char* nome, Entrada entrada, const char* formato) {
    Base();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TContextoLeitura contexto;
    contexto.NomeArquivo = nome;
    contexto.IdLayout = 1;
    if (entrada != Entrada::Linhas) {
        const size_t fim = bytes.find('\n');
        std::string campos = bytes.substr(0, fim);
        if (!campos.empty() && campos.back() == '\r') campos.pop_back();
        GravaCampos(Utf8OrWin1252(campos), formato);
        bytes = fim == std::string::npos ? std::string() : bytes.substr(fim + 1);
    }
    if (entrada == Entrada::CamposEJson)
        contexto.Texto = bytes;
    else
        contexto.Linhas = SplitWin1252Lines(bytes);
    Verificacoes verificacoes;
    Consultas consultas;
    Lista lista;
    contexto.Verificacoes = &verificacoes;
    contexto.Consultas = &consultas;
    contexto.Inconsistencias = &lista;
    try {
        VerificaItens(leitor(contexto));
    } catch (const ELeituraArquivo& e) {
        if (e.Message.empty()) Achado("a failure without text");
        // Messages quote the file's values cut short, so no field makes a message of its own size.
        if (Length(e.Message) > kMensagemMaxima)
            Achado("a failure text of " + std::to_string(Length(e.Message)) + " characters");
    }
}

}  // namespace fuzz_leitura
