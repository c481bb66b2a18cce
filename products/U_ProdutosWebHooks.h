#pragma once

#include <string>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/net/json.h"
#include "platform/vcl/forms.h"

// The product as the outside integration learns of it: the envelope of the "Produtos" resource of the
// "BrolvaneWebhooks" API, sent through the webhook client while the product's save is still open.
// Created by the sender for one send (vcl::CreateForm<TProdutos>(nullptr)) and freed afterwards.
class TProdutos : public TDataModule {
    VCL_CLASS(TProdutos)
public:
    explicit TProdutos(TComponent* AOwner);

    // The record the peer receives, on the host's connection, so it sees the values being saved.
    TQuery* TCadastroProduto = nullptr;

    static constexpr const char* kApi = "BrolvaneWebhooks";
    static constexpr const char* kRecurso = "Produtos";

    // Sends the product of that sequential with the operation letter ("I", "U"); "OK" on success and when
    // the integration is not configured, otherwise the failure's text. Nothing is raised.
    std::string Post_Produto_Novo(const std::string& ASequencial_Produto, const std::string& AOperacao,
                                  const std::string& AJsonRetorno);

    // The current row as the peer reads it, one member per column named in lower case: text as a string
    // (null ""), whole numbers and floating-point numbers as numbers (null 0), exact decimals as numbers
    // (null null).
    static TJSONObject DadosRegistro(const TDataSet& ADataSet);
    // The product's code as the envelope's number; only a code of digits is one.
    static std::int64_t IdIntegracao(const std::string& ACodigo);
};
