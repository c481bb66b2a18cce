#include "framework/kit/rights.h"

#include <memory>

#include "framework/kit/query.h"
#include "platform/db/query.h"

namespace kit {

const char* const kUserRightsSQL =
    "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";

UserRights ReadUserRights() {
    auto q = kit::CallQuery();
    q->SQL().Add(kUserRightsSQL);
    q->Open();
    // A null answer reads as 0: allowed.
    auto denied = [&](const char* name) {
        TField* f = q->FieldByName(name);
        return !f->IsNull() && f->AsFloat() == 1;
    };
    UserRights d;
    d.NO_Insert = denied("NO_INSERT");
    d.NO_Update = denied("NO_UPDATE");
    d.NO_Delete = denied("NO_DELETE");
    return d;
}

}  // namespace kit
