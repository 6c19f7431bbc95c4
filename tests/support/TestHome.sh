# Sourced first by every test script: a run by hand without LEXAVANT_HOME runs the script again
# in a fresh home below the temporary folder, removed after, so no test and no program it starts
# touches the home of the game the developer plays.
if [ -z "${LEXAVANT_HOME:-}" ]; then
  test_home=$(mktemp -d "${TMPDIR:-/tmp}/lexavant-test-home-XXXXXX")
  test_status=0
  LEXAVANT_HOME="$test_home" "$0" "$@" || test_status=$?
  rm -rf "$test_home"
  exit "$test_status"
fi
