/*
 * Formats and checks document numbers, switches optional parts of a query, names the client
 * computer and reads an entity's flag. The routines do not call one another and keep nothing
 * between calls. They report bad input differently: FormataCNPJ raises an exception,
 * VerificaChaveAcessoNFe mostly returns text for the user, and EntidadeAtiva answers 0.
 */
#include "framework_recv/U_KORVA.h"

#include <memory>

#include "framework/kit/query.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/os/environment.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

// Characters other than digits are dropped and the number is filled to 14 places: "123.456.789-01"
// becomes 00012345678901 and then "00.012.345/6789-01".
std::string FormataCNPJ(std::string& cnpj) {
    std::string digitos;
    for (char c : cnpj)
        if (c >= '0' && c <= '9') digitos += c;
    // A number of more than 14 digits is no CNPJ; cutting it would print a wrong document, so it is refused
    // and the text is left as it was.
    const auto inicio = digitos.find_first_not_of('0');
    // Leading zeros do not count towards the 14. The check must precede the padding below, where a
    // longer number would make the unsigned 14 - d.size() wrap around.
    if (inicio != std::string::npos && digitos.size() - inicio > 14)
        throw EConvertError("'" + cnpj + "' is not a valid CNPJ");
    const std::int64_t numero = StrToInt64(digitos);
    std::string d = IntToStr(numero);
    d.insert(0, 14 - d.size(), '0');
    cnpj = d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
    return cnpj;
}

void AlternaBlocosSQL(TQuery& query, const std::vector<std::string>& blocos, bool habilitar) {
    std::string texto = query.SQL().Text();
    for (const auto& n : blocos) {
        const std::string inicio = habilitar ? "/*" + n + "(R)" : "/*" + n + "(I)*/";
        const std::string fim = habilitar ? n + "(R)*/" : "/*" + n + "(F)*/";
        const std::string novo_inicio = habilitar ? "/*" + n + "(I)*/" : "/*" + n + "(R)";
        const std::string novo_fim = habilitar ? "/*" + n + "(F)*/" : n + "(R)*/";
        // Each pass rewrites one block, so its old start marker is no longer found and the loop
        // ends. Blocks already in the wanted state do not match, which keeps a repeated call from
        // doubling the colons again. A start without its end is left as it is.
        while (true) {
            const auto a = texto.find(inicio);
            if (a == std::string::npos) break;
            const auto f = texto.find(fim, a + inicio.size());
            if (f == std::string::npos) break;
            const auto b = f + fim.size();
            std::string bloco = texto.substr(a, b - a);
            bloco = SubstituiTexto(bloco, inicio, novo_inicio);
            bloco = SubstituiTexto(bloco, fim, novo_fim);
            bloco = habilitar ? SubstituiTexto(bloco, "::", ":") : SubstituiTexto(bloco, ":", "::");
            texto = texto.substr(0, a) + bloco + texto.substr(b);
        }
    }
    query.SQL().SetText(texto);
}

// ClientName counts from 4 characters on, blanks at the ends aside: "pc-01" gives "PC-01", while
// "ab" falls back to the first 15 characters of this computer's name.
std::string RetornaNomeComputador() {
    const std::string cliente = os::GetEnvironmentVariable("ClientName").value_or("");
    const std::string aparado = Trim(cliente);
    const bool usa_cliente = !aparado.empty() && aparado != "Console" && aparado != "MS Sans Serif" &&
                             Length(aparado) >= 4 && cliente.find('?') == std::string::npos &&
                             cliente.find("ÿ") == std::string::npos;
    return AnsiUpperCase(usa_cliente ? cliente : Copy(os::ComputerName(), 1, 15));
}

// A wrong length or check digit returns at once, since the parts of such a key mean nothing. The
// later comparisons are collected, so the user sees all the divergences found together.
std::string VerificaChaveAcessoNFe(std::string_view chave, int estado, std::string_view documento_emitente,
                                   TDateTime data_emissao, int modelo, int serie, int numero,
                                   std::string_view documento_alternativo) {
    const std::string crlf = "\r\n";
    if (Length(chave) != 44) return "Chave de Acesso deve possuir 44 dígitos" + crlf;
    const std::string k(chave);
    if (Modulo11(k.substr(0, 43), 9, false) != k.substr(43, 1)) return "Chave de Acesso Inválida!" + crlf;
    // Without an issuer, only the length and the check digit are verified.
    if (documento_emitente.empty()) return "";

    // Positions count from 1, unlike the substr calls below. A part that is not a number gives -1,
    // which differs from any real state, model, series or number.
    auto numero_em = [&](int pos, int len) {
        return StrToIntDef(k.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len)), -1);
    };
    Word ano = 0, mes = 0, dia = 0;
    DecodeDate(data_emissao, ano, mes, dia);
    auto dois = [](int v) {
        std::string s = std::to_string(v % 100);
        return s.size() < 2 ? "0" + s : s;
    };
    std::string erros;
    if (numero_em(1, 2) != estado) erros += "   Estado inválido" + crlf;
    if (k.substr(4, 2) != dois(mes)) erros += "   Mês Inválido" + crlf;
    if (k.substr(2, 2) != dois(ano)) erros += "   Ano Inválido" + crlf;
    const std::string emitente = k.substr(6, 14);
    if (emitente != CompletaZeros(documento_emitente, 14) && !documento_alternativo.empty() &&
        emitente != documento_alternativo) {
        // An issuer that matches neither document is still accepted for series 890 to 899: 889
        // adds the error line, 890 does not.
        const int serie_chave = numero_em(23, 3);
        if (serie_chave < 890 || serie_chave > 899) erros += "   CNPJ/CPF inválido" + crlf;
    }
    if (numero_em(21, 2) != modelo) erros += "   Modelo inválido" + crlf;
    if (numero_em(23, 3) != serie) erros += "   Série inválida" + crlf;
    if (numero_em(26, 9) != numero) erros += "   Número inválido" + crlf;
    if (erros.empty()) return "";
    return "Divergencia entre Chave de Acesso e Informação Digitada na Nota: " + crlf + erros +
           "Por Favor Corrija a Informação e Tente Novamente!";
}

int EntidadeAtiva(double id_entidade) {
    auto q = kit::CallQuery();
    q->SQL().Add(" select ativa ");
    q->SQL().Add("   from korva_ven.entidade ");
    q->SQL().Add("  where id_entidade = :id_entidade ");
    q->ParamByName("id_entidade")->SetAsFloat(id_entidade);
    q->Open();
    // An unknown id, an empty flag and a stored 0 look the same to the caller.
    if (q->IsEmpty() || q->FieldByName("ativa")->IsNull()) return 0;
    return q->FieldByName("ativa")->AsInteger();
}
