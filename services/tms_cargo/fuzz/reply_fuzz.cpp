// The cargo port's reply reader on arbitrary bytes: the first byte picks an operation of ICargas, the rest
// is the reply. Whatever the bytes, the reader returns a result, which is freed, or refuses with an
// exception of the runtime's family; it never crashes, leaks or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/soap/envelope.h"
#include "platform/soap/value.h"
#include "services/tms_cargo/ICargas.h"
#include "services/tms_cargo/WSCargas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TInvokableClassRegistry interfaces;
    static TRemotableTypeRegistry types;
    static const TInvokableClassRegistry::InterfaceEntry entry = [] {
        RegisterWSCargas(interfaces, types);
        return *interfaces.Find(ICargas::Info());
    }();
    if (size == 0) return 0;
    const auto& methods = ICargas::Info().methods;
    const soap::MethodDecl& method = methods[data[0] % methods.size()];
    soap::Value result(method.result);
    try {
        soap::ReadResponse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), entry, method,
                           result.Data(), types);
    } catch (const Exception&) {
    }
    return 0;
}
