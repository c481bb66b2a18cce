#include "platform/soap/s.h"
