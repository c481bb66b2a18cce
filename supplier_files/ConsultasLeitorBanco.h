#pragma once

#include "supplier_files/LeituraArquivo.h"

// The readers' own queries on "Data_Base" (the host's connection), every value bound.
class TConsultasLeitorBanco : public ConsultasLeitor {
public:
    // Q_CamposLayout: the layout's field rows whose code the import knows, with the item column each
    // feeds and the quantities derived from its mask, ordered by ORDEM.
    std::vector<TCampoLayout> CamposLayout(int id_layout) override;
    TDateTime ConverteData(const std::string& valor, const std::string& mascara) override;
    bool FornecedorIntegrado(const std::string& cnpj) override;
    bool EspecieIntegrada(const std::string& cnpj, double especie) override;
    bool IdadeIntegrada(const std::string& cnpj, double idade) override;
};
