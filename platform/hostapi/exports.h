#pragma once

#include <cstddef>
#include <cstdint>
// What a host needs to bind a plug-in library: the table of entry points with their names and
// ordinals, and the shapes of the entry points. The host and both libraries include this header.

namespace dbengine {
class Session;
}
namespace hostapi {
class Presenter;
class HostComponent;
}  // namespace hostapi
class TRDprint;

extern "C" {

struct LibraryExport {
    const char* Name;
    int Ordinal;
    void* Address;
    // What the entry point takes from the host, so the host knows which command calls it: "modulo" (a
    // ModuleExportFn), "nota" (a NotaEntradaPrintFn), "certificado" and "avulso" (the certificate form's and
    // the loose certificate form's prints, platform/hostapi/certificate_form.h), "-" (the library's own).
    const char* Form;
};

// Every library exports ExportTable: its entry points, in ordinal order; count receives their number.
using ExportTableFn = const LibraryExport* (*)(int* count);

// Each library describes its SOAP registrations, one line per call of line (the lines of soap::Describe):
// with a module name, that module registered alone into fresh registries; with none (nullptr or empty),
// the library's own registries. Returns kSoapDescribed, kSoapUnknownModule or kSoapDescribeFailed;
// nothing is thrown across. Exported by name only; it has no ordinal.
using SoapDescribeLineFn = void (*)(void* context, const char* line);
using SoapDescribeFn = int (*)(const char* module, SoapDescribeLineFn line, void* context);

// Each library calls one operation of a port it registered: the service's address (https:// only), a CA file
// (empty: the system's trust store), a time-out in milliseconds, the port and operation by name, and count
// arguments by parameter name, value_lengths[i] bytes each: a simple value's wire text, or, when sources[i]
// holds kSoapArgFromFile, the parameter element's content (XML for contracts and arrays, raw bytes for byte
// arrays); kSoapArgFromEnvironment marks a value taken from the environment. Parameters not given take their
// defaults. On kSoapCalled the result's dump lines go to line; otherwise one message does (a fault's as
// "CODE: TEXT"); a refused argument's message names the parameter, the element and the value, but never
// a value taken from the environment. Nothing is thrown across. Exported by name only.
using SoapCallFn = int (*)(const char* url, const char* ca_file, long timeout_ms, const char* port,
                           const char* operation, int count, const char* const* names, const char* const* values,
                           const std::size_t* value_lengths, const int* sources, SoapDescribeLineFn line,
                           void* context);
}

inline constexpr int kSoapArgFromFile = 1;
inline constexpr int kSoapArgFromEnvironment = 2;

inline constexpr int kSoapCalled = 0;
inline constexpr int kSoapCallUsage = 1;  // unknown port, operation or parameter, or a malformed argument: nothing sent
inline constexpr int kSoapCallFailed = 2;  // the call failed (address, certificate, connection, time-out, reply)
inline constexpr int kSoapCallFault = 3;   // the service answered a SOAP fault
inline constexpr const char* kSoapCallSymbol = "SoapCall";

inline constexpr int kSoapDescribed = 0;
inline constexpr int kSoapUnknownModule = 1;
inline constexpr int kSoapDescribeFailed = 2;

// The host's database handle travels as the second argument; the first and third are not read.
using DBSyncFn = void (*)(void* reserved, dbengine::Session* handle, void* reserved2);
using LibExitFn = void (*)();
// A goods-receipt invoice print: the owner (a component of the host's invoice form), the host's text-mode
// report component and the invoice key (SEQUENCIAL_NOTA_ENTRADA). Exceptions of the print, the silent
// abort included, pass to the host.
extern "C" {
using NotaEntradaPrintFn = void (*)(hostapi::HostComponent* owner, TRDprint* report, double key);
}

// A module export: the first argument is not read, the second is the modal flag (0 = not modal).
using ModuleExportFn = void (*)(void* reserved, unsigned char modal);

// Each library carries its own copy of the form layer, so the host hands each one the presenter that
// answers for the user (nullptr before unloading). Exported by name only; it has no ordinal.
using SetHostPresenterFn = void (*)(hostapi::Presenter* presenter);

inline constexpr const char* kExportTableSymbol = "ExportTable";
inline constexpr const char* kSetHostPresenterSymbol = "SetHostPresenter";
inline constexpr const char* kSoapDescribeSymbol = "SoapDescribe";

// Each library tells the connection parameters it took from the host's session table at DBSync, one
// NAME=VALUE line per call of line, the password's value as "***" (never the secret itself); nothing is
// thrown across. Exported by name only.
extern "C" {
using ReceivedParameterFn = void (*)(void* context, const char* line);
using ReceivedParametersFn = void (*)(ReceivedParameterFn line, void* context);
}
inline constexpr const char* kReceivedParametersSymbol = "ReceivedParameters";

// The host's message loop hands each library the user's acts on forms shown not modal (a module export's
// form stays open after its non-modal call): form is the view's handle, and a library leaves alone an act
// on a form it does not show. Returns how many forms the library shows afterwards; nothing is thrown
// across. Exported by name only.
namespace hostapi {
struct UserAct;
}
extern "C" {
using PerformActFn = int (*)(std::uint64_t form, const hostapi::UserAct* act);
}
inline constexpr const char* kPerformActSymbol = "PerformAct";
