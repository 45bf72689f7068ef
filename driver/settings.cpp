#include "settings.h"

const DriverVariant variant_tm2 = {
    "tv2tm2",
    "rv2tm2.txt",
    "\n---------------------VORNA Execution---------------------------\n",
    "../vorna2tm2/dry",
};

const DriverVariant variant_tm1 = {
    "tv2tm1",
    "rv2tm1.txt",
    "\n---------------------VORNA 2 TM 1.2 Execution---------------------------\n",
    "../vorna2tm1/dry",
};
