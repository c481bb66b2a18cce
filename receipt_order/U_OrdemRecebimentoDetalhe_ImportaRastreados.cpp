#include <memory>
#include <string>

#include "framework/U_KORVA.h"
#include "framework/U_Preview.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework/kit/report_parts.h"
#include "platform/office/spreadsheet.h"
#include "platform/office/workbook_reader.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::MaiusculasAZ;

namespace {

// The spreadsheet's columns, by their titles in row 1.
const char* const kTitulosPlanilha[] = {"SEQUENCIA",
                                        "BANDA",
                                        "PRODUTO",
                                        "SIF",
                                        "DATA ABATE",
                                        "Espécie",
                                        "IDADE",
                                        "PH",
                                        "Raça",
                                        "SEXO",
                                        "DIA",
                                        "Maturação",
                                        "Desclassificação Manual"};
constexpr int kColunasPlanilha = 13;

constexpr const char* kFalhaImportacao = "Falha ao realizar a Importação dos Itens Rastreados.";

// The printed description of the spreadsheet's columns: name, type, description lines, restriction.
struct ColunaLayout {
    const char* coluna;
    const char* tipo;
    const char* descricao;
    const char* descricao2;
    const char* restricao;
};

const ColunaLayout kLayoutPlanilha[] = {
    {"Sequencia", "Numérico", "Deverá iniciar do 1, sequencial e não", "poderá ser repetido", "Obrigatório"},
    {"Banda", "Numérico", "Número da Banda", "", ""},
    {"Produto", "Numérico", "Código do Produto", "", ""},
    {"SIF", "Numérico", "Número do SIF", "", ""},
    {"Data Abate", "Data", "Data do Abate (dd/mm/yyyy)", "", ""},
    {"Espécie", "Alfa-Numérico", "Nome da Espécie (mesmo existente no", "Cadastro de Espécie de Gado)", ""},
    {"Idade", "Alfa-Numérico", "Descrição da Faixa Idade (mesmo", "existente no Cadastro de Faixa de Idade)", ""},
    {"PH", "Numérico", "PH", "", ""},
    {"Raça", "Alfa-Numérico", "Descrição da Raça (mesmo existente no Cadastro de Raça)", "", ""},
    {"Sexo", "Alfa-Numérico(1)", "F ou M", "", ""},
    {"DIA", "Alfa-Numérico", "Campo descritivo", "", ""},
    {"Maturação", "Numérico", "", "", ""},
    {"Desclassificação", "Numérico", "Descrição do Motivo Desclassificação", "(mesmo existente no Cadastro)", ""},
};

const char* const kInformacoesLayout[] = {
    "O arquivo deverá ser uma Planinha Excel e possuir Dados dos Itens Rastreados",
    "organizados conforme tabela abaixo.",
    "Os campos Alfa-Numéricos deverão conter a mesma Descrição utilizadas nos Cadastros do",
    "Brolvane ERP, pois eles serão utilizados como chave de busca para a importação.",
    "O campo Produto deverá conter o mesmo código já Cadastrado no Brolvane ERP pois",
    "também será utilizado como chave de busca.",
};

}  // namespace

// The spreadsheet import of the slaughter records and the printed description of its layout.
void TF_OrdemRecebimentoDetalhe::CriaImportaRastreados() {
    using kit::ReportLabel, kit::ReportLine;
    Btn_ImportaExcel->OnClick = kit::On(this, &TF_OrdemRecebimentoDetalhe::Btn_ImportaExcelClick);
    Btn_Layout->OnClick = kit::On(this, &TF_OrdemRecebimentoDetalhe::Btn_LayoutClick);
    Dlg_ImportaExcel = kit::Make<TOpenDialog>(*this, "Dlg_ImportaExcel");
    Dlg_ImportaExcel->Filter =
        "Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsx|Arquivos do Excel com macros|*.xlsm";
    Q_Transacao = kit::Query(*this, "Q_Transacao", {"select 1 from dual"});

    ppLayout = std::make_unique<TppReport>();
    TppReport& r = *ppLayout;
    r.Units = report::Units::Millimeters;
    r.Page.Orientation = report::poPortrait;
    r.Page.TopMargin = 6.35;
    r.Page.LeftMargin = 6.35;
    r.Page.RightMargin = 6.35;
    r.Page.BottomMargin = 6.35;
    r.Page.DocumentName = "Layout Importação Itens Rastreados";
    const double largura = r.Page.PageWidth() - r.Page.LeftMargin - r.Page.RightMargin;
    auto* banda = r.AddBand(report::BandKind::Detail, "ppLayoutDetailBand");
    ppLayoutImagem = banda->Add<TppImage>("ppLayoutImagem");
    ppLayoutImagem->Width = 40;
    ppLayoutImagem->Height = 18;
    ppLayoutImagem->Stretch = true;
    ppLayoutImagem->MaintainAspectRatio = true;
    auto* titulo = ReportLabel(banda, "ppLayoutTitulo", "Layout Importação Itens Rastreados", 45, 5, largura - 45);
    titulo->Font.Size = 14;
    titulo->Font.Bold = true;
    titulo->Height = 7;
    double topo = 25;
    ReportLabel(banda, "ppLayoutInformacoes", "Informações gerais sobre o arquivo", 0, topo, largura)->Font.Bold = true;
    topo += 6;
    int n = 0;
    for (const char* linha : kInformacoesLayout) {
        ReportLabel(banda, ("ppLayoutInformacao" + std::to_string(++n)).c_str(), linha, 0, topo, largura);
        topo += 4.5;
    }
    topo += 4;
    ReportLabel(banda, "ppLayoutEstrutura", "Estrutura", 0, topo, largura)->Font.Bold = true;
    topo += 6;
    const double x_tipo = 30, x_descricao = 60, x_restricao = largura - 25;
    ReportLine(banda, "ppLayoutLinhaTopo", topo, largura);
    const char* const cabecalho[] = {"Coluna", "Tipo", "Descrição", "Restrição"};
    const double posicoes[] = {0, x_tipo, x_descricao, x_restricao};
    for (int i = 0; i < 4; ++i)
        ReportLabel(banda, (std::string("ppLayoutCabecalho") + cabecalho[i]).c_str(), cabecalho[i], posicoes[i] + 1,
                    topo + 1, 60)
            ->Font.Bold = true;
    topo += 6;
    n = 0;
    for (const auto& c : kLayoutPlanilha) {
        ReportLine(banda, ("ppLayoutLinha" + std::to_string(++n)).c_str(), topo, largura);
        const std::string sufixo = std::to_string(n);
        // The disqualification's name takes two lines, as its description does.
        const bool duas = c.descricao2[0] != '\0' || std::string(c.coluna) == "Desclassificação";
        ReportLabel(banda, ("ppLayoutColuna" + sufixo).c_str(), c.coluna, 1, topo + 1, x_tipo - 2);
        if (std::string(c.coluna) == "Desclassificação")
            ReportLabel(banda, ("ppLayoutColunaB" + sufixo).c_str(), "Manual", 1, topo + 5, x_tipo - 2);
        ReportLabel(banda, ("ppLayoutTipo" + sufixo).c_str(), c.tipo, x_tipo + 1, topo + 1, x_descricao - x_tipo - 2);
        ReportLabel(banda, ("ppLayoutDescricao" + sufixo).c_str(), c.descricao, x_descricao + 1, topo + 1,
                    x_restricao - x_descricao - 2);
        if (c.descricao2[0] != '\0')
            ReportLabel(banda, ("ppLayoutDescricaoB" + sufixo).c_str(), c.descricao2, x_descricao + 1, topo + 5,
                        x_restricao - x_descricao - 2);
        ReportLabel(banda, ("ppLayoutRestricao" + sufixo).c_str(), c.restricao, x_restricao + 1, topo + 1, 24);
        topo += duas ? 10 : 6;
    }
    ReportLine(banda, "ppLayoutLinhaFim", topo, largura);
    banda->Height = topo + 2;
}

void TF_OrdemRecebimentoDetalhe::Btn_LayoutClick(TObject*) {
    if (!FLogotipoLayout) {
        FLogotipoLayout = true;
        try {
            ppLayoutImagem->Assign(RetornaLogotipoEmpresa().get());
        } catch (const std::exception&) {
            // The description serves without the company's picture.
        }
    }
    ppLayout->DeviceType = "Screen";
    auto* preview = vcl::CreateForm<TF_Preview>(this);
    vcl::ScopeExit libera([preview] { preview->Release(); });
    preview->Execute(ppLayout.get());
}

void TF_OrdemRecebimentoDetalhe::VerificaSoftwarePlanilha(std::string& Software) {
    // The workbook reader is part of the program: there is always one.
    Software = "Excel";
}

bool TF_OrdemRecebimentoDetalhe::ExistemRastreadosImportados(const Variant& IdRecepcaoProduto) {
    auto q =
        kit::CallQuery({"SELECT /*PRG#7810*/ COUNT(RI.ORIGEM) QTD_IMPORTADOS\n"
                        "  FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO RI\n"
                        " WHERE RI.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
                        "   AND RI.ORIGEM = 'I'"});
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->Open();
    return q->FieldByName("QTD_IMPORTADOS")->AsInteger() > 0;
}

void TF_OrdemRecebimentoDetalhe::ExcluiRastreadosImportados(const Variant& IdRecepcaoProduto) {
    auto q =
        kit::CallQuery({"DELETE /*PRG#7810*/ FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO\n"
                        " WHERE ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
                        "   AND ORIGEM = 'I'"});
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->ExecSQL();
}

namespace {

// One bound look-up: the first row's column, empty when no row matches.
std::string Consulta(const std::string& sql, const std::string& valor, const char* coluna) {
    auto q = kit::CallQuery({sql});
    q->ParamByName("valor")->SetAsString(valor);
    q->Open();
    return q->IsEmpty() ? std::string() : q->FieldByName(coluna)->AsString();
}

double Chave(const std::string& sql, const std::string& valor, const char* coluna) {
    const std::string v = Consulta(sql, valor, coluna);
    return v.empty() ? 0 : StrToFloat(v);
}

}  // namespace

double TF_OrdemRecebimentoDetalhe::RetornaSequencialProduto(const std::string& Codigo) {
    return Chave(
        "SELECT SEQUENCIAL_PRODUTO FROM KORVA_VEN.PRODUTO\n"
        " WHERE UPPER(CODIGO_PRODUTO) = UPPER(:valor) AND TIPO_CLASSIFICACAO = 'CCO'",
        Codigo, "SEQUENCIAL_PRODUTO");
}

double TF_OrdemRecebimentoDetalhe::RetornaIdEspecie(const std::string& Descricao) {
    return Chave("SELECT ID_ESPECIE_GADO FROM KORVA_PEC.ESPECIE_GADO WHERE UPPER(DESCRICAO) = UPPER(:valor)", Descricao,
                 "ID_ESPECIE_GADO");
}

double TF_OrdemRecebimentoDetalhe::RetornaIdIdade(const std::string& Descricao) {
    return Chave("SELECT ID_IDADE FROM KORVA_PEC.IDADE WHERE UPPER(DESCRICAO) = UPPER(:valor)", Descricao, "ID_IDADE");
}

double TF_OrdemRecebimentoDetalhe::RetornaIdRaca(const std::string& Descricao) {
    return Chave("SELECT ID_RACA FROM KORVA_PEC.RACA WHERE UPPER(DESCRICAO) = UPPER(:valor)", Descricao, "ID_RACA");
}

std::string TF_OrdemRecebimentoDetalhe::RetornaSiglaDesclassificacao(const std::string& Descricao) {
    return Consulta(
        "SELECT SIGLA FROM KORVA_PEC.MOTIVO_DESCLASSIFICACAO WHERE UPPER(DESCRICAO) = UPPER(:valor) AND ATIVO = 1",
        Descricao, "SIGLA");
}

bool TF_OrdemRecebimentoDetalhe::SequenciaImportadaExiste(double Sequencia, const Variant& IdRecepcaoProduto) {
    auto q =
        kit::CallQuery({"select count(1)qtde from korva_pcp.recepcao_item_rastreado\n"
                        " where id_recepcao_produto = :id_recepcao_produto\n"
                        "   and origem = 'I'\n"
                        "   and sequencia_abate = :sequencia"});
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->ParamByName("sequencia")->SetAsFloat(Sequencia);
    q->Open();
    return q->FieldByName("qtde")->AsInteger() > 0;
}

void TF_OrdemRecebimentoDetalhe::GravaArquivoRastreados(const std::string& Arquivo, const Variant& IdRecepcaoProduto) {
    auto q =
        kit::CallQuery({"UPDATE KORVA_VEN.RECEPCAO_PRODUTO\n"
                        "   SET ARQUIVO_RASTREADOS = :arquivo,\n"
                        "       USUARIO_IMPORTACAO_RASTREADOS = :usuario,\n"
                        "       DATA_IMPORTACAO_RASTREADOS = :data\n"
                        " WHERE ID_RECEPCAO_PRODUTO = :id_recepcao_produto"});
    q->ParamByName("arquivo")->LoadFromFile(Arquivo, ftBlob);
    q->ParamByName("usuario")->SetAsString(RetornaUsuario());
    q->ParamByName("data")->SetAsDateTime(RetornaDataServidor());
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->ExecSQL();
}

// One data row of the spreadsheet into a record of origin "I"; linha is the sheet's row number.
void TF_OrdemRecebimentoDetalhe::ImportaLinhaRastreados(const office::WorkbookReader& Planilha, int Linha,
                                                        const Variant& IdRecepcaoProduto) {
    TQuery* q = Q_ImportaItens;
    auto texto = [&](int coluna) { return Planilha.Text(Linha, coluna); };
    auto vazio = [&](int coluna) { return Trim(texto(coluna)).empty(); };
    auto param = [&](const char* nome) { return q->ParamByName(nome); };
    const std::string numero_linha = std::to_string(Linha);
    // Every value is set for each row: an empty cell stores no value, never the previous row's.
    for (int i = 0; i < q->Params().Count(); ++i) q->Params().Items(i)->Clear();

    if (vazio(1)) throw Exception("Campo Obrigatório, informe a sequência, linha do arquivo número: " + numero_linha);
    const double sequencia = StrToFloat(texto(1));
    if (SequenciaImportadaExiste(sequencia, IdRecepcaoProduto))
        throw Exception("Campo sequencial " + texto(1) +
                        " não pode ser repetido, linha do arquivo número: " + numero_linha);
    param("SEQUENCIA_ABATE")->SetAsFloat(sequencia);

    if (!vazio(2)) {
        if (texto(2) != "1" && texto(2) != "2")
            throw Exception("Banda inválida, linha do arquivo número: " + numero_linha);
        param("BANDA")->SetAsInteger(StrToInt(texto(2)));
    }
    if (!vazio(3)) {
        const double produto = RetornaSequencialProduto(texto(3));
        if (produto == 0) throw Exception("Produto " + texto(3) + " inválido ou não cadastrado no Brolvane");
        param("SEQUENCIAL_PRODUTO")->SetAsFloat(produto);
    }
    if (!vazio(4)) {
        param("SIF")->SetAsFloat(StrToFloat(texto(4)));
    } else {
        // An order without SIF leaves the record's empty, as a typed record does.
        TField* sif = Ordem()->FieldByName("SIF");
        if (sif->AsFloat() > 0) param("SIF")->SetAsFloat(sif->AsFloat());
    }
    if (!vazio(5)) param("DATA_ABATE")->SetAsDateTime(StrToDateTime(texto(5)));
    if (!vazio(6)) {
        const double especie = RetornaIdEspecie(texto(6));
        if (especie == 0) throw Exception("Espécie " + texto(6) + " inválida ou não cadastrada no Brolvane");
        param("ID_ESPECIE")->SetAsFloat(especie);
    }
    if (!vazio(7)) {
        const double idade = RetornaIdIdade(texto(7));
        if (idade == 0) throw Exception("Idade " + texto(7) + " inválida ou não cadastrada no Brolvane");
        param("ID_IDADE")->SetAsFloat(idade);
    }
    if (!vazio(8)) param("VALOR_PH")->SetAsFloat(StrToFloat(texto(8)));
    if (!vazio(9)) {
        const double raca = RetornaIdRaca(texto(9));
        if (raca == 0) throw Exception("Raça " + texto(9) + " inválida ou não cadastrada no Brolvane");
        param("ID_RACA")->SetAsFloat(raca);
    }
    const std::string sexo = MaiusculasAZ(texto(10));
    if (!vazio(10)) {
        if (sexo != "F" && sexo != "M") throw Exception("Sexo inválido, deve ser F ou M");
        param("SEXO")->SetAsString(sexo);
    }
    if (!vazio(11)) param("DIA")->SetAsString(texto(11));
    if (!vazio(12)) param("MATURACAO_SANITARIA")->SetAsFloat(StrToFloat(texto(12)));
    if (!vazio(13)) {
        const std::string sigla = RetornaSiglaDesclassificacao(texto(13));
        if (sigla.empty()) throw Exception("Desclassificação " + texto(13) + " inválida ou não cadastrada no Brolvane");
        param("MOTIVO_DESCLASSIFICACAO")->SetAsString(sigla);
    }
    param("ID_RECEPCAO_ITEM_RASTREADO")->SetAsFloat(ProximoSequencial("korva_pcp.sq_recepcao_item_rastreado"));
    param("ID_RECEPCAO_PRODUTO")->SetValue(IdRecepcaoProduto);
    param("ORIGEM")->SetAsString("I");
    q->ExecSQL();
}

void TF_OrdemRecebimentoDetalhe::ImportaRastreadosExcel(const std::string& Arquivo, const Variant& IdRecepcaoProduto) {
    const bool sobrepor = ExistemRastreadosImportados(IdRecepcaoProduto);
    if (sobrepor && MessageDlg("Deseja sobrepor informações do Grid?", mtConfirmation, mbYes | mbNo) != mrYes) Abort();

    std::unique_ptr<office::WorkbookReader> planilha;
    try {
        planilha = std::make_unique<office::WorkbookReader>(Arquivo, kColunasPlanilha);
    } catch (const EOfficeError& e) {
        throw Exception(std::string(kFalhaImportacao) + "\r" + "Erro: " + e.Message);
    }
    for (int coluna = 1; coluna <= kColunasPlanilha; ++coluna) {
        if (MaiusculasAZ(planilha->Text(1, coluna)) != MaiusculasAZ(kTitulosPlanilha[coluna - 1])) {
            MessageDlg("Arquivo \"" + Arquivo + "\" está fora do padrão, verifique as colunas.", mtError, mbOK);
            Abort();
        }
    }
    // The last row with a cell that is not blank: empty rows after it are none.
    int ultima = planilha->LastRow(1, kColunasPlanilha);
    auto em_branco = [&](int linha) {
        for (int coluna = 1; coluna <= kColunasPlanilha; ++coluna)
            if (!Trim(planilha->Text(linha, coluna)).empty()) return false;
        return true;
    };
    while (ultima > 1 && em_branco(ultima)) --ultima;

    TDatabase* db = Q_Transacao->Database();
    bool falha = false;
    auto fecha = [&] {
        if (falha) {
            if (db->InTransaction()) db->Rollback();
        } else if (db->InTransaction()) {
            db->Commit();
        }
        Q_Transacao->Close();
        Q_ImportaItens->Close();
    };
    try {
        Q_Transacao->Open();
        if (!db->InTransaction()) db->StartTransaction();
        // The earlier imported records go in the import's own transaction: a refused file keeps them.
        if (sobrepor) ExcluiRastreadosImportados(IdRecepcaoProduto);
        for (int linha = 2; linha <= ultima; ++linha) {
            try {
                ImportaLinhaRastreados(*planilha, linha, IdRecepcaoProduto);
            } catch (const EAbort&) {
                falha = true;
                throw;
            } catch (const std::exception& e) {
                falha = true;
                throw Exception(std::string(kFalhaImportacao) + "\r" + "Erro: " + e.what());
            }
        }
    } catch (...) {
        falha = true;
        fecha();
        throw;
    }
    fecha();
}

void TF_OrdemRecebimentoDetalhe::Btn_ImportaExcelClick(TObject*) {
    if (Editando()) GravaOrdem();
    if (Ordem()->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() == 0) {
        MessageDlg("O campo Identificar peça por Seq/Banda deve estar marcado. Por favor, verifique!", mtError, mbOK);
        Abort();
    }
    auto reabre = [this] {
        Q_RastreabilidadeAbate->Close();
        Q_RastreabilidadeAbate->Open();
        HabilitaRastreabilidade(ChkUtilizaRastreabilidade->Checked());
    };
    vcl::ScopeExit restaura([&] { reabre(); });
    if (MessageDlg("Deseja fazer a Importação dos Itens de Rastreabilidade de Abate?", mtConfirmation, mbYes | mbNo) !=
        mrYes) {
        reabre();
        return;
    }
    if (!Dlg_ImportaExcel->Execute()) {
        reabre();
        return;
    }
    const std::string arquivo = Dlg_ImportaExcel->FileName;
    const Variant ordem = Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value();
    std::string software;
    VerificaSoftwarePlanilha(software);
    ImportaRastreadosExcel(arquivo, ordem);
    GravaArquivoRastreados(arquivo, ordem);
}
