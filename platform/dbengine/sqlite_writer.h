#pragma once
// Translated text as SQLite reads it: ?N parameters, tables in their attached files, session objects in
// temp, Oracle's operators and functions as the functions the engine registers on each connection.

#include "platform/dbengine/sql_writer.h"

namespace dbengine {

class SqliteWriter final : public SqlWriter {
public:
    std::string Param(int index) const override;
    std::string Name(const std::string& name, bool quoted) const override;
    std::string ColumnType(const std::string& oracle_type, const std::string& base, int length,
                           int scale) const override;
    std::string BlankPaddedCompare() const override { return " COLLATE RTRIM"; }
    std::string Table(const std::string& storage, const std::string& table) const override;
    std::string SessionTable(const std::string& temp_name) const override;
    bool IsSessionTable(const std::string& table_text) const override;
    using SqlWriter::Call;
    std::string Call(const std::string& function, const std::vector<std::string>& args) const override;
    bool IsOwnCall(const std::string& text) const override { return text.rfind("ora_", 0) == 0; }
    std::string RowId(const std::string& qualifier) const override { return qualifier + "rowid"; }
    std::string Arithmetic(Arith op, const std::string& l, const std::string& r) const override;
    std::string Negate(const std::string& operand) const override;
    std::string Concat(const std::vector<std::string>& parts) const override;
    std::string SameValue(const std::string& l, const std::string& r) const override;
    std::string Sequence(const std::string& quoted_name, bool next) const override;
    std::string Limit(const std::string& query, const std::string& limit) const override;
    std::string LimitedSubquery(const std::string& query, const std::string& limit) const override;
    std::string RowCountWithin(const std::string& limit) const override;
    std::string LockTable(const std::string& table, const std::string& mode) const override;
    std::string ForUpdate(const std::string& query, int wait_seconds) const override;
    std::string HierarchyStep(const std::string& row_number, bool first) const override;
    std::string HierarchyLooped(const std::string& path, const std::string& row_number) const override;
    std::string Listagg(const std::string& value, const std::string& separator, const std::string& directions,
                        const std::vector<std::string>& keys) const override;
    std::string CreateIndex(bool unique, const std::string& storage, const std::string& index, const std::string& table,
                            const std::string& columns) const override;
};

}  // namespace dbengine
