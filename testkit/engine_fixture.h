#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/schema/schema_loader.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/component.h"

#include <gtest/gtest.h>

namespace testkit {

// A fresh in-memory engine whose owner connection plays the host's: the database "Data_Base" adopts it,
// as the libraries adopt the host's handle. Components made in a test belong to Form and go with it.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A table of cases may start afresh: what holds the old engine goes first.
        Form.reset();
        Host.reset();
        Engine = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
        Host = Engine->ConnectOwner();
        Form = std::make_unique<TComponent>(nullptr);
        Database = Form->Own<TDatabase>("Database1");
        Database->SetDatabaseName("Data_Base");
        Database->LoginPrompt = false;
        Database->SetHandle(Host.get());
    }
    void TearDown() override { Form.reset(); }

    void Exec(const std::string& sql) { Host->Execute(sql); }
    std::string Scalar(const std::string& sql) { return Host->QueryValue(sql).ToString(); }

    // A query on "Data_Base" owned by the form.
    TQuery* NewQuery(const std::string& sql, const char* name = nullptr) {
        auto* q = new TQuery(Form.get());
        if (name) q->SetName(name);
        q->SetDatabaseName("Data_Base");
        q->SQL().SetText(sql);
        return q;
    }

    std::unique_ptr<dbengine::Database> Engine;
    std::unique_ptr<dbengine::Session> Host;
    std::unique_ptr<TComponent> Form;
    TDatabase* Database = nullptr;
};

// The message of the exception f raises, "" when it raises none.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace testkit
