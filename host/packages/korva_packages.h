#pragma once
// Stand-ins of the stored packages the framework calls: KORVA.PKG_KORVA, KORVA.PKG_ERRO,
// KORVA.SET_NLS_PARAMETERS and KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.

#include <string>

#include "platform/dbengine/engine.h"

namespace host {

void RegisterKorvaPackages(dbengine::Database& db);
// KORVA.SO_NUMERO and KORVA_PCP.PKG_LOTE_ENTRADA, which the receipt order calls (receipt_packages.cpp).
void RegisterReceiptPackages(dbengine::Database& db);
// KORVA_MAT's invoice functions (F_NATUREZA_OPERACAO, NATUREZA_DEVOLUCAO, F_BASE_ICMS, F_VALOR_ICMS,
// F_VALOR_IPI, F_ALIQUOTA_ICMS), each given the invoice key.
void RegisterNotaEntradaFunctions(dbengine::Database& db);
// KORVA_VEN.PKG_PRODUTO of the product registry.
void RegisterProductPackages(dbengine::Database& db);
// KORVA.GERA_DIGITO_BARCODE, the GS1 check digit of a bar code (barcode_functions.cpp).
void RegisterBarcodeFunctions(dbengine::Database& db);
// The product table's row triggers: creation and change stamps, the product's material kept in step and,
// under the approval workflow, a new product's pending request (product_triggers.cpp).
void RegisterProductTriggers(dbengine::Database& db);
// KORVA_FRO.DESCRICAO_EQUIPAMENTO, which the certificates' composition query reads
// (certificate_functions.cpp).
void RegisterCertificateFunctions(dbengine::Database& db);

// On a server database: installs the server's own forms of every routine and trigger above (the PL/pgSQL of
// host/packages/*.pgsql, each beside its stand-in), once its tables exist; the database then runs them in
// place of the stand-ins, which RegisterProjectPackages then finds there.
void InstallServerPackages(dbengine::Database& db);

// What the online accounting posting notes before it fails with CTB_ONLINE; grava_inconsistencia
// writes the session's notes into KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO, zera_inconsistencia drops them.
struct Inconsistencia {
    int CodigoEmpresa = 0;
    double Data = 0;
    std::string Chave, Especie, Documento, DescricaoErro;
};
void NotaInconsistencia(dbengine::Session& session, const Inconsistencia& item);

}  // namespace host
