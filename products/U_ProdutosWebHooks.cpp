#include "products/U_ProdutosWebHooks.h"

#include <charconv>
#include <memory>
#include <system_error>

#include "framework/U_Conexao.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

TProdutos::TProdutos(TComponent* AOwner) : TDataModule(AOwner) {
    SetName("Produtos");
    TCadastroProduto = kit::Query(
        *this, "TCadastroProduto",
        {"select /*PRG# 1737*/ p.codigo_produto,", "       p.descricao nome,", "       'P' tipo,",
         "       p.codigo_unidade_medida,", "       p.codigo_almoxarifado,", "       p.codigo_familia,",
         "       p.codigo_grupo", "  from korva_ven.produto p", " where p.sequencial_produto = :sequencial_produto"});
}

TJSONObject TProdutos::DadosRegistro(const TDataSet& ADataSet) {
    TJSONObject dados;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const TField* f = ADataSet.Fields()[i];
        const std::string nome = LowerCase(f->FieldName());
        switch (f->DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftAutoInc:
            case ftLargeint:
                dados.AddPair(nome, f->IsNull() ? std::int64_t{0} : f->AsLargeInt());
                break;
            case ftFloat:
            case ftCurrency:
                dados.AddPair(nome, f->IsNull() ? 0.0 : f->AsFloat());
                break;
            case ftBCD:
            case ftFMTBcd:
                if (f->IsNull())
                    dados.AddPairNull(nome);
                else
                    dados.AddPair(nome, f->AsFloat());
                break;
            default:
                dados.AddPair(nome, f->AsString());
                break;
        }
    }
    return dados;
}

std::int64_t TProdutos::IdIntegracao(const std::string& ACodigo) {
    // The member is a JSON number: a code with anything but digits has no such form, and a code longer
    // than a whole number the peer can hold would arrive changed.
    std::int64_t numero = 0;
    const char* fim = ACodigo.data() + ACodigo.size();
    const bool digitos = !ACodigo.empty() && ACodigo.find_first_not_of("0123456789") == std::string::npos;
    const auto lido = digitos ? std::from_chars(ACodigo.data(), fim, numero) : std::from_chars_result{};
    if (!digitos || lido.ec != std::errc() || lido.ptr != fim)
        throw Exception("Código do produto inválido para a integração: " + ACodigo);
    return numero;
}

std::string TProdutos::Post_Produto_Novo(const std::string& ASequencial_Produto, const std::string& AOperacao,
                                         const std::string& AJsonRetorno) {
    vcl::Owned<TConexao> conexao(vcl::CreateForm<TConexao>(nullptr));
    if (!conexao->RecursoHabilitado(kApi, kRecurso)) return "OK";
    try {
        TCadastroProduto->Close();
        TCadastroProduto->ParamByName("sequencial_produto")->SetAsFloat(StrToFloatDef(ASequencial_Produto, 0));
        TCadastroProduto->Open();
        if (TCadastroProduto->IsEmpty()) throw Exception("Produto não foi encontrado, Verifique.");
        const std::string codigo = TCadastroProduto->FieldByName("codigo_produto")->AsString();

        TJSONObject envelope;
        envelope.AddPair("documento", kRecurso);
        envelope.AddPair("operacao", TConexao::RetornaOperacao(AOperacao));
        envelope.AddPair("id_integracao", IdIntegracao(codigo));
        envelope.AddPair("dados", DadosRegistro(*TCadastroProduto));
        TCadastroProduto->Close();

        const std::string servico = conexao->RetornaNomeServico(kApi, kRecurso);
        int status = 0;
        // Inserts and updates alike go as a POST; the envelope's operacao tells them apart.
        return conexao->RequestJson(kApi, "I", servico, codigo, envelope, status, AOperacao, AJsonRetorno);
    } catch (const std::exception& e) {
        TCadastroProduto->Close();
        return e.what();
    }
}
