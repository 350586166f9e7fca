# Sourced by the scripts that run the programs of build/i686 themselves
# (bench/run.sh, scripts/soak.sh), after the build:
#   . scripts/headless-wine.sh BUILD
# The build's Wine environment and its headless prefix, and one wineserver
# for the whole run, its output away from ours; ended when the script exits
# unless it was already running (someone else's, then left alone).
export PROBE_WINEARCH=$(cat "$1/wine-arch")
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
export WINEPREFIX=$1/wine/null
"$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$WINEPREFIX" null
started_server=
if wineserver -p >/dev/null 2>&1 </dev/null; then started_server=1; fi
cleanup() { [ -z "$started_server" ] || wineserver -k >/dev/null 2>&1 || true; }
trap cleanup EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
