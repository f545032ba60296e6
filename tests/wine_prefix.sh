# Sourced by the wine checks of the Windows build, with $wine (the wine
# program) and $work (the check's work directory) set: a wine prefix of
# the check's own ($KINRX_WINEPREFIX, or $work/prefix), set up once, and
# one wine server for all the check's runs (a server per run costs seconds
# each), stopped on the way out.  Exits 77 (skipped) when wine cannot set
# up its prefix here; the reason is printed.
export WINEPREFIX=${KINRX_WINEPREFIX:-$work/prefix}
export WINEDEBUG=-all
# No installers for .NET or HTML support: console programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$(command -v "$wine")")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

mkdir -p "$work"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # The registry is on disk once the server of the set-up has ended.
  if ! { "$wine" wineboot -i && "$wineserver" -w; } >"$work/wineboot.log" 2>&1 ||
    [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine cannot set up its prefix $WINEPREFIX here:"
    tail -5 "$work/wineboot.log"
    exit 77
  fi
fi
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
