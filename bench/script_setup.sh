# Sourced by the bench scripts (bash): the build folder and the programs a script needs.
# The measuring and the figures are the benchmark programs' (bench/*.cpp); a script only
# chooses the programs, cells, folders and rounds. The script sets `script` to its own
# name for the messages.

# build_folder DIR: sets build to the build folder DIR as an absolute path, and run to its run folder.
build_folder() {
  build=$(cd "$1" && pwd) || exit 1
  run=$build/run
}

# require FILE...: ends the script unless every FILE is an executable.
require() {
  local p
  for p in "$@"; do
    [ -x "$p" ] || { echo "$script: $p is not built" >&2; exit 1; }
  done
}
