// `vantor --check-settings`: loads the services settings asset (settings/ombrix_settings) from
// the resource root in use and runs its cohort validation. Every log line of the load and the
// check is printed to `out` as "<level>: <message>" (and not to stderr). Returns 0 when the check
// found no errors, 1 when it did, 2 when the asset could not be loaded. Needs no running engine.
#pragma once

#include <ostream>

int RunCheckSettings(std::ostream& out);
