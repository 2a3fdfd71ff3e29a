# Read by ctest before it runs any test of this tree: named shared-memory
# blocks belong to the whole machine, so a run that was not given a
# GAUGE_SHM_PREFIX (scripts/test.sh gives one) takes one of its own, and no
# test of it meets another program's blocks or leaves blocks under the
# machine-wide names.
if("$ENV{GAUGE_SHM_PREFIX}" STREQUAL "")
  string(RANDOM LENGTH 10 ALPHABET 0123456789abcdefghijklmnopqrstuvwxyz run_id)
  set(ENV{GAUGE_SHM_PREFIX} "ctest${run_id}_")
endif()
