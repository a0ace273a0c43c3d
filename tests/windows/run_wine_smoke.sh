#!/usr/bin/env bash
# Runs the Windows smoke test (build/windows/bin/smoke_test.exe) under Wine in a fresh 64-bit prefix, then checks
# from outside that the module's log appeared in the prefix's C:\temp. Installs nothing: it needs the wine64
# package (Debian: `apt-get install --no-install-recommends wine64`), which puts the loader at
# /usr/lib/wine/wine64 and the server at /usr/lib/wine/wineserver without adding `wine` to PATH; a `wine64` or
# `wine` on PATH is used when present.
set -euo pipefail
cd "$(dirname "$0")/../.."

BIN=$PWD/build/windows/bin
export WINEPREFIX=$PWD/build/windows/wineprefix
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: a bare prefix is all the test needs, and they would ask through dialogs.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Prefix creation dominates; the test itself takes a second.
SETUP_TIMEOUT=120
TEST_TIMEOUT=60
LOG=$WINEPREFIX/drive_c/temp/VerdigoTool_debug.log
FIRST_LOG_LINE='=== VerdigoTool DLL_PROCESS_ATTACH hInst='

find_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null; then command -v "$name"; return; fi
    if [[ -x /usr/lib/wine/$name ]]; then echo "/usr/lib/wine/$name"; return; fi
  done
  echo "run_wine_smoke: none of $* found; install wine64 (apt-get install --no-install-recommends wine64)" >&2
  exit 2
}
WINE=$(find_tool wine64 wine)
WINESERVER=$(find_tool wineserver)

[[ -x $BIN/smoke_test.exe ]] || { echo "run_wine_smoke: $BIN/smoke_test.exe missing; run make windows" >&2; exit 2; }

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# A persistent server while Wine runs, so that the calls share one session; stopped on every way out.
SERVER_TIMEOUT=30
start_server() { timeout "$SERVER_TIMEOUT" "$WINESERVER" -p; }
stop_server() {
  timeout "$SERVER_TIMEOUT" "$WINESERVER" -k 2>/dev/null || true
  timeout "$SERVER_TIMEOUT" "$WINESERVER" -w 2>/dev/null || true
}
trap stop_server EXIT
start_server

# Prefix creation talks a lot on stderr; its output is shown only when a step fails.
SETUP_LOG=$PWD/build/windows/wine-setup.log
: >"$SETUP_LOG"
setup_step() {
  timeout "$SETUP_TIMEOUT" "$WINE" "$@" >>"$SETUP_LOG" 2>&1 ||
    { echo "run_wine_smoke: 'wine $*' failed:" >&2; cat "$SETUP_LOG" >&2; exit 2; }
}
# The first Wine call creates the prefix. No display is needed (null graphics driver) and a crash ends the
# process instead of opening the crash dialog.
setup_step reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
setup_step reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
# Creating the prefix started the desktop process before the driver setting existed, and it would serve every
# later window without a driver: a new session starts it afresh with the null driver.
stop_server
start_server
# The module logs to C:\temp but never creates it, as on a real machine.
mkdir -p "$(dirname "$LOG")"

status=0
timeout "$TEST_TIMEOUT" "$WINE" "$BIN/smoke_test.exe" || status=$?

# A machine without the renderer: the program, the module and the host SDK alone in a folder of their own.
WITHOUT_RENDERER=$PWD/build/windows/without-renderer
rm -rf "$WITHOUT_RENDERER"
mkdir -p "$WITHOUT_RENDERER"
cp "$BIN/smoke_test.exe" "$BIN/VerdigoTool.dlo" "$BIN/maxsdk.dll" "$WITHOUT_RENDERER/"
timeout "$TEST_TIMEOUT" "$WINE" "$WITHOUT_RENDERER/smoke_test.exe" --without-renderer || status=$?

if [[ -f $LOG ]] && head -n 1 "$LOG" | grep -qF "$FIRST_LOG_LINE"; then
  echo "PASS the log file lies in the prefix's drive_c/temp and starts with the attach line"
else
  echo "FAIL the log file $LOG is missing or does not start with the attach line"
  status=1
fi
if ((status != 0)); then echo "run_wine_smoke: FAILED (status $status)"; fi
exit "$status"
