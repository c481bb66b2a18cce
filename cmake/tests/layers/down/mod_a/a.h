#pragma once
#include "platform/rtl/r.h"
