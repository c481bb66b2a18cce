#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dbengine/engine.h"
#include "platform/hostapi/certificate_form.h"
#include "platform/rtl/exceptions.h"
#include "platform/textreport/text_report.h"

// A test implementation of the host's certificate form (hostapi::TDadosImpressaoCertificado): datasets of
// rows held as texts, a memo, report components and the form's variables, each a plain member the test
// sets, and the shipment rows the certificate statements read.
namespace testkit::certificado {

using Row = std::map<std::string, std::string>;

class Rows final : public hostapi::FormDataset {
public:
    std::vector<Row> Data;
    int Current = 0;
    bool AtEnd = false;

    void First() override {
        Current = 0;
        AtEnd = Data.empty();
    }
    void Next() override {
        if (Current + 1 < static_cast<int>(Data.size()))
            ++Current;
        else
            AtEnd = true;
    }
    bool Eof() const override { return AtEnd || Data.empty(); }
    bool IsEmpty() const override { return Data.empty(); }
    std::string AsString(std::string_view column) const override {
        if (Data.empty()) return "";
        auto it = Data[Current].find(std::string(column));
        if (it == Data[Current].end()) throw Exception("Field '" + std::string(column) + "' not found");
        return it->second;
    }
    int AsInteger(std::string_view column) const override {
        const std::string v = AsString(column);
        return v.empty() ? 0 : std::stoi(v);
    }
    double AsFloat(std::string_view column) const override {
        const std::string v = AsString(column);
        return v.empty() ? 0 : std::stod(v);
    }
    double AsDateTime(std::string_view column) const override { return AsFloat(column); }
    void Close() override {}
    void SetSQL(std::string_view) override {}
    void Open() override {}
};

class Memo final : public hostapi::FormMemo {
public:
    std::vector<std::string> Lines;
    std::string Text() const override {
        std::string t;
        for (size_t i = 0; i < Lines.size(); ++i) t += (i ? "\r\n" : "") + Lines[i];
        return t;
    }
    // Lines split at CR LF or LF, a break at the end adding no line, as the memo keeps them.
    void SetText(std::string_view text) override {
        Lines.clear();
        if (text.empty()) return;
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            if (text[i] == '\n') {
                Lines.push_back(line);
                line.clear();
            } else {
                line += text[i];
            }
        }
        if (text.back() != '\n') Lines.push_back(line);
    }
    int LineCount() const override { return static_cast<int>(Lines.size()); }
    std::string Line(int index) const override { return Lines.at(index); }
    void DeleteLine(int index) override { Lines.erase(Lines.begin() + index); }
};

class Grid final : public hostapi::FormGrid {
public:
    Rows* Dataset = nullptr;    // the grid's dataset
    std::vector<int> Selected;  // rows of the dataset (from 0) in the order of selection
    int SelectedCount() const override { return static_cast<int>(Selected.size()); }
    void GotoSelected(int index) override {
        Dataset->Current = Selected.at(index);
        Dataset->AtEnd = false;
    }
};

// Orders 10 (edible products, invoice 1) and 20 (other products, invoice 2) of company 1 (SIF 1234);
// order 10's item has one entry batch of the company's SIF (301) and one of another (302).
inline void InsereRemessa(dbengine::Session& s) {
    s.Execute("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO', 1234)");
    for (const char* sql : {
             "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, COMESTIVEL) VALUES (1, 1)",
             "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, COMESTIVEL) VALUES (2, 0)",
             "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (1, 10)",
             "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (2, 20)",
             "INSERT INTO KORVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
             "SEQUENCIAL_PRODUTO) VALUES (1, 1, 1)",
             "INSERT INTO KORVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
             "SEQUENCIAL_PRODUTO) VALUES (2, 2, 2)",
             "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (10, 1)",
             "INSERT INTO KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
             "VALUES (100, 10, 1)",
             "INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (200, 100)",
             "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (301, 200, "
             "'1234')",
             "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (302, 200, "
             "'9999')",
         })
        s.Execute(sql);
}

class Form final : public TDadosImpressaoCertificado {
public:
    Rows Empresa, Itens, Pedidos, Parametros, Sifs;
    Memo Observacao;
    Grid Grade;
    textreport::TextReport Relatorio1, Relatorio2;
    int TipoDocumento = 1;
    std::string Serie = "0", UnidadeTemperatura = "GRAUS", Temperatura = "0", Notas, Consignatario, Destino;
    double Vias = 0, HoraLacre = 0, DataEmissao = 0;
    std::string PontoEmbarqueT, MarcaT, OrigemT, RemetenteT, EmbarcadorT, Sif, Embarcador, Remetente;
    bool Desdobramento = false, ImprimeDataValidade = true;
    std::string ObservacaoGeral, ObservacaoPedido;
    int ColunaInicial = 0, NumeroDocumento = 0, QuantidadeRegistros = 0, ModeloImpressao = 0;
    bool Diversos = false, Verificado = false;
    std::string ConsAnterior, ConsAtual, DestAnterior, DestAtual, UltimoCons, UltimoDest;
    double QtdTotal = 0, PesoTotal = 0, QtdAcumulada = 0, PesoAcumulado = 0;

    hostapi::FormDataset& empresa() override { return Empresa; }
    TRDprint& relatorio1() override { return Relatorio1; }
    hostapi::FormDataset& itens() override { return Itens; }
    hostapi::FormGrid& gradePedidos() override { return Grade; }
    hostapi::FormDataset& pedidos() override { return Pedidos; }
    hostapi::FormDataset& parametrosEmpresa() override { return Parametros; }
    hostapi::FormDataset& sifs() override { return Sifs; }
    TRDprint& relatorio2() override { return Relatorio2; }
    int tipoDocumento() const override { return TipoDocumento; }
    std::string serie() const override { return Serie; }
    std::string unidadeTemperatura() const override { return UnidadeTemperatura; }
    double vias() const override { return Vias; }
    std::string temperatura() const override { return Temperatura; }
    std::string notas() const override { return Notas; }
    std::string consignatario() const override { return Consignatario; }
    std::string destino() const override { return Destino; }
    bool imprimeDataValidade() const override { return ImprimeDataValidade; }
    double horaLacre() const override { return HoraLacre; }
    std::string pontoEmbarqueTransferencia() const override { return PontoEmbarqueT; }
    std::string marcaTransferencia() const override { return MarcaT; }
    std::string estabelecimentoOrigemTransferencia() const override { return OrigemT; }
    std::string remetenteTransferencia() const override { return RemetenteT; }
    std::string embarcadorTransferencia() const override { return EmbarcadorT; }
    bool desdobramentoTransferencia() const override { return Desdobramento; }
    std::string sif() const override { return Sif; }
    std::string observacaoPedido() const override { return ObservacaoPedido; }
    hostapi::FormMemo& observacaoCorpo() override { return Observacao; }
    std::string observacaoGeral() const override { return ObservacaoGeral; }
    std::string embarcador() const override { return Embarcador; }
    std::string remetente() const override { return Remetente; }
    double dataEmissao() const override { return DataEmissao; }
    int& colunaInicial() override { return ColunaInicial; }
    bool& diversosConsignatarios() override { return Diversos; }
    bool& consignatarioVerificado() override { return Verificado; }
    std::string& consignatarioAnterior() override { return ConsAnterior; }
    std::string& consignatarioAtual() override { return ConsAtual; }
    std::string& destinoAnterior() override { return DestAnterior; }
    std::string& destinoAtual() override { return DestAtual; }
    double& quantidadeTotal() override { return QtdTotal; }
    double& pesoTotal() override { return PesoTotal; }
    std::string& ultimoConsignatario() override { return UltimoCons; }
    std::string& ultimoDestino() override { return UltimoDest; }
    double& quantidadeAcumulada() override { return QtdAcumulada; }
    double& pesoAcumulado() override { return PesoAcumulado; }
    int& numeroDocumento() override { return NumeroDocumento; }
    int& quantidadeRegistros() override { return QuantidadeRegistros; }
    int& modeloImpressao() override { return ModeloImpressao; }
};

}  // namespace testkit::certificado
