#pragma once

#include <string>
#include <string_view>

class TDadosNotaEntrada;

namespace hostapi {

// A component of the host as a library sees it: the owner a print export receives and the components
// it holds. The host implements it over its own objects; a library only asks and never frees it.
class HostComponent {
public:
    virtual std::string Name() const = 0;
    virtual std::string ClassName() const = 0;
    // The component of that name (any case) that this one owns, or nullptr.
    virtual HostComponent* FindComponent(std::string_view name) = 0;
    // The invoice context this component holds (the host's component DadosNotaEntrada), or nullptr.
    virtual TDadosNotaEntrada* NotaEntrada() = 0;

protected:
    ~HostComponent() = default;
};

}  // namespace hostapi
