// Proc1..Proc8. Every access to the shared variables and to the records goes through the
// shared access helpers; out-parameters that may point into a record do as well.
#include "dhry_proc.h"

void Proc1(Record* PtrParIn) {
  // The benchmark's NextRecord; the link of the record passed in never changes in the loop.
  Record* next = shared_load(PtrParIn->PtrComp);
  record_copy(*next, *shared_load(PtrGlb));
  shared_store(PtrParIn->IntComp, 5);
  shared_store(next->IntComp, shared_load(PtrParIn->IntComp));
  shared_store(next->PtrComp, shared_load(PtrParIn->PtrComp));
  Proc3(&next->PtrComp);
  if (shared_load(next->Discr) == shared_load(Ident1)) {
    shared_store(next->IntComp, 6);
    Proc6(shared_load(PtrParIn->EnumComp), &next->EnumComp);
    shared_store(next->PtrComp, shared_load(shared_load(PtrGlb)->PtrComp));
    Proc7(shared_load(next->IntComp), 10, &next->IntComp);
  } else {
    record_copy(*PtrParIn, *next);
  }
}

// Only ever called with a loop variable, which no other thread sees.
void Proc2(int32_t* IntParIO) {
  int32_t IntLoc = *IntParIO + 10;
  // Starts as no enumeration value: the loop ends only once Char1Glob has been 'A'.
  int32_t EnumLoc = -1;
  for (;;) {
    if (shared_load(Char1Glob) == 'A') {
      --IntLoc;
      *IntParIO = IntLoc - shared_load(IntGlob);
      EnumLoc = shared_load(Ident1);
    }
    if (EnumLoc == shared_load(Ident1)) {
      break;
    }
  }
}

void Proc3(Record** PtrParOut) {
  Record* glb = shared_load(PtrGlb);
  if (glb != nullptr) {
    shared_store(*PtrParOut, shared_load(glb->PtrComp));
  } else {
    shared_store(IntGlob, 100);
  }
  Proc7(10, shared_load(IntGlob), &glb->IntComp);
}

void Proc4() {
  // The benchmark computes this and never uses it.
  [[maybe_unused]] int32_t BoolLoc = shared_load(Char1Glob) == 'A';
  BoolLoc |= shared_load(BoolGlob);
  shared_store(Char2Glob, 'B');
}

void Proc5() {
  shared_store(Char1Glob, 'A');
  shared_store(BoolGlob, 0);
}

// The enumeration values are variables, so the benchmark's switch is a chain of tests.
void Proc6(int32_t EnumParIn, int32_t* EnumParOut) {
  shared_store(*EnumParOut, EnumParIn);
  if (!Func3(EnumParIn)) {
    shared_store(*EnumParOut, shared_load(Ident4));
  }
  if (EnumParIn == shared_load(Ident1)) {
    shared_store(*EnumParOut, shared_load(Ident1));
  } else if (EnumParIn == shared_load(Ident2)) {
    if (shared_load(IntGlob) > 100) {
      shared_store(*EnumParOut, shared_load(Ident1));
    } else {
      shared_store(*EnumParOut, shared_load(Ident4));
    }
  } else if (EnumParIn == shared_load(Ident3)) {
    shared_store(*EnumParOut, shared_load(Ident2));
  } else if (EnumParIn == shared_load(Ident4)) {
    // unchanged
  } else if (EnumParIn == shared_load(Ident5)) {
    shared_store(*EnumParOut, shared_load(Ident3));
  }
}

void Proc7(int32_t IntParI1, int32_t IntParI2, int32_t* IntParOut) {
  int32_t IntLoc = IntParI1 + 2;
  shared_store(*IntParOut, IntParI2 + IntLoc);
}

void Proc8(int32_t (&Array1Par)[dhry_array_size], int32_t (&Array2Par)[dhry_array_size][dhry_array_size],
           int32_t IntParI1, int32_t IntParI2) {
  int32_t IntLoc = IntParI1 + 5;
  shared_store(Array1Par[IntLoc], IntParI2);
  shared_store(Array1Par[IntLoc + 1], shared_load(Array1Par[IntLoc]));
  shared_store(Array1Par[IntLoc + 30], IntLoc);
  for (int32_t IntIndex = IntLoc; IntIndex <= IntLoc + 1; ++IntIndex) {
    shared_store(Array2Par[IntLoc][IntIndex], IntLoc);
  }
  shared_add(Array2Par[IntLoc][IntLoc - 1], 1);
  shared_store(Array2Par[IntLoc + 20][IntLoc], shared_load(Array1Par[IntLoc]));
  shared_store(IntGlob, 5);
}
