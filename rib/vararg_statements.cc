// The vararg form of every writer operation: each collects its variable
// arguments in its own frame and calls its V form with them, so that both
// forms write the same statement. The statement files hold the V forms.
#include "rib/rib_writer.h"

#define QUASTOR_VARARG_CLASS RibWriter
#include "common/vararg_forms.h"
