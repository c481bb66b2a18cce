#pragma once
// The host's pieces that tests, benchmarks and fuzz targets take: the project's database (schema files,
// their loader and configuration, the stored packages' stand-ins), the login routine and the SQL script
// reader. Code below the host reaches them only through this header, so the host stays above every layer
// and testkit is the one door to it. Link host_db (or host_script for the reader alone).

#include "host/login/login.h"
#include "host/packages/korva_packages.h"
#include "host/schema/schema_loader.h"
#include "host/script/script.h"
