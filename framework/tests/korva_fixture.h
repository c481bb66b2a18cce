/*
 * Gives each test its own database, connected before the test body and disconnected after it, and
 * can list the statements that an action sends.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "testkit/fresh_database.h"

// A fresh in-memory database reached under "Data_Base", as the libraries reach the host's connection.
struct BancoKorva : testing::Test {
    void SetUp() override {
        db = std::make_unique<TDatabase>(nullptr);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(&fresh.Session());
    }
    void TearDown() override { db.reset(); }

    // Clearing first keeps statements from the test's preparation out of the result.
    std::vector<dbengine::RecordedStatement> Recorded(const std::function<void()>& act) {
        auto& rec = fresh.Session().StatementRecorder();
        rec.Clear();
        rec.Start();
        act();
        rec.Stop();
        return rec.Entries();
    }

    testkit::FreshDatabase fresh;
    std::unique_ptr<TDatabase> db;
};
