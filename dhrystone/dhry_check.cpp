/*
 * Compares the benchmark's variables and its two records with the values expected after a given
 * number of iterations. Small helpers each test one value, write a line on a mismatch if there is
 * a stream, and return the result. The main check joins these results, so one call reports all
 * differences and not just the first. In the private-state build the names go through dhry_state,
 * so the calling thread must hold a copy before it calls this.
 */
#include "dhry_check.h"

#include <cctype>
#include <cstring>

#include "dhry_globals.h"
#include "dhry_setup.h"

namespace {

// Where the check writes (nowhere when null), and what starts each of its lines.
struct Report {
  FILE* out;
  const char* prefix;
};

bool check_int(const Report& out, const char* name, int32_t value, int32_t expected) {
  if (value == expected) {
    return true;
  }
  // A null stream silences the message only; the mismatch still counts.
  if (out.out == nullptr) {
    return false;
  }
  std::fprintf(out.out, "%s%s is %d, expected %d\n", out.prefix, name, static_cast<int>(value),
               static_cast<int>(expected));
  return false;
}

void print_char(FILE* out, char c) {
  // isprint is undefined for negative values other than EOF, and char may be signed, hence the
  // cast. Unprintable characters come out as numbers, so a zero character shows as 0.
  if (std::isprint(static_cast<unsigned char>(c))) {
    std::fprintf(out, "'%c'", c);
  } else {
    std::fprintf(out, "%d", static_cast<int>(c));
  }
}

bool check_char(const Report& out, const char* name, char value, char expected) {
  if (value == expected) {
    return true;
  }
  if (out.out == nullptr) {
    return false;
  }
  std::fprintf(out.out, "%s%s is ", out.prefix, name);
  print_char(out.out, value);
  std::fprintf(out.out, ", expected ");
  print_char(out.out, expected);
  std::fprintf(out.out, "\n");
  return false;
}

bool check_pointer(const Report& out, const char* name, const Record* value, const Record* expected) {
  if (value == expected) {
    return true;
  }
  if (out.out == nullptr) {
    return false;
  }
  std::fprintf(out.out, "%s%s is %p, expected %p\n", out.prefix, name, static_cast<const void*>(value),
               static_cast<const void*>(expected));
  return false;
}

bool check_text(const Report& out, const char* name, Record& record, const char* expected) {
  char text[dhry_text_words * 8];
  // The text is taken out of the record into a local buffer first, so that strcmp and the message
  // work on the same plain characters.
  record_text_load(record, text);
  if (std::strcmp(text, expected) == 0) {
    return true;
  }
  if (out.out == nullptr) {
    return false;
  }
  std::fprintf(out.out, "%s%s is \"%s\", expected \"%s\"\n", out.prefix, name, text, expected);
  return false;
}

}  // namespace

bool dhry_next_intcomp_reachable(int32_t value) {
  // The smallest result is 5 + 12 = 17. Without this bound 5 and 6 would pass on their remainders,
  // although no worker's last write leaves them.
  if (value < 17) {
    return false;
  }
  const int32_t rest = value % 12;
  // For example 29 = 5 + 12 + 12 has remainder 5 and passes. 40 has remainder 4 but is below 52 =
  // 40 + 12, so it fails: it can only be the set-up's value before a worker has added 12.
  return rest == 5 || rest == 6 || (rest == 4 && value >= 52);
}

bool dhry_check_final_state(int64_t iterations, bool concurrent, FILE* out) {
  return dhry_check_final_state_named(iterations, concurrent, "", out);
}

bool dhry_check_final_state_named(int64_t iterations, bool concurrent, const char* prefix, FILE* stream) {
  const Report out{stream, prefix};
  // With zero iterations the expected values below are those that the set-up leaves.
  const bool ran = iterations > 0;
  const int32_t ident1 = dhry_ident_values[0];
  const int32_t ident2 = dhry_ident_values[1];
  const int32_t ident3 = dhry_ident_values[2];
  // Array2Glob[8][7] starts at 10 and every iteration adds 1, wrapping at 32 bits.
  const int32_t counter = static_cast<int32_t>(static_cast<uint32_t>(10u + static_cast<uint64_t>(iterations)));
  const char* const text = "DHRYSTONE PROGRAM, SOME STRING";
  bool ok = true;

  // Unlike &&, the &= operator evaluates its right side even when ok is already false, so later
  // variables are still checked and reported.
  ok &= check_int(out, "Ident1", shared_load(Ident1), ident1);
  ok &= check_int(out, "Ident2", shared_load(Ident2), ident2);
  ok &= check_int(out, "Ident3", shared_load(Ident3), ident3);
  ok &= check_int(out, "Ident4", shared_load(Ident4), dhry_ident_values[3]);
  ok &= check_int(out, "Ident5", shared_load(Ident5), dhry_ident_values[4]);
  ok &= check_pointer(out, "PtrGlb", shared_load(PtrGlb), &dhry_globals.GlbRecord);
  ok &= check_pointer(out, "PtrGlbNext", shared_load(PtrGlbNext), &dhry_globals.GlbNextRecord);

  // Before the first iteration the loop's variables are still zero; the records hold
  // what the set-up put there.
  ok &= check_int(out, "IntGlob", shared_load(IntGlob), ran ? 5 : 0);
  ok &= check_int(out, "BoolGlob", shared_load(BoolGlob), ran ? 1 : 0);
  ok &= check_char(out, "Char1Glob", shared_load(Char1Glob), ran ? 'A' : '\0');
  ok &= check_char(out, "Char2Glob", shared_load(Char2Glob), ran ? 'B' : '\0');
  ok &= check_int(out, "Array1Glob[8]", shared_load(Array1Glob[8]), ran ? 7 : 0);
  ok &= check_int(out, "Array2Glob[8][7]", shared_load(Array2Glob[8][7]), counter);

  Record& glb = dhry_globals.GlbRecord;
  ok &= check_pointer(out, "PtrGlb->PtrComp", shared_load(glb.PtrComp), &dhry_globals.GlbNextRecord);
  ok &= check_int(out, "PtrGlb->Discr", shared_load(glb.Discr), ident1);
  ok &= check_int(out, "PtrGlb->EnumComp", shared_load(glb.EnumComp), ident3);
  ok &= check_int(out, "PtrGlb->IntComp", shared_load(glb.IntComp), ran ? 17 : 40);
  ok &= check_text(out, "PtrGlb->StringComp", glb, text);

  Record& next = dhry_globals.GlbNextRecord;
  // After an iteration this record points to itself: it holds the same pointer as PtrGlb->PtrComp,
  // which is its own address.
  ok &=
      check_pointer(out, "PtrGlbNext->PtrComp", shared_load(next.PtrComp), ran ? &dhry_globals.GlbNextRecord : nullptr);
  ok &= check_int(out, "PtrGlbNext->Discr", shared_load(next.Discr), ran ? ident1 : 0);
  ok &= check_int(out, "PtrGlbNext->EnumComp", shared_load(next.EnumComp), ran ? ident2 : 0);
  // Loaded once, so the value tested is also the value printed.
  const int32_t next_int = shared_load(next.IntComp);
  // A worker running alone reads back its own 6 and leaves 18. With others running, a 5 copied in
  // between gives 17, which is right here but would fail the exact comparison below.
  if (ran && concurrent) {
    if (!dhry_next_intcomp_reachable(next_int)) {
      if (out.out != nullptr) {
        std::fprintf(out.out,
                     "%sPtrGlbNext->IntComp is %d, expected 18 or another value concurrent workers can leave\n",
                     out.prefix, static_cast<int>(next_int));
      }
      ok = false;
    }
  } else {
    ok &= check_int(out, "PtrGlbNext->IntComp", next_int, ran ? 18 : 0);
  }
  ok &= check_text(out, "PtrGlbNext->StringComp", next, ran ? text : "");
  return ok;
}
