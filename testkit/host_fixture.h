#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/dbengine/engine.h"
#include "testkit/fresh_database.h"

#include <gtest/gtest.h>

namespace testkit {

// A fresh database with the project's schema and the host's login on it, and what tests ask of it.
class FreshDatabaseTest : public ::testing::Test {
protected:
    std::string Scalar(const std::string& sql) { return fresh.Value(sql).ToString(); }
    // The first column of every row, joined by "|".
    std::string Rows(const std::string& sql) {
        auto st = fresh.Session().Prepare(sql);
        st->Open();
        std::string out;
        for (bool first = true; st->Next(); first = false) out += (first ? "" : "|") + st->Get(0).ToString();
        return out;
    }

    // The statements the database received while f ran.
    template <class F>
    std::vector<dbengine::RecordedStatement> Recorded(F&& f) {
        auto& r = fresh.Session().StatementRecorder();
        r.Clear();
        r.Start();
        {
            vcl::ScopeExit stop([&] { r.Stop(); });
            f();
        }
        return r.Entries();
    }

    FreshDatabase fresh;
};

// The fresh database reached under "Data_Base", as the libraries reach the host's connection.
class HostDatabaseTest : public FreshDatabaseTest {
protected:
    void SetUp() override {
        db = std::make_unique<TDatabase>(nullptr);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(&fresh.Session());
    }
    void TearDown() override { db.reset(); }

    std::unique_ptr<TDatabase> db;
};

}  // namespace testkit
