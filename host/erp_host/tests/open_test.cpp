// erp-host open NAME: a module's list form shown modally at the terminal, driven by a script.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "host/erp_host/tests/host_runner.h"

namespace {

host_test::Outcome Open(const std::string& args, const std::string& script) {
    const std::string path = std::filesystem::temp_directory_path() / ("erp_open_" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << script;
    host_test::Outcome r = host_test::ErpHost(std::string(ERP_HOST_PATH) + " --script " + path + args);
    std::filesystem::remove(path);
    return r;
}

bool Has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }

TEST(ErpHostOpen, ProductsListSearchesAndShowsItsControls) {
    host_test::Outcome r = Open(" open produtos",
                     "show b_bloquear\n"
                     "select ComboBox2   Iniciado  \n"
                     "type Word_Search alcatra\n"
                     "click btnLocalizar\n"
                     "show grdMaterial\n"
                     "show ckbFiltrosDinamicos\n"
                     "close\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "control b_bloquear: &Bloquear")) << r.output;
    EXPECT_TRUE(Has(r.output, "control ckbFiltrosDinamicos: unchecked")) << r.output;
    const std::string grid = "grid grdMaterial: Situação | Código | Descrição | Und. | Identificação | Família | Grupo | "
                             "NCM | Depósito | Almoxarifado | Data Criação | Usuário Criação | Data Alteração | "
                             "Usuário Alteração [read-only]\nrow 0: Bloqueado | 4002 | ALCATRA BOVINA CONGELADA | KG";
    EXPECT_NE(r.output.find(grid), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("row 1:"), std::string::npos) << r.output;
}

TEST(ErpHostOpen, UnknownModuleIsAUsageError) {
    host_test::Outcome r = Open(" open estoque", "");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("erp-host: unknown module estoque\n"), std::string::npos) << r.output;
}

}  // namespace
