#pragma once

#include <string>

// The namespaces of the transport-management service, one definition for every TMS binding.

// Target namespace of the ports ICargas, INFe, ICTe and IMDFe (the service's default namespace).
inline const std::string kTmsServiceNs = "http://tempuri.org/";
// Base of the data-contract namespaces: each contract, array and enumeration namespace is this base
// followed directly by a dotted path.
inline const std::string kTmsDataContractNs = "http://schemas.datacontract.org/2004/07/";
// The arrays of simple values ArrayOfint, ArrayOfstring and ArrayOfanyType.
inline const std::string kTmsArraysNs = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
// The streamed-body type StreamBody.
inline const std::string kTmsMessageNs = "http://schemas.microsoft.com/Message";

// The namespace of a path such as "Dominio.ObjetosDeValor.Embarcador.Carga".
inline std::string TmsNs(const char* path) {
    return kTmsDataContractNs + path;
}
