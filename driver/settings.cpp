/*
 * Fills each DriverVariant from its run_variant record and adds the banner; values go by field
 * order, and four like-typed strings swap unnoticed.
 */
#include "settings.h"

const DriverVariant variant_tm2 = {
    run_variant_tm2.driver,
    run_variant_tm2.results_file,
    "\n---------------------VORNA Execution---------------------------\n",
    run_variant_tm2.parallel_program,
};

const DriverVariant variant_tm1 = {
    run_variant_tm1.driver,
    run_variant_tm1.results_file,
    "\n---------------------VORNA 2 TM 1.2 Execution---------------------------\n",
    run_variant_tm1.parallel_program,
};
