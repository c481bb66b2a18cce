#pragma once

#include <gtest/gtest.h>

#include "framework/U_DataModule_Library.h"
#include "platform/vcl/forms.h"
#include "testkit/host_fixture.h"

namespace testkit {

// The library's data module on a fresh database, as the library stands once the host handed it its
// connection: "Data_Base" is the fresh database. The data module and every form of the application go
// when the test ends.
class LibraryTest : public FreshDatabaseTest {
protected:
    void SetUp() override { StartLibrary(); }
    void TearDown() override { StopLibrary(); }

    void StartLibrary() {
        Application->CreateForm(DataModule_Library);
        DataModule_Library->Database1->SetHandle(&fresh.Session());
    }
    void StopLibrary() {
        vcl::ResetApplication();
        DataModule_Library = nullptr;
    }
};

}  // namespace testkit
