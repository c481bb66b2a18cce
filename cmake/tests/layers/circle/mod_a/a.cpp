#include "mod_b/b.h"
