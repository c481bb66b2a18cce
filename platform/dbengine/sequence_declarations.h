#pragma once
// The sequences a database holds, as they were declared: what a program compares with the schema that made
// them (apart from engine.h, so the few callers do not make every user of the engine build again).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbengine/engine.h"

namespace dbengine {

// A sequence as its CREATE SEQUENCE declared it (Cache 0: NOCACHE).
struct SequenceDeclaration {
    std::string Name;  // "KORVA_VEN.SQ_PRODUTO"
    int64_t Increment = 1;
    int64_t MinValue = 1;
    int64_t MaxValue = INT64_MAX;
    bool Cycle = false;
    int64_t Cache = 0;
    bool operator==(const SequenceDeclaration&) const = default;
};

// Every sequence of the database, by name, as declared (where each stands is NEXTVAL's business).
DBENGINE_API std::vector<SequenceDeclaration> Sequences(Database& db);

}  // namespace dbengine
