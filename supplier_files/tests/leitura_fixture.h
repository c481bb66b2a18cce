#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "supplier_files/ConsultasLeitorBanco.h"
#include "supplier_files/LeituraArquivo.h"
#include "testkit/fresh_database.h"

#include <gtest/gtest.h>

// The import frame as the readers see it: stored boxes and supplier products from in-memory sets, the
// inconsistency list recorded, the reader's own queries on a fresh database under "Data_Base".
struct Inconsistencia {
    int Linha;
    std::string Posicao, Conteudo, Erro;
};

class VerificacoesMemoria : public VerificacoesImportacao {
public:
    std::map<std::string, std::string> CaixasGravadas;  // box number -> file name
    std::map<std::string, double> Produtos;             // supplier code -> product
    std::vector<TEscopoCaixa> Escopos;

    std::string CaixaJaImportada(const std::string& numero, const std::string& numero_citado, int,
                                 TEscopoCaixa escopo) override {
        Escopos.push_back(escopo);
        auto it = CaixasGravadas.find(numero);
        if (it == CaixasGravadas.end()) return "";
        return "A Caixa número (" + numero_citado + ") já foi importada no arquivo (" + it->second + ")";
    }
    std::optional<double> ProdutoFornecedor(const std::string& codigo) override {
        auto it = Produtos.find(codigo);
        if (it == Produtos.end()) return std::nullopt;
        return it->second;
    }
};

class ListaMemoria : public ListaInconsistencias {
public:
    std::vector<Inconsistencia> Itens;
    void GravaInconsistencia(int id_arquivo, int linha, const std::string& arquivo, const std::string& posicao,
                             const std::string& conteudo, const std::string& erro) override {
        EXPECT_EQ(id_arquivo, 0);
        EXPECT_FALSE(arquivo.empty());
        Itens.push_back({linha, posicao, conteudo, erro});
    }
};

// The status line and the progress bar as a reading left them.
class ProgressoMemoria : public ProgressoLeitura {
public:
    std::string Texto;
    int Atual = 0;
    void Status(const std::string& texto) override { Texto = texto; }
    void Maximo(int) override {}
    void Posicao(int posicao) override { Atual = posicao; }
    void Passo() override { ++Atual; }
};

// What a reading gave: the rows, or the failure's text.
struct Resultado {
    TItensImportados Itens;
    std::optional<std::string> Falha;
};

using Leitor = TItensImportados (*)(const TContextoLeitura&);
using Campos = std::vector<std::pair<std::string, std::string>>;  // a configured layout's codes and masks

// A line of the given length with each text placed at its 1-based position.
inline std::string LinhaFixa(int tamanho, const std::map<int, std::string>& campos) {
    std::string linha(static_cast<size_t>(tamanho), ' ');
    for (const auto& [posicao, texto] : campos) linha.replace(static_cast<size_t>(posicao - 1), texto.size(), texto);
    return linha;
}

// A field of a fixed-width layout: its positions, a valid value, the run of zeros that counts as missing
// ("" when only blanks do; nullptr for a field without a check) and the check's message.
struct CampoPosicional {
    int Primeira, Ultima;
    const char* Valor;
    const char* Zeros;
    const char* Mensagem;
};

// A line of the layout with every field that fits valid, then the replaced ones.
inline std::string LinhaPosicional(const std::vector<CampoPosicional>& campos, int tamanho,
                                   const std::map<int, std::string>& trocas) {
    std::map<int, std::string> textos;
    for (const auto& c : campos)
        if (c.Primeira + static_cast<int>(std::string(c.Valor).size()) - 1 <= tamanho) textos[c.Primeira] = c.Valor;
    for (const auto& [p, v] : trocas) textos[p] = v;
    return LinhaFixa(tamanho, textos);
}

struct LeituraTest : testing::Test {
    void SetUp() override {
        db = std::make_unique<TDatabase>(nullptr);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(&fresh.Session());
        verificacoes.Produtos = {{"00123", 501}, {"00124", 502}, {"000000000123", 503}};
    }
    void TearDown() override { db.reset(); }

    Resultado Ler(Leitor leitor, const std::vector<std::string>& linhas, const std::string& nome = "arquivo.TXT",
                  int id_layout = 0, const std::string& texto = "") {
        lista.Itens.clear();
        TContextoLeitura c;
        c.NomeArquivo = nome;
        c.Linhas = linhas;
        c.Texto = texto;
        c.Documento = 4321;
        c.Serie = 2;
        c.Fornecedor = 100;
        c.IdLayout = id_layout;
        c.Verificacoes = &verificacoes;
        c.Consultas = &consultas;
        c.Inconsistencias = &lista;
        c.Progresso = &progresso;
        Resultado r;
        try {
            r.Itens = leitor(c);
        } catch (const ELeituraArquivo& e) {
            r.Falha = e.Message;
        }
        return r;
    }

    // Every checked field, blank and as its zeros, in the second line of a file: the file is refused and
    // the field's inconsistency comes first (alone with `so_essa`), with its position, trimmed content and
    // message.
    void EsperaCamposAusentes(Leitor leitor, const std::vector<CampoPosicional>& campos, int tamanho,
                              const std::string& nome, bool so_essa = false) {
        for (const auto& c : campos) {
            if (!c.Zeros) continue;
            const std::string posicao = TextoPosicao(c.Primeira, c.Ultima);
            for (const std::string& vazio :
                 {std::string(static_cast<size_t>(c.Ultima - c.Primeira + 1), ' '), std::string(c.Zeros)}) {
                if (vazio.empty()) continue;
                SCOPED_TRACE(posicao + " as '" + vazio + "'");
                const Resultado r =
                    Ler(leitor,
                        {LinhaPosicional(campos, tamanho, {}), LinhaPosicional(campos, tamanho, {{c.Primeira, vazio}})},
                        nome);
                EXPECT_EQ(r.Falha.value_or(""), kInconsistenciasPadrao);
                EXPECT_TRUE(r.Itens.empty());
                ASSERT_GE(lista.Itens.size(), 1u);
                if (so_essa) {
                    EXPECT_EQ(lista.Itens.size(), 1u);
                }
                EXPECT_EQ(lista.Itens[0].Linha, 2);
                EXPECT_EQ(lista.Itens[0].Posicao, posicao);
                EXPECT_EQ(lista.Itens[0].Conteudo, Trim(vazio));
                EXPECT_EQ(lista.Itens[0].Erro, c.Mensagem);
            }
        }
    }

    // A configured layout of the format with its fields in order; returns its id.
    int Layout(const std::string& formato, const Campos& campos) {
        const int id = ++FUltimoLayout;
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, FORMATO, "
            "USO_INTERNO) VALUES (:ID, 'Teste', :F, 0)",
            {{"ID", dbengine::Value::Integer(id)}, {"F", dbengine::Value::Text(formato)}});
        int ordem = 0;
        for (const auto& [campo, mascara] : campos)
            fresh.Exec(
                "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, "
                "ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, ORDEM) VALUES "
                "(KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS.NEXTVAL, :ID, :C, :M, :O)",
                {{"ID", dbengine::Value::Integer(id)},
                 {"C", dbengine::Value::Text(campo)},
                 {"M", dbengine::Value::Text(mascara)},
                 {"O", dbengine::Value::Integer(++ordem)}});
        return id;
    }

    testkit::FreshDatabase fresh;
    std::unique_ptr<TDatabase> db;
    VerificacoesMemoria verificacoes;
    TConsultasLeitorBanco consultas;
    ListaMemoria lista;
    ProgressoMemoria progresso;
    int FUltimoLayout = 0;
};

// A column of a row; fails the test when the row lacks it.
inline Variant Coluna(const TItemImportado& item, const std::string& nome) {
    for (const auto& c : item)
        if (c.Coluna == nome) return c.Valor;
    ADD_FAILURE() << "no column " << nome;
    return Variant();
}
inline bool TemColuna(const TItemImportado& item, const std::string& nome) {
    for (const auto& c : item)
        if (c.Coluna == nome) return true;
    return false;
}

inline TDateTime Dia(int d, int m, int a) {
    return EncodeDate(a, m, d);
}
