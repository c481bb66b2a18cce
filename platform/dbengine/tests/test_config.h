#pragma once
// The configuration the engine's own tests, benchmarks and fuzz targets open their databases with: a main
// schema holding the login tables, schemas in files of their own and two small schemas sharing a file.
#include "platform/dbengine/engine.h"

namespace dbengine::testing {

inline const DatabaseConfig& Config() {
    static const DatabaseConfig config{"KORVA",
                                       {{"KORVA_MAT", ""},
                                        {"KORVA_VEN", ""},
                                        {"KORVA_FIS", ""},
                                        {"KORVA_FIN", ""},
                                        {"KORVA_RH", "PEQUENOS"},
                                        {"KORVA_GER", "PEQUENOS"}},
                                       {"KORVA.USUARIO", "KORVA.PAPEL", "KORVA.USUARIO_PAPEL", "USUARIO", "PAPEL",
                                        "SENHA_HASH", "SENHA_SAL", "ATIVO"}};
    return config;
}

}  // namespace dbengine::testing
