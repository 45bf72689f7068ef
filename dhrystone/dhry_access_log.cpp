/*
 * Defines the single log pointer that dhry_access_note tests and appends through.
 */
#include "dhry_access_log.h"

// Constant-initialised, so static constructors already see null.
std::vector<DhryAccess>* dhry_access_log = nullptr;
