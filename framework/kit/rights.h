#pragma once

namespace kit {

// The user's rights in the module of the database session (true = denied), read with the one statement
// every list and record editor runs when it opens.
struct UserRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
UserRights ReadUserRights();
// Reads the rights into a form's NO_Insert, NO_Update and NO_Delete.
template <class Form>
void ApplyUserRights(Form& form) {
    UserRights d = ReadUserRights();
    form.NO_Insert = d.NO_Insert;
    form.NO_Update = d.NO_Update;
    form.NO_Delete = d.NO_Delete;
}
// The statement behind ReadUserRights, as it reaches the database.
extern const char* const kUserRightsSQL;

}  // namespace kit
