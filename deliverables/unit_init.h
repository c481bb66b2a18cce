#pragma once

// What the units' initialisation and finalisation sections do when a library loads and unloads: the
// service bindings register their contracts, and the list forms and band reports get their listing print
// and viewer. Each library defines its own pair.
void InicializaUnidades();
void FinalizaUnidades();
