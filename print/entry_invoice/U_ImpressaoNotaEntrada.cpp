#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

#include <algorithm>
#include <map>
#include <memory>

#include "framework/U_KORVA.h"
#include "framework/U_TextoImpressao.h"
#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/hostapi/nota_entrada.h"
#include "platform/hostapi/owner.h"
#include "platform/rtl/component.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extenso.h"
#include "platform/vcl/forms.h"

namespace {

// One layout printing one invoice: its queries by name, the running counter and the item area.
class ImpressaoNota {
public:
    ImpressaoNota(TComponent* owner, TRDprint* report, double key, const LayoutNotaEntrada& layout,
                  TDadosNotaEntrada* dados)
        : FOwner(owner), FReport(report), FKey(key), FLayout(layout), FDados(dados) {}

    TQuery& Consulta(const char* nome) {
        auto it = FAbertas.find(nome);
        if (it != FAbertas.end()) return *it->second;
        for (const auto& c : FLayout.Consultas) {
            if (std::string_view(c.Nome) != nome) continue;
            auto q = kit::CallQuery(c.Linhas, FOwner);
            if (c.Parametro)
                q->ParamByName(c.Parametro)
                    ->SetAsFloat(Consulta(FLayout.Consultas.front().Nome).FieldByName(c.CampoCabecalho)->AsFloat());
            else
                q->ParamByName(FLayout.ParametroChave)->SetAsFloat(FKey);
            for (const auto& [parametro, campo] : c.Contexto) {
                if (!FDados) throw Exception(std::string(FLayout.Rotina) + ": nota do host ausente");
                q->ParamByName(parametro)->SetAsFloat(FDados->nota().FieldAsFloat(campo));
            }
            q->Open();
            return *FAbertas.emplace(nome, std::move(q)).first->second;
        }
        throw Exception(std::string(FLayout.Rotina) + ": consulta " + nome + " não definida");
    }

    void Imprime() {
        TQuery& nota = Consulta(FLayout.Consultas.front().Nome);
        if (nota.Eof()) {
            AvisoNotaEntrada(kMsgNotaNaoEncontrada);
            Abort();
        }
        for (const auto& c : FLayout.Consultas)
            if (c.AntesDeAbrir) Consulta(c.Nome);

        FReport->SetTamanhoQteLinhas(FLayout.Linhas);
        FReport->SetTamanhoQteColunas(FLayout.Colunas);
        FReport->SetTamanhoQteLPP(FLayout.Lpp);
        FReport->SetFonteTamanhoPadrao(FLayout.Fonte);
        if (FLayout.Gerenciador) FReport->SetUsaGerenciadorImpr(*FLayout.Gerenciador);
        if (FLayout.Preview) FReport->OpcoesPreview().SetPreview(true);
        // The report this call opened is discarded on every way out that did not close it. Only a report
        // it opened is its own to discard: ABRIR refuses while another is open.
        bool aberto = FReport->ABRIR() != 0;
        vcl::ScopeExit descarta([&] {
            if (aberto) FReport->DESCARTAR();
        });
        if (FLayout.SetupAoAbrir && !FReport->SETUP()) Abort();

        for (const auto& b : FLayout.Blocos) Bloco(b, nota);

        FReport->NovaPagina();
        if (FReport->Tag() == 0) {
            FReport->SETUP();  // the answer is not consulted: the invoice prints either way
            FReport->SetTag(1);
        }
        aberto = false;
        // A report the printer or the file refused was not delivered: the component has shown why, and
        // the invoice stays unmarked so it can be printed again.
        if (!FReport->FECHAR()) Abort();
        MarcaNotaImpressa(FOwner, FKey, FLayout.Tag);
    }

private:
    void Bloco(const BlocoNota& b, TQuery& nota) {
        if (b.Inicio) FContador = b.Inicio;
        FContador += b.AvancoInicial;
        switch (b.Tipo) {
            case TipoBloco::Celulas:
                for (const auto& c : b.Celulas) Celula(c, nota, c.Linha);
                break;
            case TipoBloco::Linhas: {
                TQuery& q = Consulta(b.Consulta);
                const int maximo = b.Posicoes.empty() ? b.Maximo : static_cast<int>(b.Posicoes.size());
                int n = 0;
                for (q.First(); !q.Eof() && (maximo == 0 || n < maximo); q.Next(), ++n) {
                    if (!b.Posicoes.empty()) {
                        // A row with a place of its own: the counter moves as the place says.
                        const PosicaoLinha& p = b.Posicoes[n];
                        FContador += p.Avanco;
                        for (const auto& c : p.Celulas) Celula(c, q, FContador + c.Linha);
                        if (b.ContaArea) ++FArea;
                        continue;
                    }
                    Linha(b, n, [&](int linha) {
                        for (const auto& c : b.Celulas) Celula(c, q, linha + c.Linha);
                    });
                }
                break;
            }
            case TipoBloco::Pedacos: {
                int n = 0;
                auto pedacos = CortaTexto(TextoBloco(b, nota), b.Largura, b.Maximo);
                if (b.AparaUltimo && !pedacos.empty()) pedacos.back() = Trim(pedacos.back());
                for (const auto& pedaco : pedacos) {
                    if (pedaco.empty()) continue;
                    const std::string texto = b.RemoveAcentos ? RemoveAcentos(pedaco) : pedaco;
                    Linha(b, n++, [&](int linha) { FReport->IMP(linha, b.Coluna, texto, kCorPadrao); });
                }
                break;
            }
            case TipoBloco::VerificaArea:
                if (FArea > b.Limite) {
                    MessageDlg(kMsgMaisItens, mtInformation, TMsgDlgButtons(mbOK));
                    Abort();
                }
                break;
            case TipoBloco::Rotina: {
                ContextoBloco contexto{*FReport, nota, [this](const char* nome) -> TQuery& { return Consulta(nome); },
                                       FContador};
                b.Rotina(contexto, b);
                break;
            }
        }
    }

    template <class F>
    void Linha(const BlocoNota& b, int n, F&& imprime) {
        if (b.Avanco == AvancoContador::Antes || (b.Avanco == AvancoContador::AntesExcetoPrimeiro && n > 0))
            ++FContador;
        imprime(FContador);
        if (b.Avanco == AvancoContador::Depois) ++FContador;
        if (b.ContaArea) ++FArea;
    }

    std::string TextoBloco(const BlocoNota& b, TQuery& nota) {
        TField* f = nota.FieldByName(b.Campo);
        switch (b.Origem) {
            case OrigemTexto::JuntaLinhas:
                return JuntaLinhas(f->AsString());
            case OrigemTexto::Extenso: {
                auto extenso = std::make_unique<TExtenso>(nullptr);
                extenso->SetValor(f->AsFloat());
                return AnsiUpperCase(extenso->Texto());
            }
            case OrigemTexto::Campo:
                break;
        }
        return f->AsString();
    }

    void Celula(const CelulaNota& c, TQuery& q, int linha) { ImprimeCampoNota(*FReport, c, q, linha); }

    TComponent* FOwner;
    TRDprint* FReport;
    double FKey;
    const LayoutNotaEntrada& FLayout;
    TDadosNotaEntrada* FDados;
    std::map<std::string, std::unique_ptr<TQuery>, std::less<>> FAbertas;
    int FContador = 0;
    int FArea = 0;
};

}  // namespace

void ImprimeCelulaNota(TRDprint& report, const CelulaNota& c, int linha, std::string texto) {
    if (c.Primeiros) texto = Copy(texto, 1, c.Primeiros);
    if (c.SemAcentos) texto = RemoveAcentos(texto);
    if (c.Direita) texto = AlinhaDireita(texto, c.Direita);
    if (c.Completa) texto = CompletaEspacos(texto, c.Completa);
    if (c.Estilo < 0)
        report.IMP(linha, c.Coluna, texto, kCorPadrao);
    else
        report.IMPF(linha, c.Coluna, texto, static_cast<TFonteEstilo>(c.Estilo), kCorPadrao);
}

void ImprimeCampoNota(TRDprint& report, const CelulaNota& c, TQuery& q, int linha) {
    std::string texto = c.Literal;
    if (c.Campo) {
        TField* f = q.FieldByName(c.Campo);
        if (c.SoPositivo && !(f->AsFloat() > 0)) return;
        texto = c.Mascara ? FormatFloat(c.Mascara, f->AsFloat()) : f->AsString();
        if (c.Documento) texto = MascaraDocumento(texto);
    }
    if (*c.Antes) texto = c.Antes + texto;
    ImprimeCelulaNota(report, c, linha, std::move(texto));
}

std::string MascaraDocumento(std::string_view documento) {
    std::string d;
    for (char ch : documento)
        if (ch != '.' && ch != '-' && ch != '/') d += ch;
    auto p = [&](int de, int ate) { return Copy(d, de, ate - de + 1); };
    if (Length(d) > 11) return p(1, 2) + "." + p(3, 5) + "." + p(6, 8) + "/" + p(9, 12) + "-" + p(13, 14);
    return p(1, 3) + "." + p(4, 6) + "." + p(7, 9) + "-" + p(10, 11);
}

std::string CompletaEspacos(std::string_view texto, int largura) {
    const int falta = largura - Length(texto);
    return std::string(falta > 0 ? falta : 0, ' ') + std::string(texto);
}

std::vector<std::string> CortaTexto(std::string_view texto, int largura, int pedacos) {
    std::vector<std::string> out;
    for (int k = 0; k < pedacos; ++k) out.push_back(Copy(texto, k * largura + 1, largura));
    return out;
}

std::vector<std::string> LinhasGuardadas(std::string_view texto) {
    std::vector<std::string> out;
    if (texto.empty()) return out;
    for (size_t inicio = 0;;) {
        const size_t fim = texto.find('\n', inicio);
        std::string parte(texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
        if (!parte.empty() && parte.back() == '\r') parte.pop_back();
        out.push_back(std::move(parte));
        if (fim == std::string_view::npos) return out;
        inicio = fim + 1;
    }
}

void AvisoNotaEntrada(const std::string& mensagem) {
    Application->MessageBox(mensagem, kCaptionAdvertencia, MB_OK | MB_ICONWARNING);
}

void ImprimeLayoutNotaEntrada(TComponent* owner, TRDprint* report, double key, const LayoutNotaEntrada& layout,
                              TDadosNotaEntrada* dados) {
    ImpressaoNota(owner, report, key, layout, dados).Imprime();
}

namespace {

constexpr int kLinhasContinuo = 88;
constexpr int kColunaTransporte = 10;
constexpr int kLarguraObservacao = 130;
constexpr const char* kMascaraTransporte = "##,###,##0.00";
constexpr const char* kTransportar = "A TRANSPORTAR....           ";
constexpr const char* kTransporte = "DE TRANSPORTE....           ";

// The cell of a place, when the form has it.
void Lugar(std::vector<CelulaNota>& celulas, const LugarNota& l, CelulaNota c) {
    if (!l.Linha) return;
    c.Linha = l.Linha;
    c.Coluna = l.Coluna;
    c.Estilo = l.Estilo;
    celulas.push_back(c);
}

std::vector<CelulaNota> CelulasCabecalho(const CabecalhoContinuo& p) {
    using C = CelulaNota;
    std::vector<C> c;
    Lugar(c, p.Xx, C{.Literal = "XX"});
    Lugar(c, p.Numero, C{.Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota});
    Lugar(c, p.Natureza, C{.Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40});
    Lugar(c, p.CodigoNatureza, C{.Campo = "CODIGO_NATUREZA_OPERACAO"});
    Lugar(c, p.Fornecedor, C{.Campo = "RAZAO_SOCIAL_FORNECEDOR"});
    Lugar(c, p.Documento, C{.Campo = "CGC_FORNECEDOR", .Documento = true});
    Lugar(c, p.Emissao, C{.Campo = "DATA_EMISSAO"});
    Lugar(c, p.Endereco, C{.Campo = "ENDERECO_FORNECEDOR"});
    Lugar(c, p.Bairro, C{.Campo = "BAIRRO_FORNECEDOR"});
    Lugar(c, p.Cep, C{.Campo = "CEP_FORNECEDOR"});
    Lugar(c, p.Entrada, C{.Campo = "DATA_ENTRADA"});
    Lugar(c, p.Cidade, C{.Campo = "CIDADE_FORNECEDOR"});
    Lugar(c, p.Fone, C{.Campo = "FONE_FORNECEDOR"});
    Lugar(c, p.Uf, C{.Campo = "UF_FORNECEDOR"});
    Lugar(c, p.Ie, C{.Campo = "IE_FORNECEDOR"});
    Lugar(c, p.Hora, C{.Campo = "HORA_ENTRADA"});
    Lugar(c, p.NumeroBase, C{.Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota});
    return c;
}

std::vector<CelulaNota> CelulasItem(const ItemContinuo& p) {
    using C = CelulaNota;
    return {
        C{.Coluna = p.Codigo, .Campo = "CODIGO_MATERIAL"},
        C{.Coluna = p.Descricao, .Campo = "DESCRICAO", .Primeiros = 40},
        C{.Coluna = p.Unidade, .Campo = "UNIDADE_ENTRADA"},
        C{.Coluna = p.Quantidade, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
        C{.Coluna = p.Unitario, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
        C{.Coluna = p.Total, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
        C{.Coluna = p.Aliquota, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true},
    };
}

std::vector<CelulaNota> CelulasUltima(const UltimaContinuo& p) {
    using C = CelulaNota;
    std::vector<C> c;
    auto valor = [](const char* campo, int direita = 0) {
        return C{.Campo = campo, .Mascara = kMascaraValor, .Direita = direita};
    };
    Lugar(c, p.BaseIcms, valor("BASE_CALCULO_ICMS"));
    Lugar(c, p.ValorIcms, valor("VALOR_ICMS"));
    Lugar(c, p.Zero1, C{.Literal = "0,00"});
    Lugar(c, p.Zero2, C{.Literal = "0,00"});
    Lugar(c, p.TotalProdutos, valor("TOTAL_PRODUTOS", 10));
    Lugar(c, p.Frete, valor("FRETE"));
    Lugar(c, p.Zero3, C{.Literal = "0,00"});
    Lugar(c, p.Zero4, C{.Literal = "0,00"});
    Lugar(c, p.Ipi, valor("VALOR_IPI"));
    Lugar(c, p.ValorTotal, valor("VALOR_TOTAL", 10));
    Lugar(c, p.Transportadora, C{.Campo = "RAZAO_SOCIAL_TRANSPORTADORA"});
    Lugar(c, p.TipoFrete, C{.Campo = "TIPO_FRETE"});
    Lugar(c, p.Placa, C{.Campo = "PLACA_CAMINHAO"});
    Lugar(c, p.DocumentoTransportadora, C{.Campo = "CGC_TRANSPORTADORA", .Documento = true});
    Lugar(c, p.EnderecoTransportadora, C{.Campo = "ENDERECO_TRANSPORTADORA"});
    Lugar(c, p.CidadeTransportadora, C{.Campo = "CIDADE_TRANSPORTADORA"});
    Lugar(c, p.UfTransportadora, C{.Campo = "UF_TRANSPORTADORA"});
    Lugar(c, p.IeTransportadora, C{.Campo = "IE_TRANSPORTADORA"});
    Lugar(c, p.Volumes, C{.Campo = "QUANTIDADE_VOLUMES"});
    Lugar(c, p.Especie, C{.Campo = "ESPECIE_VOLUMES"});
    Lugar(c, p.PesoBruto, valor("PESO_BRUTO", 10));
    Lugar(c, p.PesoLiquido, valor("PESO_LIQUIDO", 10));
    Lugar(c, p.Numero, C{.Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota});
    Lugar(c, p.Cliente, C{.Campo = "RAZAO_SOCIAL_FORNECEDOR", .Primeiros = 60, .Antes = "Cliente: "});
    Lugar(c, p.TotalNota, C{.Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Antes = "Valor Total: "});
    return c;
}

// One invoice on a continuous form: the page state that the page header, the item loop and the footer share.
class ImpressaoContinua {
public:
    ImpressaoContinua(TComponent* owner, TRDprint& report, double key, const FormularioContinuo& f, TQuery& nota)
        : FOwner(owner), FReport(report), FKey(key), F(f), FNota(nota) {}

    void Imprime() {
        Cabecalho();
        auto itens = kit::CallQuery(TrocaLinha(ConsultaItensNota(kTagContinuo), "I.ICMS ALIQUOTA_ICMS",
                                               {"I.ICMS ALIQUOTA_ICMS,", "       COUNT(1) OVER() QTD_ITENS"}),
                                    FOwner);
        itens->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(FKey);
        itens->Open();
        const std::string observacoes = JuntaLinhas(FNota.FieldByName("OBSERVACOES")->AsString());
        // The lines the observations need, so that they follow the last item on its page.
        const int reserva = (Length(observacoes) + kLarguraObservacao - 1) / kLarguraObservacao;
        const auto item = CelulasItem(F.Item);
        int contagem = 0;
        double total = 0;
        for (; !itens->Eof(); itens->Next()) {
            ++FLinha;
            ++contagem;
            ++FNaPagina;
            const bool ultimo = itens->FieldByName("QTD_ITENS")->AsFloat() == contagem;
            if (FNaPagina > F.Vagas || (ultimo && FNaPagina + reserva > F.Vagas)) {
                FReport.IMP(FLinha, kColunaTransporte, kTransportar + FormatFloat(kMascaraTransporte, total),
                            kCorPadrao);
                Rodape();
                FReport.NovaPagina();
                Cabecalho();
                ++FLinha;
                FReport.IMP(FLinha, kColunaTransporte, kTransporte + FormatFloat(kMascaraTransporte, total),
                            kCorPadrao);
                FNaPagina = 2;
                ++FLinha;
            }
            for (const auto& c : item) ImprimeCampoNota(FReport, c, *itens, FLinha);
            total += itens->FieldByName("VALOR_TOTAL")->AsFloat();
        }
        // The observations follow the last item, never split over pages nor held to the slots.
        for (std::string resto = observacoes; contagem > 0 && !Trim(resto).empty();
             resto = Copy(resto, kLarguraObservacao + 1, Length(resto))) {
            ++FLinha;
            FReport.IMP(FLinha, F.ColunaObservacao, Copy(resto, 1, kLarguraObservacao), kCorPadrao);
        }
        for (const auto& c : CelulasUltima(F.Ultima)) ImprimeCampoNota(FReport, c, FNota, c.Linha);
    }

private:
    void Cabecalho() {
        for (const auto& c : CelulasCabecalho(F.Cabecalho)) ImprimeCampoNota(FReport, c, FNota, c.Linha);
        FLinha = F.LinhaCabecalho;
        FNaPagina = 0;
    }

    void Rodape() {
        for (const auto& p : F.Rodape) FReport.IMP(p.Linha, p.Coluna, p.Texto, kCorPadrao);
    }

    TComponent* FOwner;
    TRDprint& FReport;
    double FKey;
    const FormularioContinuo& F;
    TQuery& FNota;
    int FLinha = 0;
    int FNaPagina = 0;
};

}  // namespace

void ImprimeNotaEntradaContinua(TComponent* owner, TRDprint* report, double key, const FormularioContinuo& f) {
    double empresa = 0;
    try {
        empresa = EmpresaNotaEntrada(key, kTagContinuo);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        AvisoNotaEntrada(kMsgNotaNaoEncontrada);
    }
    if (f.Entrega) f.Entrega(owner, report, key, empresa);

    auto nota = kit::CallQuery(ConsultaCabecalhoNota(kTagContinuo), owner);
    nota->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(key);
    nota->Open();

    report->SetTamanhoQteLinhas(kLinhasContinuo);
    report->SetTamanhoQteColunas(f.Colunas);
    report->SetTamanhoQteLPP(Oito);
    report->SetFonteTamanhoPadrao(S20cpp);
    report->SetUsaGerenciadorImpr(f.Gerenciador);
    // A failure between ABRIR and FECHAR discards the report, so no partial invoice prints and the next
    // print through the component works. Only a report this call opened is its own to discard.
    bool aberto = report->ABRIR() != 0;
    vcl::ScopeExit descarta([&] {
        if (aberto) report->DESCARTAR();
    });
    nota->First();
    const bool encontrada = !nota->Eof();
    for (; !nota->Eof();) {
        ImpressaoContinua(owner, *report, key, f, *nota).Imprime();
        nota->Next();
        if (!nota->Eof()) report->NovaPagina();
    }
    if (report->Tag() == 0) {
        report->SETUP();  // the answer is not consulted: the invoice prints either way
        report->SetTag(1);
    }
    aberto = false;
    // A report the printer or the file refused was not delivered: the component has shown why, and the
    // invoice stays unmarked so it can be printed again.
    if (!report->FECHAR()) Abort();
    if (encontrada) MarcaNotaImpressa(owner, key, kTagContinuo);
}

double EmpresaNotaEntrada(double key, std::string_view tag) {
    auto q = kit::CallQuery(
        std::vector<std::string>{" SELECT " + (tag.empty() ? "" : std::string(tag) + " ") + "codigo_empresa",
                                 "   FROM korva_mat.nota_entrada", "  WHERE sequencial_nota_entrada = :nota_entrada"},
        nullptr);
    q->ParamByName("nota_entrada")->SetAsFloat(key);
    q->Open();
    return q->FieldByName("codigo_empresa")->AsFloat();
}

void MarcaNotaImpressa(TComponent* owner, double key, std::string_view tag) {
    auto q = kit::CallQuery(
        {"BEGIN", " UPDATE " + (tag.empty() ? std::string() : std::string(tag) + " ") + "KORVA_MAT.NOTA_ENTRADA ",
         "    SET USO_INTERNO = 'I' ", "  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; ", " COMMIT; ",
         "END; "},
        owner);
    q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(key);
    q->ExecSQL();
}

namespace {

// "SELECT " and the tag, when the statement has one.
std::string Select(std::string_view tag) {
    return tag.empty() ? "SELECT " : "SELECT " + std::string(tag) + " ";
}

}  // namespace

std::vector<std::string> TrocaLinha(std::vector<std::string> linhas, std::string_view linha,
                                    std::vector<std::string> por) {
    auto it = std::find(linhas.begin(), linhas.end(), linha);
    if (it == linhas.end()) throw Exception("TrocaLinha: linha ausente: " + std::string(linha));
    it = linhas.erase(it);
    linhas.insert(it, por.begin(), por.end());
    return linhas;
}

std::vector<std::string> ConsultaCabecalhoNota(std::string_view tag, EmitenteNota emitente) {
    std::vector<std::string> linhas = {
        Select(tag) + "NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
        "NOTA_ENTRADA.NOTA_ENTRADA,",
        "NOTA_ENTRADA.CODIGO_FORNECEDOR,",
        "NOTA_ENTRADA.CODIGO_EMPRESA,",
        "NOTA_ENTRADA.ESPECIE,",
        "NOTA_ENTRADA.SERIE,",
        "TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO,",
        "TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,",
        "TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,",
        "NOTA_ENTRADA.TOTAL_PRODUTOS,",
        "NOTA_ENTRADA.VALOR_TOTAL,",
        "NOTA_ENTRADA.FRETE,",
        "NOTA_ENTRADA.OBSERVACOES,",
        "NOTA_ENTRADA.DESCONTOS DESCONTO,",
        "NOTA_ENTRADA.DESPESAS_ACESSORIAS,",
        "NOTA_ENTRADA.USO_INTERNO,",
        "/*FORNECEDOR*/",
        "E.TIPO_ENTIDADE TIPO_PESSOA,",
        "E.ID_ENTIDADE,",
        "TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR,",
        "TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR,",
        "NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR,",
        "NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR,",
        "NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR,",
        "NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR,",
        "NVL(PR.CEP, E.CEP) CEP_FORNECEDOR,",
        "E.FONE FONE_FORNECEDOR,",
        "NVL(C.UF, E.UF) UF_FORNECEDOR,",
        "E.REGIME_ESPECIAL,",
        "/*EMPRESA*/",
        "EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,",
        "SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA,",
        "CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE,",
        "/*TRANSPORTADORA*/",
        "DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,",
        "TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
        "TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,",
        "TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
        "TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,",
        "TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
        "TRANSPORTADORA.UF UF_TRANSPORTADORA,",
        "(select sum(quantidade_und) from korva_mat.item_entrada where sequencial_nota_entrada = "
        "nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,",
        "DECODE(TRANSPORTADORA.PLACA_VEICULO,NULL,DECODE(NOTA_ENTRADA.PLACA_VEICULO,NULL,'DVS', "
        "NOTA_ENTRADA.PLACA_VEICULO),TRANSPORTADORA.PLACA_VEICULO) PLACA_CAMINHAO,",
        "NOTA_ENTRADA.ESPECIE_VOLUMES,",
        "NOTA_ENTRADA.PESO_BRUTO,",
        "NOTA_ENTRADA.PESO_LIQUIDO,",
        "DECODE(TRANSPORTADORA.RAZAO_SOCIAL,'PROPRIO', 1, 2) TIPO_FRETE,",
        "KORVA_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
        "NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
        "KORVA_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS,",
        "KORVA_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,",
        "KORVA_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI",
        "FROM KORVA_MAT.NOTA_ENTRADA,",
        "KORVA_FIS.EMPRESA,",
        "KORVA_MAT.CATEGORIA_NOTA_ENTRADA,",
        "KORVA_VEN.ENTIDADE E,",
        "KORVA_PEC.PROPRIEDADE_RURAL PR,",
        "KORVA_FIN.CIDADE C,",
        "KORVA_FIN.CEP,",
        "KORVA_FIN.CLIENTE CL,",
        "KORVA_VEN.TRANSPORTADORA,",
        "KORVA_MAT.NATUREZA_OPERACAO",
        "WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA",
        "AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA",
        "AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+)",
        "AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE",
        "AND CL.ID_ENTIDADE = E.ID_ENTIDADE",
        "AND PR.CEP = CEP.CEP(+)",
        "AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+)",
        "AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+)",
        "AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
        "KORVA_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
        "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
    };
    if (emitente == EmitenteNota::Cliente) return linhas;
    // The supplier's entity issues the invoice: an invoice without a supplier has no header row.
    linhas = TrocaLinha(std::move(linhas), "TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,", {});
    linhas = TrocaLinha(std::move(linhas), "KORVA_FIN.CLIENTE CL,", {"KORVA_MAT.FORNECEDOR F,"});
    linhas = TrocaLinha(std::move(linhas), "AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE",
                        {"AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR"});
    return TrocaLinha(std::move(linhas), "AND CL.ID_ENTIDADE = E.ID_ENTIDADE", {"AND F.ID_ENTIDADE = E.ID_ENTIDADE"});
}

std::vector<std::string> ConsultaTitulosNota(std::string_view tag) {
    return {
        Select(tag) + "TITULO_PAGAR.NUMERO_TITULO,",
        "TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO,",
        "TITULO_PAGAR.VALOR",
        "FROM KORVA_FIN.TITULO_PAGAR, KORVA_MAT.NOTA_ENTRADA, KORVA_FIN.ESPECIE_TITULO",
        "WHERE TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA",
        "AND TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO = ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO",
        "AND ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'",
        "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
    };
}

std::vector<std::string> ConsultaItensNota(std::string_view tag) {
    return {
        Select(tag) + "I.QUANTIDADE_UND,",
        "I.UNIDADE_ENTRADA,",
        "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
        "I.VALOR_TOTAL,",
        "M.CODIGO_MATERIAL,",
        "DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,",
        "C.CODIGO_NCM,",
        "I.CODIGO_SITUACAO_TRIBUTARIA,",
        "0 DESCONTO,",
        "I.ICMS ALIQUOTA_ICMS",
        "FROM KORVA_MAT.ITEM_ENTRADA I,",
        "KORVA_MAT.MATERIAL M,",
        "KORVA_FIS.CLASSIFICACAO_FISCAL C ",
        "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ",
        " ORDER BY M.NOME",
    };
}

void ExportaNotaEntrada(hostapi::HostComponent*, TRDprint* report, double key, RotinaNotaEntrada rotina) {
    TComponent chamada(nullptr);
    rotina(&chamada, report, key);
}

void ExportaNotaEntrada(hostapi::HostComponent* owner, TRDprint* report, double key, RotinaNotaEntradaContexto rotina) {
    hostapi::HostComponent* dados = owner ? owner->FindComponent("DadosNotaEntrada") : nullptr;
    TDadosNotaEntrada* contexto = dados ? dados->NotaEntrada() : nullptr;
    if (!contexto) {
        AvisoNotaEntrada(kMsgNotaNaoAberta);
        Abort();
    }
    TComponent chamada(nullptr);
    rotina(&chamada, report, key, contexto);
}
