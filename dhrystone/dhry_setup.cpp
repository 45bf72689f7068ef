#include "dhry_setup.h"

#include "dhry_globals.h"

void dhry_setup() {
  dhry_globals = DhryGlobals{};
  shared_store(Ident1, dhry_ident_values[0]);
  shared_store(Ident2, dhry_ident_values[1]);
  shared_store(Ident3, dhry_ident_values[2]);
  shared_store(Ident4, dhry_ident_values[3]);
  shared_store(Ident5, dhry_ident_values[4]);
  shared_store(PtrGlbNext, &dhry_globals.GlbNextRecord);
  shared_store(PtrGlb, &dhry_globals.GlbRecord);
  // As in the benchmark, only PtrGlb's record is filled; the first Proc1 copies it over
  // PtrGlbNext's, which until then stays zero.
  Record& glb = dhry_globals.GlbRecord;
  shared_store(glb.PtrComp, shared_load(PtrGlbNext));
  shared_store(glb.Discr, shared_load(Ident1));
  shared_store(glb.EnumComp, shared_load(Ident3));
  shared_store(glb.IntComp, 40);
  record_text_store(glb, "DHRYSTONE PROGRAM, SOME STRING");
  shared_store(Array2Glob[8][7], 10);
}
