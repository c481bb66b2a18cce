#pragma once

#include <memory>
#include <string>

#include "platform/db/query.h"

// A query of the receipt order on the host's connection ("Data_Base"), holding the text and not yet open,
// freed with its owner pointer; values go in as bound parameters.
std::unique_ptr<TQuery> NovaConsultaRecepcao(const std::string& sql);
