#include "platform/rtl/r.h"
