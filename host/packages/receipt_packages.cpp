#include "host/packages/korva_packages.h"

namespace host {

using dbengine::Session;
using dbengine::Value;

void RegisterReceiptPackages(dbengine::Database& db) {
    // The digits of a text, in order (NULL when none is left).
    db.RegisterRoutine({"KORVA.SO_NUMERO", true, {dbengine::ArgMode::In}, [](Session&, std::vector<Value>& a) {
                            if (a[0].IsNull()) return Value();
                            std::string out;
                            for (char c : a[0].AsText())
                                if (c >= '0' && c <= '9') out.push_back(c);
                            return out.empty() ? Value() : Value::Text(out);
                        }});
    // Reverses what a received box consumed: the entry batches made from that received item go.
    db.RegisterRoutine(
        {"KORVA_PCP.PKG_LOTE_ENTRADA.ESTORNA_CONSUMO_OORDEM_CARGMTO",
         false,
         {dbengine::ArgMode::In},
         [](Session& s, std::vector<Value>& a) {
             s.Execute("DELETE FROM KORVA_PCP.LOTE_ENTRADA WHERE ID_ITEM_RECEPCAO_PRODUTO = :ID", {{"ID", a[0]}});
             return Value();
         }});
}

}  // namespace host
