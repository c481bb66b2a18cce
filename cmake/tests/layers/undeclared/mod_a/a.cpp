#include "mod_b/b.h"
#include "platform/rtl/r.h"
