/*
 * Reads a fixed-position text file into imported items, cutting each field by its first and last
 * character position. LePorLinhas of the base class drives the reader through VerificaEstrutura,
 * VerificaLinha and Item. The length of the line selects what it holds: slaughter fields are
 * checked and stored at exactly 447 characters, and a line of 376 may carry a slaughter date
 * elsewhere. The reader remembers the last supplier, species and age keys it looked up, so the
 * order of the lines decides how often the database is asked.
 */
#include "supplier_files/LayoutErp.h"

#include "platform/rtl/strutils.h"

namespace {

constexpr int kMinimo = 191;  // the last position of a ten-digit box number
// The last position of the supplier's CNPJ, the final field of the longest line.
constexpr int kMaximo = 447;
// A line of this length ends with the last pallet tare, 371 to 376.
constexpr int kComEmbalagem = 376;

// A field that must be given, with its message.
struct CampoObrigatorio {
    // Positions count from 1 and both ends belong to the field: 53 to 60 is eight characters.
    int Primeira, Ultima;
    const char* Zeros;
    const char* Mensagem;
};

// These stand apart from the slaughter table because VerificaLinha checks the box and the product
// between them, and the findings follow that order.
const CampoObrigatorio kProducao{53, 60, "00000000", "Data Produção não informado"};
const CampoObrigatorio kLiquido{85, 90, "000000", "Peso Líquido não informado"};
const CampoObrigatorio kQuantidade{175, 180, "000000", "Quantidade não informada ou deve ser maior do que ZERO"};
const CampoObrigatorio kValidade{61, 68, "00000000", "Data Validade não informada"};
const CampoObrigatorio kDocumento{7, 15, "000000000", "Número Documento não informado"};
// The series has no zero run: an empty text stands for it, so only blanks count as missing.
const CampoObrigatorio kSerie{4, 6, "", "Série Nota não informado"};

// Checked in this order, on lines of exactly kMaximo characters.
const CampoObrigatorio kAbate[] = {
    {377, 377, "0", "Banda não informada"},
    {378, 381, "0000", "Sequência de Abate não informada"},
    {382, 389, "00000000", "Data de Abate não informada"},
    {390, 398, "000000000", "Id Espécie Animal não informado"},
    {399, 399, "0", "Sexo não informado"},
    {400, 408, "000000000", "Idade do Animal não informada"},
    {409, 424, "0000000000000000", "D.I.A. do Animal não informado"},
    {425, 433, "000000000", "ID Registro Abate não informado"},
    // Nine zeros, not fourteen, as the layout has always tested it.
    {434, 447, "000000000", "CNPJ do Fornecedor não informado"},
};

// Appended to the messages of VerificaIntegracao, hence the leading blank.
const char* const kIntegracao = " em Fornecedor Integração - Ex_F_FornecedorIntegracao - Tolbrine.Dll";

// The pallet tares, stored as written.
struct TaraPallet {
    // Each tare is six characters wide, so the one at 353 ends at 358.
    int Primeira;
    const char* Coluna;
};
const TaraPallet kTarasPallet[] = {
    {353, "TARA_PALLET"}, {359, "TARA_RACK"}, {365, "TARA_STRECH"}, {371, "TARA_CANTONEIRA"}};

class LeitorErp : public TLeitura {
public:
    using TLeitura::TLeitura;

    // The 1 is the number given to the first line.
    TItensImportados Ler() { return LePorLinhas(".TXT", 1, kInconsistenciasPadrao); }

private:
    void VerificaEstrutura(const std::string& linha, int n) override {
        const int tamanho = Length(linha);
        // The line may end inside the box number field, 182 to 206, provided ten characters of it
        // fit: 182 + 10 - 1 = 191.
        if (tamanho < kMinimo) FalhaEstrutura(n, "1 a 206", kMinimoCaracteres, kMinimoCaracteres);
        // Excess length is reported as an inconsistency, not as a structure failure.
        if (tamanho > kMaximo)
            Inconsistencia(n, "1 a 447", "", "Não possui a quantidade máxima de caracteres permitidos.");
    }

    void Exige(const std::string& linha, int n, const CampoObrigatorio& c) {
        ExigeCampo(linha, n, c.Primeira, c.Ultima, c.Zeros, c.Mensagem);
    }

    void VerificaLinha(const std::string& linha, int n) override {
        const std::string caixa = Trim(Fatia(linha, 182, 206));
        if (!Informado(caixa, "0000000000"))
            Inconsistencia(n, "182 a 206", caixa, "Número da Caixa não informado");
        else
            VerificaCaixa(caixa, caixa, n, "182 a 206", TEscopoCaixa::TodosFornecedores);
        Exige(linha, n, kProducao);
        const std::string produto = Trim(Fatia(linha, 37, 48));
        if (!Informado(produto, "000000000000"))
            Inconsistencia(n, "37 a 48", produto, "Código do Produto não informado");
        else
            VerificaProduto(produto, n, "37 a 48");
        Exige(linha, n, kLiquido);
        Exige(linha, n, kQuantidade);
        Exige(linha, n, kValidade);
        Exige(linha, n, kDocumento);
        Exige(linha, n, kSerie);
        VerificaTaras(linha, n);
        // A shorter or longer line has no slaughter fields to check. Item makes the same test on
        // the length, so the two must change together.
        if (Length(linha) != kMaximo) return;
        for (const auto& c : kAbate) Exige(linha, n, c);
        VerificaIntegracao(linha, n);
    }

    // The tares add up; when they are zero the gross and net weights stand for them, and a line whose
    // weights differ in text but still leave nothing is reported.
    void VerificaTaras(const std::string& linha, int n) {
        const double interna = NumeroEm(linha, n, 91, 96);
        const double externa = NumeroEm(linha, n, 97, 102);
        // Weights and tares are whole thousandths: 000250 and 000100 add up to 0.35.
        double total = (interna + externa) / 1000;
        const std::string bruto = Trim(Fatia(linha, 150, 155));
        const std::string liquido = Trim(Fatia(linha, 85, 90));
        // Without tares, 010500 gross and 010000 net leave 0.5 and pass. Two texts that read as
        // the same number, such as "10000" and "010000", leave 0 and are reported because they
        // differ. The result is not stored.
        if (total == 0) total = NumeroFixo(bruto, n, "150 a 155") / 1000 - NumeroFixo(liquido, n, "85 a 90") / 1000;
        if (total == 0 && bruto != liquido)
            Inconsistencia(n, "91 a 96 e 97 a 102", Trim(Fatia(linha, 91, 96)) + "e" + Trim(Fatia(linha, 97, 102)),
                           "Soma de Tara Embalagem com Tara Total ficando zerada");
    }

    // The supplier integration's mappings. Each is looked up again only when its key changes from the
    // line before: the CNPJ for the supplier, the CNPJ with the code for species and age, so a second
    // supplier with the same codes is checked on its own. A code that is not given has its own finding
    // already and nothing to map.
    void VerificaIntegracao(const std::string& linha, int n) {
        // The context must carry its queries here, as the pointer is followed without a test.
        ConsultasLeitor& banco = *Contexto().Consultas;
        const std::string cnpj = Fatia(linha, 434, 447);
        // Just the last key is kept, so suppliers in the order A, B, A are looked up three times.
        // An unknown supplier on consecutive lines is reported on the first of them.
        if (cnpj != FCnpj) {
            FCnpj = cnpj;
            if (!banco.FornecedorIntegrado(cnpj))
                Inconsistencia(n, "434 a 447", Trim(cnpj), std::string("Fornecedor não localizado") + kIntegracao);
        }
        const std::string especie = Fatia(linha, 390, 398);
        // A code that is not given leaves the remembered key as it was, so the same code after
        // such a line is not looked up again. The CNPJ is part of the key because the mapping
        // belongs to the supplier.
        if (CampoInformado(linha, 390, "000000000", 9) && cnpj + '\n' + especie != FEspecie) {
            FEspecie = cnpj + '\n' + especie;
            if (!banco.EspecieIntegrada(cnpj, NumeroFixo(especie, n, "390 a 398")))
                Inconsistencia(n, "390 a 398", Trim(especie), std::string("Espécie não parametrizada") + kIntegracao);
        }
        const std::string idade = Fatia(linha, 400, 408);
        // Follows the species rule with a key of its own, so a change of age does not repeat the
        // species lookup.
        if (CampoInformado(linha, 400, "000000000", 9) && cnpj + '\n' + idade != FIdade) {
            FIdade = cnpj + '\n' + idade;
            if (!banco.IdadeIntegrada(cnpj, NumeroFixo(idade, n, "400 a 408")))
                Inconsistencia(n, "400 a 408", Trim(idade), std::string("Idade  não parametrizada") + kIntegracao);
        }
    }

    // Scales thousandths to units: 010500 gives 10.5. The quantity goes through it as well, so
    // 002000 is stored as 2.
    double Gramas(const std::string& linha, int n, int primeira, int ultima) const {
        return NumeroEm(linha, n, primeira, ultima) / 1000;
    }
    // Blank text is stored as Null, not as an empty string.
    static Variant Texto(const std::string& linha, int primeira, int ultima) {
        const std::string t = Trim(Fatia(linha, primeira, ultima));
        return t.empty() ? Null() : Variant(t);
    }

    TItemImportado Item(const std::string& linha, int n) override {
        const std::string produto = Trim(Fatia(linha, 37, 48));
        // The tares are kept unscaled here and divided by 1000 in each column, the total after the
        // addition.
        const double interna = NumeroEm(linha, n, 91, 96);
        const double externa = NumeroEm(linha, n, 97, 102);
        TItemImportado item = {
            {"CODIGO_PRODUTO_ARQUIVO", produto},
            {"SEQUENCIAL_PRODUTO", Produto(produto, n)},
            {"SEQUENCIA_PESAGEM", NumeroEm(linha, n, 19, 24)},
            {"NUMERO_CAIXA", Texto(linha, 182, 206)},
            {"DATA_PRODUCAO", DataEm(linha, n, 53, 60)},
            {"DATA_VALIDADE", DataEm(linha, n, 61, 68)},
            {"QUANTIDADE", Gramas(linha, n, 175, 180)},
            {"PESO_BRUTO", Gramas(linha, n, 150, 155)},
            {"PESO_LIQUIDO", Gramas(linha, n, 85, 90)},
            {"TARA_INTERNA", interna / 1000},
            {"TARA_EXTERNA", externa / 1000},
            {"TARA_TOTAL", (interna + externa) / 1000},
            {"SERIE", NumeroEm(linha, n, 4, 6)},
            {"NUMERO_DOCUMENTO", NumeroEm(linha, n, 7, 15)},
            {"CODIGO_SIF", Texto(linha, 329, 332)},
        };
        const int tamanho = Length(linha);
        // A full line takes the slaughter date from 382 to 389. A line of 376 characters takes it
        // from 321 to 328 when given there, and other lengths add no such column.
        if (tamanho == kMaximo) {
            item.push_back({"BANDA", NumeroEm(linha, n, 377, 377)});
            item.push_back({"SEQUENCIA_ABATE", NumeroEm(linha, n, 378, 381)});
            item.push_back({"DATA_ABATE", DataEm(linha, n, 382, 389)});
            item.push_back({"ID_ESPECIE", NumeroEm(linha, n, 390, 398)});
            item.push_back({"SEXO", Texto(linha, 399, 399)});
            item.push_back({"ID_IDADE", NumeroEm(linha, n, 400, 408)});
            item.push_back({"DIA", Texto(linha, 409, 424)});
            item.push_back({"ID_REGISTRO_ABATE", NumeroEm(linha, n, 425, 433)});
            item.push_back({"CNPJ_FORNECEDOR", Texto(linha, 434, 447)});
        } else if (tamanho == kComEmbalagem && CampoInformado(linha, 321, "00000000", 8)) {
            item.push_back({"DATA_ABATE", DataEm(linha, n, 321, 328)});
        }
        // Does not depend on an exact length: on a line that ends before position 333 the copied
        // text is empty and counts as not given. The tares are looked at when there is a pallet
        // number, and a tare that is not given adds no column.
        if (CampoInformado(linha, 333, "00000000000000000000", 20)) {
            item.push_back({"ID_PALLET", NumeroEm(linha, n, 333, 352)});
            for (const auto& t : kTarasPallet)
                if (CampoInformado(linha, t.Primeira, "000000", 6))
                    item.push_back({t.Coluna, NumeroEm(linha, n, t.Primeira, t.Primeira + 5)});
        }
        return item;
    }

    // The starting "X" cannot equal a CNPJ of fourteen characters or a key holding a line break,
    // so the first keys met are looked up.
    std::string FCnpj = "X";
    std::string FEspecie = "X";
    std::string FIdade = "X";
};

}  // namespace

// Takes a width, not a last position: 390 with 9 covers 390 to 398. The zeros should be as long as
// the field, since they are compared with its trimmed text.
bool CampoInformado(std::string_view linha, int posicao, std::string_view zeros, int tamanho) {
    return Informado(Trim(Copy(linha, posicao, tamanho)), zeros);
}

// Each import builds its own reader, so the remembered keys do not pass from one file to the next.
TItensImportados ImportarLayoutErp(const TContextoLeitura& contexto) {
    return LeitorErp(contexto).Ler();
}
