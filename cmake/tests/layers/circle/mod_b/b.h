#pragma once
#include "mod_a/a.h"
