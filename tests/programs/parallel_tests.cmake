# The parallel programs end to end, on both runtime variants. Each program checks its own
# final state against T x P iterations and exits 1 naming any difference.
set(tv2_expect_run ${CMAKE_CURRENT_LIST_DIR}/expect_run.sh)

foreach(variant tm1 tm2)
  set(program $<TARGET_FILE:dry_vorna2${variant}>)
  # name, T, P: a small run, a single chunk, empty chunks, the thread counts the
  # ThreadSanitizer build must pass at, and many outstanding threads.
  foreach(run "small;3;1000" "one_chunk;1;5000" "empty_chunks;5;0" "t4;4;2000" "t16;16;500"
              "t512;512;20")
    list(GET run 0 name)
    list(GET run 1 threads)
    list(GET run 2 per_thread)
    add_test(NAME programs.parallel.${variant}.${name}
             COMMAND sh ${tv2_expect_run} 0 "" ${program} ${threads} ${per_thread})
    set_tests_properties(programs.parallel.${variant}.${name} PROPERTIES TIMEOUT 300)
  endforeach()

  # Bad arguments: a usage message on standard error and exit status 2.
  foreach(bad "none;" "one_argument;4" "three_arguments;4;5;6" "zero_threads;0;5"
              "negative_threads;-1;5" "negative_count;4;-1" "letters;x;5" "trailing_text;4;5x"
              "beyond_int32;2147483648;1" "fraction;2.5;1")
    list(GET bad 0 name)
    list(SUBLIST bad 1 -1 args)
    add_test(NAME programs.parallel.${variant}.bad_args.${name}
             COMMAND sh ${tv2_expect_run} 2 "[Uu]sage" ${program} ${args})
  endforeach()
  # An empty argument cannot travel in the list above.
  add_test(NAME programs.parallel.${variant}.bad_args.empty_text
           COMMAND sh ${tv2_expect_run} 2 "[Uu]sage" ${program} 4 "")
endforeach()
