#pragma once

#include <string>
#include <string_view>

#include "platform/hostapi/certificate_form.h"

// The routines of the host's certificate form that every certificate and guide layout calls.

// Keeps the current row's consignee and destination on the form and, once per document (until somebody
// clears consignatarioVerificado), decides whether it goes to several consignees. Under the billing
// method "METODO_C" the document's last consignee and destination are compared.
void VerificaConsignatarioDestino(TDadosImpressaoCertificado& form);

// Every carriage return and line feed of the text becomes one blank, so no break reaches the printed cell;
// the text keeps its length and is not trimmed. The loose certificate form calls it too.
std::string RemoveQuebraLinha(std::string_view texto);
