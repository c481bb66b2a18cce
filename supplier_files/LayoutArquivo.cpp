#include "supplier_files/LayoutArquivo.h"

#include <iterator>

const TFormatoLayout kFormatosLayout[5] = {
    {"T", "Texto delimitado por vírgula"},
    {"P", "Texto delimitado por ponto e vírgula"},
    {"F", "Texto Fixo"},
    {"J", "JSON"},
    {"E", "Excel"},
};

std::string CodigoFormatoLayout(int indice) {
    return indice >= 0 && indice < static_cast<int>(std::size(kFormatosLayout)) ? kFormatosLayout[indice].codigo : "";
}

std::string SqlDescricaoFormato(const std::string& coluna) {
    std::string sql = "CASE";
    for (const auto& f : kFormatosLayout)
        sql += std::string(" WHEN ") + coluna + " = '" + f.codigo + "' THEN '" + f.descricao + "'";
    return sql + " END";
}

std::string SqlDescricaoTipo(const std::string& alias) {
    const std::string e = alias + ".EXPEDICAO = 1", r = alias + ".RECEPCAO = 1";
    return "CASE WHEN " + e + " AND " + r + " THEN 'Expedição/Recepção' WHEN " + e + " THEN 'Expedição' WHEN " + r +
           " THEN 'Recepção' END";
}

std::string RecusaMascaraCampo(const std::string& campo, const std::string& mascara) {
    auto so = [&](char c) { return mascara.find_first_not_of(c) == std::string::npos; };
    if (campo == "BRANCOS" && mascara.find('0') != std::string::npos && !so('X'))
        return "Campo \"Brancos\" somente podem ser preenchidos com X.";
    if (campo == "ZEROS" && mascara.find('X') != std::string::npos && !so('0'))
        return "Campo \"Zeros\" somente podem ser preenchidos com 0.";
    return "";
}
