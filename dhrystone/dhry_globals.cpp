#include "dhry_globals.h"

DhryGlobals dhry_globals;
