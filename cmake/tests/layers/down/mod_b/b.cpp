#include "mod_a/a.h"
#include "platform/rtl/r.h"
