// erp-host open produtos: the substitutes of a product, chosen with the product cell's search button at the
// console; typing into the cell and the button of a stored row are refused.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/erp_host/tests/host_runner.h"

#include <gtest/gtest.h>

namespace {

// Runs a single script against the product form and judges it by the exit status and the printed
// text. A new substitute row is first typed into, then filled through the search form, and its
// button is pressed once more before the grid is printed.
TEST(ErpHostOpenProdutos, ASubstituteIsChosenWithTheCellsButton) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("erp_similares_" + std::to_string(getpid()) + ".txt");
    // The steps after the first cellbutton belong to the search form, until B_OK returns to the
    // grid.
    std::ofstream(path) << "row grdMaterial 9\n"
                           "click B_Altera\n"
                           "select PageControl2 Comercial\n"
                           "select pgProdutosComercial Similares\n"
                           "click b_add_grupo\n"
                           "cell cxGridSimilares 0 CODIGO_PRODUTO 4002\n"
                           "cellbutton cxGridSimilares 0 CODIGO_PRODUTO\n"
                           "type Word_Search ALCATRA\n"
                           "click B_Pesquisa\n"
                           "row DBGrid1 0\n"
                           "click B_OK\n"
                           "cellbutton cxGridSimilares 0 CODIGO_PRODUTO\n"
                           "show cxGridSimilares\n"
                           "close\n"
                           "close\n";
    const host_test::Outcome r =
        host_test::ErpHost(std::string(ERP_HOST_PATH) + " --script " + path + " open produtos");
    std::filesystem::remove(path);
    // Refused commands are printed and passed over, so the script still ends with 0.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot: the cell Produto of row 0 of grid cxGridSimilares is read-only"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("form F_PesquisaGlobal2"), std::string::npos) << r.output;
    // Typing 4002 was refused above, so the code and name in this row can only come from the
    // search.
    EXPECT_NE(r.output.find("row 0: 4002 | ALCATRA BOVINA CONGELADA"), std::string::npos) << r.output;
}

}  // namespace
