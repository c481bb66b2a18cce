#pragma once

// The four TMS modules registered into fresh registries in a library's order: the cargo module, then the
// NF-e, CT-e and MDF-e modules.

#include "services/outside/WSCTe.h"
#include "services/outside/WSMDFe.h"
#include "services/outside/WSNFe.h"
#include "services/tms_cargo/WSCargas.h"

#include <gtest/gtest.h>

namespace outside_test {

class LibraryRegistries : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterWSCargas(interfaces, types);
        RegisterWSNFe(interfaces, types);
        RegisterWSCTe(interfaces, types);
        RegisterWSMDFe(interfaces, types);
    }
    TInvokableClassRegistry interfaces;
    TRemotableTypeRegistry types;
};

}  // namespace outside_test
