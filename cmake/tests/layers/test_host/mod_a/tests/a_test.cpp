#include "host/schema/schema.h"
#include "testkit/kit.h"
