/*
 * Raises the error for a property that a component's class lacks, naming class, component and
 * property.
 */
#include "framework/kit/builder.h"

namespace kit {

void NoSuchProperty(const TComponent& component, std::string_view property) {
    throw std::logic_error(std::string(component.ClassName()) + " " + std::string(component.Name()) + " has no " +
                           std::string(property));
}

}  // namespace kit
