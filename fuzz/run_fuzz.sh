#!/bin/bash
# The fuzz step of the test command, the same for every target: first each
# input of the target's regression corpus is run on its own, whole, then the
# target is fuzzed for a fixed number of runs from a fixed seed (-seed=N
# -runs=M among the options), so that one commit gives one result every
# time. New inputs go to a temporary folder, removed afterwards.
#
#   run_fuzz.sh FUZZER REGRESSION-FOLDER [OPTION | SEED-FOLDER]...
#
# Options and seed folders go to the fuzzing; the replay takes the options
# that bound one input's run (time, memory).
set -u
fuzzer=$1 regression=$2
shift 2

replay_options=()
replay_environment=()
for argument in "$@"; do
  case $argument in
    -timeout=* | -rss_limit_mb=* | -malloc_limit_mb=*) replay_options+=("$argument") ;;
    # Running inputs one by one, libFuzzer leaves the check for leaks at the
    # end to the sanitizer.
    -detect_leaks=0) replay_environment+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0") ;;
  esac
done

inputs=("$regression"/*)
if [ -e "${inputs[0]}" ]; then
  echo "replaying ${#inputs[@]} inputs of $regression"
  env "${replay_environment[@]}" "$fuzzer" "${replay_options[@]}" "${inputs[@]}" || exit
fi

# libFuzzer writes what it finds into the first folder it is given.
corpus=$(mktemp -d) || exit
"$fuzzer" "$corpus" "$@" "$regression"
status=$?
rm -rf "$corpus"
exit $status
