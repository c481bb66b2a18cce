#pragma once

#include <memory>
#include <string>

#include "platform/db/query.h"

// A query for one call on "Data_Base", freed by its owner.
inline std::unique_ptr<TQuery> Consulta(const std::string& sql) {
    auto q = std::make_unique<TQuery>(nullptr);
    q->SetDatabaseName("Data_Base");
    q->SQL().SetText(sql);
    return q;
}
