# Sourced by the sites suites: the connect suites' helpers, plus a private HOME and XDG
# folders in the test's own folder, and `sites NAME ARGS...` setting OUT, ERR and RC.
source "$(dirname "${BASH_SOURCE[0]}")/../connect/lib.sh"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
BOOK=$XDG_CONFIG_HOME/Quillmere/sites.ini

# sites NAME ARGS...: quillmere-cli sites ARGS.
sites() { run_command sites "$@"; }

# no_secret_under TEXT DIR...: TEXT is in no file under the folders.
no_secret_under() {
  local secret=$1
  shift
  if grep -rlF -- "$secret" "$@" >"$WORK/found" 2>/dev/null; then
    NAME="the password in no file" fail "found in $(tr '\n' ' ' <"$WORK/found")"
  else
    echo "PASS: the password is in no file under $*"
  fi
}
