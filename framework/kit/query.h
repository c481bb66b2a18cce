#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/query.h"

namespace kit {

// A query that lives for one call: on the host's connection ("Data_Base"), holding its statement (a line
// may itself hold several, separated by line breaks) and not yet open. The pointer frees it on every way
// out. Values go in as bound parameters.
std::unique_ptr<TQuery> CallQuery(std::initializer_list<std::string_view> lines = {});
std::unique_ptr<TQuery> CallQuery(const std::vector<std::string>& lines, TComponent* owner = nullptr);

}  // namespace kit
