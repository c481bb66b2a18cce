#pragma once

#include <string>

// The namespaces of the outside services whose hosts the bindings choose, one definition for every binding.

// Target namespace of the freight-payment port WSTransacional: the service's host alone, no path, no "/".
inline const std::string kPamCardNs = "http://webservice.pamcard.example";
// Target namespace of the meat-traceability port LeitorCarnesWS: the service's host followed by "/".
inline const std::string kSafeTraceNs = "http://ws.safetrace.example/";
// Target namespace of the trip-monitoring ports and contracts: the service's host followed by its path.
inline const std::string kRavexNs = "http://ws.ravex.example/sivirafull/Service.asmx";
