#include "receipt_order/ConsultaRecepcao.h"

std::unique_ptr<TQuery> NovaConsultaRecepcao(const std::string& sql) {
    auto q = std::make_unique<TQuery>(nullptr);
    q->SetDatabaseName("Data_Base");
    q->SQL().SetText(sql);
    return q;
}
