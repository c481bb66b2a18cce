#include "host/erp_host/demo_data.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/schema/schema_loader.h"
#include "platform/dbengine/sequence_declarations.h"

namespace host {

namespace {

void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

std::vector<std::uint8_t> LogoBytes() {
    // 4 x 4 pixels, 24 bits, rows of 12 bytes (already a multiple of 4): a dark red square with a white
    // cross, the plant's mark.
    const int w = 4, h = 4, row = 12, size = 54 + row * h;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, size);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, row * h);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool white = x == 1 || y == 2;
            b.push_back(white ? 255 : 0x20);
            b.push_back(white ? 255 : 0x20);
            b.push_back(white ? 255 : 0x80);
        }
    return b;
}

// A photo of product 4001 on its technical sheet's product page: a PNG of 2 x 2 red pixels.
void LoadDemoPhotos(dbengine::Session& s) {
    const std::vector<std::uint8_t> png = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD,
        0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x38,
        0xA0, 0xA0, 0x00, 0x44, 0x0C, 0x10, 0x0A, 0x00, 0x1E, 0x8E, 0x04, 0x01, 0x97, 0x8B, 0x41,
        0x9C, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
    };
    s.Execute(
        "INSERT INTO KORVA_PCP.IMAGENS_FICHA_TECNICA (ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO, TIPO_IMAGEM, "
        "DESCRICAO, NOME_ARQUIVO, ARQUIVO) SELECT 1, P.SEQUENCIAL_PRODUTO, 'PR', 'PICANHA EMBALADA', 'picanha.png', "
        ":ARQUIVO FROM KORVA_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = '4001'",
        {{"ARQUIVO", dbengine::Value::Blob(png)}});
}

// The four internal layouts and three configured ones, one per format the readers know; host/demo holds a
// supplier file for each.
void LoadDemoLayouts(dbengine::Session& s) {
    using dbengine::Value;
    const struct {
        const char* descricao;
        const char* formato;
        int uso_interno;
    } kLayouts[] = {
        {"Brolvane ERP", "F", 1},       {"CSV", "P", 1},           {"TXT - 218 Posições", "F", 1},
        {"TXT - 251 Posições", "F", 1}, {"PV Fornecedor", "P", 0}, {"Fixo Fornecedor", "F", 0},
        {"JSON Fornecedor", "J", 0},
    };
    const char* const kCampos[][2] = {{"NUMERO_CAIXA", "XXXXXXXXXX"},
                                      {"CODIGO_PRODUTO", "XXXXXX"},
                                      {"DATA_PRODUCAO", "DDMMYYYY"},
                                      {"PESO", "999999,99"},
                                      {"QTDE_PC_CX", "999"}};
    const auto campo = [&s](const Value& id, const char* nome, const char* formato, int ordem) {
        s.Execute(
            "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, "
            "ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, FORMATO, ORDEM) VALUES "
            "(KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS.NEXTVAL, :ID, :CAMPO, :FORMATO, :ORDEM)",
            {{"ID", id},
             {"CAMPO", Value::Text(nome)},
             {"FORMATO", Value::Text(formato)},
             {"ORDEM", Value::Integer(ordem)}});
    };
    std::vector<Value> ids;
    for (const auto& l : kLayouts) {
        const Value id = s.QueryValue("SELECT KORVA_VEN.SQ_LAYOUT_ARQUIVO_EXP_REC.NEXTVAL FROM DUAL");
        ids.push_back(id);
        s.Execute(
            "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, "
            "RECEPCAO, FORMATO, ATIVO, USO_INTERNO) VALUES (:ID, :DESCRICAO, 0, 1, :FORMATO, 1, :USO)",
            {{"ID", id},
             {"DESCRICAO", Value::Text(l.descricao)},
             {"FORMATO", Value::Text(l.formato)},
             {"USO", Value::Integer(l.uso_interno)}});
        if (l.uso_interno) continue;
        int ordem = 0;
        for (const auto& c : kCampos) campo(id, c[0], c[1], ++ordem);
    }
    // The built-in layouts the demo's suppliers send ("Brolvane ERP" of supplier 200, "TXT - 218 Posições" of
    // supplier 100) read fixed positions; their rows describe them for the layout's printed description (the
    // configured layouts' rows, made first, keep their keys).
    const char* const kErp[][2] = {
        {"CODIGO_PRODUTO", "Posições 37 a 48"},         {"DATA_PRODUCAO", "Posições 53 a 60 DDMMYYYY"},
        {"DATA_VALIDADE", "Posições 61 a 68 DDMMYYYY"}, {"PESO", "Posições 85 a 90"},
        {"PESO_BRUTO", "Posições 150 a 155"},           {"NUMERO_CAIXA", "Posições 182 a 206"}};
    const char* const k218[][2] = {{"NUMERO_CAIXA", "Posições 5 a 14"},
                                   {"CODIGO_PRODUTO", "Posições 48 a 52"},
                                   {"PESO", "Posições 158 a 162"},
                                   {"PESO_BRUTO", "Posições 168 a 172"},
                                   {"DATA_PRODUCAO", "Posições 173 a 180 DDMMYYYY"},
                                   {"DATA_VALIDADE", "Posições 181 a 188 DDMMYYYY"}};
    int ordem = 0;
    for (const auto& c : kErp) campo(ids[0], c[0], c[1], ++ordem);
    ordem = 0;
    for (const auto& c : k218) campo(ids[2], c[0], c[1], ++ordem);
}

// A sequence's CREATE SEQUENCE options after START WITH, as it was declared.
std::string DeclaredOptions(const dbengine::SequenceDeclaration& d) {
    return " INCREMENT BY " + std::to_string(d.Increment) + " MINVALUE " + std::to_string(d.MinValue) + " MAXVALUE " +
           std::to_string(d.MaxValue) + (d.Cycle ? " CYCLE" : " NOCYCLE") +
           (d.Cache > 1 ? " CACHE " + std::to_string(d.Cache) : " NOCACHE");
}

// Each sequence starts again at its next value or above its table's highest key, whichever is higher, so a
// sequence already clear of the demo rows keeps its numbering without a gap. It is made again as the schema
// declared it: the import's per-line sequences keep their cache, without which every number they hand out
// waits for the disk. The names come from DemoSequences, never from input.
void StartSequencesAboveDemoRows(dbengine::Session& s) {
    std::map<std::string, dbengine::SequenceDeclaration> declared;
    for (auto& d : dbengine::Sequences(s.Db())) declared[d.Name] = d;
    for (const NumberedKey& k : DemoSequences()) {
        const std::string sequence = k.Sequence;
        const int64_t next = s.QueryValue("SELECT " + sequence + ".NEXTVAL FROM DUAL").AsInteger();
        const int64_t highest =
            s.QueryValue("SELECT NVL(MAX(" + std::string(k.Column) + "), 0) FROM " + k.Table).AsInteger();
        s.Execute("DROP SEQUENCE " + sequence);
        s.Execute("CREATE SEQUENCE " + sequence + " START WITH " + std::to_string(std::max(next, highest + 1)) +
                  DeclaredOptions(declared.at(sequence)));
    }
}

}  // namespace

std::string DemoLogo() {
    auto bytes = LogoBytes();
    return std::string(bytes.begin(), bytes.end());
}

void LoadDemoData(dbengine::Database& db, const std::string& user, const std::string& user_password,
                  const std::string& role_password) {
    using dbengine::Value;
    db.CreateUser(user, user_password);
    db.CreateRole("KORVA_USER", role_password);
    db.GrantRole(user, "KORVA_USER");

    auto s = db.ConnectOwner();
    s->StartTransaction();
    s->Execute("UPDATE KORVA.USUARIO SET NOME = :NOME WHERE USUARIO = UPPER(:USUARIO)",
               {{"NOME", Value::Text("Usuário de demonstração")}, {"USUARIO", Value::Text(user)}});
    s->Execute(
        "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, "
        "INSCRICAO_ESTADUAL, LOGOTIPO) VALUES (1, :RAZAO, :FANTASIA, :CNPJ, :IE, :LOGO)",
        {{"RAZAO", Value::Text("Frigorífico Modelo Ltda")},
         {"FANTASIA", Value::Text("Frigorífico Modelo")},
         {"CNPJ", Value::Text("12.345.678/0001-95")},
         {"IE", Value::Text("123.456.789.110")},
         {"LOGO", Value::Blob(LogoBytes())}});
    s->Execute(
        "INSERT INTO KORVA.CONFIG_KORVA (ATIVA_CAD_PRODUTO_SUPRIMENTO, VALIDAR_EAN_PRODUTO, "
        "CODIGO_PAIS_EMPRESA, TIPO_DOCUMENTO_RECEPCAO) VALUES (1, 0, 1058, 'NFE')");
    s->Execute("INSERT INTO KORVA.MODULO (CODIGO_MODULO, NOME) VALUES (1, 'Cadastro de Produtos')");
    s->Execute("INSERT INTO KORVA.MODULO (CODIGO_MODULO, NOME) VALUES (2, 'Ordem de Recebimento')");
    for (int modulo : {1, 2})
        s->Execute(
            "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
            "VALUES (UPPER(:USUARIO), :MODULO, 0, 0, 0)",
            {{"USUARIO", Value::Text(user)}, {"MODULO", Value::Integer(modulo)}});
    s->Execute("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1, 'Fornecedor Modelo S.A.', 1)");
    LoadDemoLayouts(*s);
    for (const auto& script : DemoScripts()) RunScript(*s, script.Name, script.Text);
    LoadDemoPhotos(*s);
    s->Commit();
    StartSequencesAboveDemoRows(*s);
}

const std::vector<NumberedKey>& DemoSequences() {
    static const std::vector<NumberedKey> kSequences = {
        {"KORVA.SQ_LOG_LEITURA_ETIQUETA", "KORVA.LOG_LEITURA_ETIQUETA", "ID_LOG_LEITURA_ETIQUETA"},
        {"KORVA_MAT.SQ_CODIGO_MATERIAL", "KORVA_MAT.MATERIAL", "CODIGO_MATERIAL"},
        {"KORVA_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL", "KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL",
         "ID_HISTORICO_BLOQUEIO_MATERIAL"},
        {"KORVA_MAT.SQ_HIST_BLOQUEIO_MAT_ANEXOS", "KORVA_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS",
         "ID_HIST_BLOQUEIO_MAT_ANEXOS"},
        {"KORVA_MAT.SQ_INTEGRACAO_LOG", "KORVA_MAT.INTEGRACAO_LOG", "ID_INTEGRACAO_LOG"},
        {"KORVA_MAT.SQ_ITEM_ENTRADA", "KORVA_MAT.ITEM_ENTRADA", "SEQUENCIAL_ITEM_ENTRADA"},
        {"KORVA_MAT.SQ_NOTA_ENTRADA", "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"},
        {"KORVA_PCP.SQ_REVISAO_FICHA_TECNICA", "KORVA_PCP.REVISAO_FICHA_TECNICA", "ID_REVISAO_FICHA_TECNICA"},
        {"KORVA_VEN.SQ_COMPOSICAO_CERTIFICADO", "KORVA_VEN.COMPOSICAO_CERTIFICADO", "ID_COMPOSICAO_CERTIFICADO"},
        {"KORVA_VEN.SQ_CONSISTENCIA_ITEM_RECEPCAO", "KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO",
         "ID_CONSISTENCIA_ITEM_RECEPCAO"},
        {"KORVA_VEN.SQ_IMPORTACAO_PRODUTO", "KORVA_VEN.IMPORTACAO_PRODUTO", "ID_IMPORTACAO_PRODUTO"},
        {"KORVA_VEN.SQ_IMPORTACAO_PRODUTO_ARQUIVO", "KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO",
         "ID_IMPORTACAO_PRODUTO_ARQUIVO"},
        {"KORVA_VEN.SQ_IMPORTACAO_PRODUTO_ITEM", "KORVA_VEN.IMPORTACAO_PRODUTO_ITEM", "ID_IMPORTACAO_PRODUTO_ITEM"},
        {"KORVA_VEN.SQ_ITEM_RECEPCAO_PRODUTO", "KORVA_VEN.ITEM_RECEPCAO_PRODUTO", "ID_ITEM_RECEPCAO_PRODUTO"},
        {"KORVA_VEN.SQ_LAYOUT_ARQUIVO_EXP_REC", "KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC", "ID_LAYOUT_ARQUIVO_EXP_REC"},
        {"KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS", "KORVA_VEN.LAYOUT_EXP_REC_CAMPOS", "ID_LAYOUT_EXP_REC_CAMPOS"},
        {"KORVA_VEN.SQ_PRODUTO", "KORVA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO"},
        {"KORVA_VEN.SQ_PRODUTO_EAN", "KORVA_VEN.PRODUTO_EAN", "ID_PRODUTO_EAN"},
        {"KORVA_VEN.SQ_PRODUTO_PCP", "KORVA_VEN.PRODUTO_PCP", "ID_PRODUTO_PCP"},
        {"KORVA_VEN.SQ_RECEPCAO_FORMA_ENTRADA", "KORVA_VEN.RECEPCAO_FORMA_ENTRADA", "ID_RECEPCAO_FORMA_ENTRADA"},
        {"KORVA_VEN.SQ_RECEPCAO_ITEM_PROGRAMADO", "KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO", "ID_RECEPCAO_ITEM_PROGRAMADO"},
        {"KORVA_VEN.SQ_RECEPCAO_PRODUTO", "KORVA_VEN.RECEPCAO_PRODUTO", "ID_RECEPCAO_PRODUTO"},
        {"KORVA_MAT.SQ_MATERIAL_FORNECEDOR", "KORVA_MAT.MATERIAL_FORNECEDOR", "SEQUENCIAL_MATERIAL_FORNECEDOR"},
        {"KORVA_MAT.SQ_TIPO_EMBALAGEM", "KORVA_MAT.TIPO_EMBALAGEM", "ID_TIPO_EMBALAGEM"},
        {"KORVA_PCP.SQ_FAMILIA_COMPOSICAO_PRODUTO", "KORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO",
         "ID_FAMILIA_COMPOSICAO_PRODUTO"},
        {"KORVA_PCP.SQ_FICHA_TECNICA_ITEM", "KORVA_PCP.FICHA_TECNICA_ITEM", "ID_FICHA_TECNICA_ITEM"},
        {"KORVA_PCP.SQ_GRUPO", "KORVA_PCP.GRUPO", "ID_GRUPO"},
        {"KORVA_PCP.SQ_IMAGENS_FICHA_TECNICA", "KORVA_PCP.IMAGENS_FICHA_TECNICA", "ID_IMAGENS_FICHA_TECNICA"},
        {"KORVA_PCP.SQ_PADRAO_PRODUTO", "KORVA_PCP.PADRAO_PRODUTO", "ID_PADRAO_PRODUTO"},
        {"KORVA_VEN.SQ_COMPOSICAO", "KORVA_VEN.COMPOSICAO", "SEQUENCIAL_COMPOSICAO"},
        {"KORVA_VEN.SQ_EMBALAGEM", "KORVA_VEN.EMBALAGEM", "ID_EMBALAGEM"},
        {"KORVA_VEN.SQ_TABELA_NUTRICIONAL", "KORVA_VEN.TABELA_NUTRICIONAL", "ID_TABELA_NUTRICIONAL"},
        {"KORVA_VEN.SQ_REGISTRO_ROTULO", "KORVA_VEN.PRODUTO_REGISTRO_ROTULO", "ID_REGISTRO_ROTULO"},
        {"KORVA_VEN.SQ_ROMANEIO", "KORVA_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO"},
        {"KORVA.SQ_PARAMETRO_LOG", "KORVA.PARAMETRO_LOG", "ID_PARAMETRO_LOG"},
        {"KORVA_VEN.SQ_COTA_VENDA_PRODUTO", "KORVA_VEN.COTA_VENDA_PRODUTO", "ID_COTA_VENDA_PRODUTO"},
        {"KORVA_VEN.SQ_COMPOSICAO_RASTREABILIDADE", "KORVA_VEN.COMPOSICAO_RASTREABILIDADE",
         "ID_COMPOSICAO_RASTREABILIDADE"},
        {"KORVA_VEN.SQ_GRUPO_PRODUTO", "KORVA_VEN.GRUPO_PRODUTO", "ID_GRUPO_PRODUTO"},
        {"KORVA_VEN.SQ_PRODUTO_SIMILAR_PALLET", "KORVA_VEN.PRODUTO_SIMILAR_PALLET", "ID_PRODUTO_SIMILAR_PALLET"},
        {"KORVA_PCP.SQ_FICHA_TECNICA", "KORVA_PCP.FICHA_TECNICA", "ID_FICHA_TECNICA"},
        {"KORVA_PCP.SQ_FICHA_TECNICA_ITEM_SUB", "KORVA_PCP.FICHA_TECNICA_ITEM_SUB", "ID_FICHA_TECNICA_ITEM_SUB"},
        {"KORVA_PCP.SQ_RECEPCAO_ITEM_RASTREADO", "KORVA_PCP.RECEPCAO_ITEM_RASTREADO", "ID_RECEPCAO_ITEM_RASTREADO"},
        {"KORVA_PCP.SQ_PALLET", "KORVA_PCP.PALLET", "ID_PALLET"},
    };
    return kSequences;
}

}  // namespace host
