#include "supplier_files/ConsultasLeitorBanco.h"

#include <memory>

#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/rtl/sysutils.h"

namespace {

// The 51 field codes the import knows and the item column each feeds ("-": read and not stored).
const char* const kMapaCampos[] = {
    "NUMERO_CAIXA",
    "NUMERO_CAIXA",
    "CODIGO_PRODUTO",
    "CODIGO_PRODUTO_ARQUIVO",
    "PESO_BRUTO",
    "PESO_BRUTO",
    "PESO",
    "PESO_LIQUIDO",
    "TARA_CAIXA",
    "TARA_EXTERNA",
    "TARA_EMBALAGEM",
    "TARA_INTERNA",
    "TARA_TOTAL",
    "TARA_TOTAL",
    "DATA_PRODUCAO",
    "DATA_PRODUCAO",
    "DATA_VALIDADE",
    "DATA_VALIDADE",
    "CODIGO_SIF",
    "CODIGO_SIF",
    "ID_PALLET",
    "ID_PALLET",
    "DATA_ABATE",
    "DATA_ABATE",
    "NUMERO_DOCUMENTO",
    "NUMERO_DOCUMENTO",
    "SEXO",
    "SEXO",
    "SERIE_DOCUMENTO",
    "SERIE",
    "QTDE_PC_CX",
    "QUANTIDADE",
    "TARA_PALLET",
    "TARA_PALLET",
    "TARA_RACK",
    "TARA_RACK",
    "TARA_STRECH",
    "TARA_STRECH",
    "TARA_CANTONEIRA",
    "TARA_CANTONEIRA",
    "BANDA",
    "BANDA",
    "SEQUENCIA_ABATE",
    "SEQUENCIA_ABATE",
    "ID_ESPECIE_ANIMAL",
    "ID_ESPECIE",
    "ID_IDADE_ANIMAL",
    "ID_IDADE",
    "DIA",
    "DIA",
    "ID_REGISTRO_ABATE",
    "ID_REGISTRO_ABATE",
    "CNPJ_FORNECEDOR",
    "CNPJ_FORNECEDOR",
    "TARA_INTERNA",
    "TARA_INTERNA",
    "TARA_EXTERNA",
    "TARA_EXTERNA",
    "SEQUENCIAL_PEDIDO",
    "",
    "DESCRICAO",
    "",
    "CODIGO_RASTREABILIDADE",
    "",
    "CODIGO_FILIAL",
    "",
    "NUMERO_ITEM_DOCUMENTO",
    "",
    "REFERENCIA_PRODUTO",
    "",
    "DATA_CONGELAMENTO",
    "",
    "BRANCOS",
    "",
    "QUANTIDADE_DENTRO_EMBALAGEM",
    "",
    "QUANTIDADE_INTERNA_VOLUME",
    "",
    "TMV",
    "",
    "HORA_GERACAO_VOLUME",
    "",
    "FILIAL_SERIE_NUMERO_VOLUME",
    "",
    "UNIDADE_PRODUCAO",
    "",
    "DATA_EMBALAGEM",
    "",
    "ASTERISCOS",
    "",
    "CODIGO_BARRAS_REDUZIDO",
    "",
    "CODIGO_BARRAS_NORMAL",
    "",
    "SEQUENCIAL",
    "",
    "SITUACAO",
    "",
    "ZEROS",
    "",
    "TEXTO_FIXO",
    "",
};

// The field query's SQL: the map is an inline view, so a field row whose code it lacks drops out.
const std::string& SqlCamposLayout() {
    static const std::string kSql = [] {
        std::string mapa;
        for (size_t i = 0; i < std::size(kMapaCampos); i += 2) {
            if (!mapa.empty()) mapa += "\n          UNION ALL ";
            mapa += std::string("SELECT '") + kMapaCampos[i] + "' CAMPO_LAYOUT, '" + kMapaCampos[i + 1] +
                    "' CAMPO_TABELA FROM DUAL";
        }
        return "SELECT C.CAMPO CAMPO_LAYOUT, M.CAMPO_TABELA, C.ORDEM, C.FORMATO,\n"
               "       CASE WHEN INSTR(C.FORMATO, 'HH24') > 0 AND INSTR(C.FORMATO, ':') > 0 THEN 8\n"
               "            WHEN INSTR(C.FORMATO, 'HH24') > 0 THEN 6\n"
               "            ELSE NVL(LENGTH(REPLACE(REPLACE(C.FORMATO, ',', ''), '.', '')), 0) END QTDE_FIXO,\n"
               "       CASE WHEN INSTR(C.FORMATO, 'HH24') > 0 AND INSTR(C.FORMATO, ':') > 0 THEN 8\n"
               "            WHEN INSTR(C.FORMATO, 'HH24') > 0 THEN 6\n"
               "            ELSE NVL(LENGTH(C.FORMATO), 0) END TAMANHO,\n"
               "       CASE WHEN NVL(KORVA.SO_CARACTER(C.FORMATO), '0') IN ('.', ',') THEN 'REAL'\n"
               "            WHEN INSTR(C.FORMATO, 'Y') > 0 THEN 'DATA'\n"
               "            ELSE 'STRING' END TIPO_FORMATO,\n"
               "       (SELECT COUNT(*) FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS D\n"
               "         WHERE D.ID_LAYOUT_ARQUIVO_EXP_REC = C.ID_LAYOUT_ARQUIVO_EXP_REC AND D.CAMPO = C.CAMPO) "
               "QTD_CAMPO,\n"
               "       L.FORMATO FORMATO_LAYOUT\n"
               "  FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS C, KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC L,\n"
               "       (" +
               mapa +
               ") M\n"
               " WHERE C.ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT\n"
               "   AND L.ID_LAYOUT_ARQUIVO_EXP_REC = C.ID_LAYOUT_ARQUIVO_EXP_REC\n"
               "   AND M.CAMPO_LAYOUT = C.CAMPO\n"
               " ORDER BY C.ORDEM";
    }();
    return kSql;
}

// The supplier integrations whose CNPJ is the supplier's CGC.
const char* const kIntegracao =
    "SELECT FI.ID_FORNECEDOR_INTEGRACAO FROM KORVA_VEN.FORNECEDOR_INTEGRACAO FI, KORVA_MAT.FORNECEDOR F\n"
    " WHERE FI.CNPJ = F.CGC AND F.CGC = :CNPJ";

bool TemLinha(TQuery& q) {
    q.Open();
    return !q.IsEmpty();
}

}  // namespace

std::vector<TCampoLayout> TConsultasLeitorBanco::CamposLayout(int id_layout) {
    auto q = kit::CallQuery({SqlCamposLayout()});
    q->ParamByName("ID_LAYOUT")->SetAsInteger(id_layout);
    q->Open();
    std::vector<TCampoLayout> campos;
    for (; !q->Eof(); q->Next()) {
        TCampoLayout c;
        c.CampoLayout = q->FieldByName("CAMPO_LAYOUT")->AsString();
        c.CampoTabela = q->FieldByName("CAMPO_TABELA")->AsString();
        c.Ordem = q->FieldByName("ORDEM")->AsInteger();
        c.Formato = q->FieldByName("FORMATO")->AsString();
        c.QtdeFixo = q->FieldByName("QTDE_FIXO")->AsInteger();
        c.Tamanho = q->FieldByName("TAMANHO")->AsInteger();
        c.TipoFormato = q->FieldByName("TIPO_FORMATO")->AsString();
        c.QtdCampo = q->FieldByName("QTD_CAMPO")->AsInteger();
        c.FormatoLayout = q->FieldByName("FORMATO_LAYOUT")->AsString();
        campos.push_back(std::move(c));
    }
    return campos;
}

TDateTime TConsultasLeitorBanco::ConverteData(const std::string& valor, const std::string& mascara) {
    auto q = kit::CallQuery({"SELECT TO_DATE(:VALOR,:MASCARA) DATA FROM DUAL"});
    q->ParamByName("VALOR")->SetAsString(valor);
    q->ParamByName("MASCARA")->SetAsString(mascara);
    q->Open();
    return q->Fields()[0]->AsDateTime();
}

bool TConsultasLeitorBanco::FornecedorIntegrado(const std::string& cnpj) {
    auto q = kit::CallQuery({kIntegracao});
    q->ParamByName("CNPJ")->SetAsString(cnpj);
    return TemLinha(*q);
}

// A mapping of the integration's code `origem` in `tabela`, whose origin column is `coluna`.
static bool Mapeado(const char* tabela, const char* coluna, const std::string& cnpj, double origem) {
    auto q = kit::CallQuery({std::string("SELECT 1 FROM ") + tabela + " M\n WHERE M.ID_FORNECEDOR_INTEGRACAO IN (" +
                             kIntegracao + ")\n   AND M.CNPJ = :CNPJ AND M." + coluna + " = :ORIGEM"});
    q->ParamByName("CNPJ")->SetAsString(cnpj);
    q->ParamByName("ORIGEM")->SetAsFloat(origem);
    return TemLinha(*q);
}

bool TConsultasLeitorBanco::EspecieIntegrada(const std::string& cnpj, double especie) {
    return Mapeado("KORVA_PEC.ESPECIE_GADO_INTEGRA", "ID_ESPECIE_GADO_ORIGEM", cnpj, especie);
}

bool TConsultasLeitorBanco::IdadeIntegrada(const std::string& cnpj, double idade) {
    return Mapeado("KORVA_PEC.IDADE_INTEGRA", "ID_IDADE_ORIGEM", cnpj, idade);
}
