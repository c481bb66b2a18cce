#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/library_fixture.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/vcl/forms.h"
#include "testkit/scripted_user.h"

namespace bases_test {

// What the tests of the base forms share: a fresh database adopted by the data module's "Data_Base", the
// scripted user, a small table of products and the user's rights in module 1.
class BasesTest : public testkit::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        fresh.Exec(
            "CREATE TABLE KORVA.TESTE_ITEM (CODIGO NUMBER(6) NOT NULL, NOME VARCHAR2(40), "
            "DATA DATE, VALOR NUMBER(12,2), CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (CODIGO))");
        fresh.Exec("BEGIN KORVA.PKG_KORVA.SET_MODULO(1); END;");
    }

    // Rights of the test user in module 1 (true = denied).
    void Rights(bool no_insert, bool no_update, bool no_delete) {
        fresh.Exec("DELETE KORVA.DIREITO_USUARIO");
        fresh.Exec(
            "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
            "VALUES ('TESTE', 1, " +
            std::to_string(no_insert) + ", " + std::to_string(no_update) + ", " + std::to_string(no_delete) + ")");
    }
    void Item(int codigo, const std::string& nome, const std::string& data = "", double valor = 0) {
        fresh.Exec("INSERT INTO KORVA.TESTE_ITEM (CODIGO, NOME, DATA, VALOR) VALUES (:C, :N, :D, :V)",
                   {{"C", dbengine::Value::Integer(codigo)},
                    {"N", dbengine::Value::Text(nome)},
                    {"D", dbengine::Value::Text(data)},
                    {"V", dbengine::Value::Number(valor)}});
    }
    testkit::ScriptedUser user;
};

// The values of a field over every row, in order, joined by "|".
inline std::string Column(TDataSet* ds, const char* field) {
    std::string out;
    ds->First();
    while (!ds->Eof()) {
        if (!out.empty()) out += "|";
        out += ds->FieldByName(field)->AsString();
        ds->Next();
    }
    ds->First();
    return out;
}

inline std::vector<std::string> Lines(const TStrings& sql) {
    return sql.ToVector();
}

}  // namespace bases_test
