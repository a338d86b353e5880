# Sourced by the scripts: the project's private Wine prefix and a private X server.
# Functions: tavik_wine_prepare (creates the prefix once, starts a persistent wineserver),
# tavik_xvfb_start / tavik_xvfb_stop (an Xvfb on a free display, stopped by pid),
# tavik_use_test_lane (the tests' own prefix and display instead of the program's).

tavik_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The program's prefix (scripts/run.sh, the benchmarks). Tests never run in it: what they
# store there (the language, the window's place) would show in the next run of the program.
tavik_run_prefix=${TAVIK_BUILD_ROOT:-$tavik_root/build}/wine-prefix
# The tests' lanes: lane N has its prefix in $tavik_test_lanes/N/prefix and, while
# scripts/test.sh runs, its Xvfb's display in $tavik_test_lanes/N/display.
tavik_test_lanes=${TAVIK_BUILD_ROOT:-$tavik_root/build}/wine-tests
export WINEPREFIX=$tavik_run_prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Fonts a fresh prefix lacks; GDI+ draws no text at all for a family it cannot find.
tavik_font_replacements() {
  cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Segoe UI"="DejaVu Sans"
"Arial"="Liberation Sans"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"微软雅黑"="WenQuanYi Micro Hei"
"黑体"="WenQuanYi Micro Hei"
"SimHei"="WenQuanYi Micro Hei"
"楷体"="WenQuanYi Micro Hei"
"KaiTi"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
REG
}

# The fonts the prefix's programs use in place of the Windows ones. The Chinese faces map to
# a font that also has Latin letters, as theirs do: GDI+ draws no fallback glyphs, so a
# Chinese face without them would show "Version: v1.0.0" as boxes. Bump the stamp's number
# when the list changes, and existing prefixes take the new list. The replacements are
# imported until the registry holds them: a Wine process now and then dies while starting,
# and a prefix without them draws no text at all.
tavik_wine_fonts() {
  local stamp=$WINEPREFIX/.tavik-fonts-2
  local key='HKCU\Software\Wine\Fonts\Replacements'
  if [ -f "$stamp" ] && wine reg query "$key" /v "Segoe UI" >/dev/null 2>&1; then
    return 0
  fi
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp -f /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  cp -f /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf \
    /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf \
    /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf \
    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/"
  local reg=$WINEPREFIX/drive_c/tavik-fonts.reg
  tavik_font_replacements | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16 >"$reg"
  local tries
  for tries in 1 2 3; do
    wine regedit /S 'C:\tavik-fonts.reg' >/dev/null 2>&1
    if wine reg query "$key" /v "Segoe UI" >/dev/null 2>&1; then
      rm -f "$WINEPREFIX"/.tavik-fonts-*
      touch "$stamp"
      return 0
    fi
  done
  echo "wine: the font replacements did not reach the registry of $WINEPREFIX" >&2
  return 1
}

tavik_wine_prepare() {
  local stamp=$WINEPREFIX/.tavik-ready
  mkdir -p "$WINEPREFIX"
  # The server must be up before any build or test: Wine's background services otherwise
  # inherit the first caller's output pipe and ctest waits on them.
  wineserver -p
  if [ -f "$stamp" ]; then
    # Starts the prefix's services now, with their output away from any caller's pipe.
    wineboot -i >/dev/null 2>&1 </dev/null || true
  else
    echo "wine: creating the prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    touch "$stamp"
  fi
  tavik_wine_fonts
}

# A test lane's prefix: the Xvfb has no window manager, so Wine would wait up to 2 s for one
# each time it hides a window it counts as managed; on the lanes no window is managed.
tavik_wine_prepare_lane() {
  tavik_wine_prepare
  local stamp=$WINEPREFIX/.tavik-unmanaged
  [ -f "$stamp" ] && return 0
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
    touch "$stamp"
}

# Switches to the prefix and display of the lane ctest gave this test (resource "lanes"), or
# of lane 1 outside a ctest run with lanes.
tavik_use_test_lane() {
  local lane=1
  if [[ ${CTEST_RESOURCE_GROUP_0_LANES:-} =~ id:([0-9]+) ]]; then
    lane=${BASH_REMATCH[1]}
  fi
  export TAVIK_TEST_LANE=$lane
  export WINEPREFIX=$tavik_test_lanes/$lane/prefix
  if [ -f "$tavik_test_lanes/$lane/display" ]; then
    DISPLAY=$(cat "$tavik_test_lanes/$lane/display")
    export DISPLAY
  fi
}

# What a prefix's registry holds, without the times Wine writes beside each key, so that a
# server saving unchanged keys again changes nothing; "none" for a prefix not made yet.
tavik_registry_fingerprint() {
  local prefix=$1
  if [ ! -f "$prefix/user.reg" ]; then
    echo none
    return
  fi
  sed -E -e 's/^(\[.*\]) [0-9]+$/\1/' -e '/^#time=/d' "$prefix"/*.reg | sha256sum
}

tavik_xvfb_start() {
  tavik_xvfb_pid=""
  local display
  for display in $(seq 91 140); do
    if [ ! -e /tmp/.X11-unix/X$display ] && [ ! -e /tmp/.X$display-lock ]; then
      Xvfb :$display -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      local pid=$!
      local tries
      for tries in $(seq 1 100); do
        [ -e /tmp/.X11-unix/X$display ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      # Another build's Xvfb may have taken the display a moment before: try the next one.
      if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null
        continue
      fi
      tavik_xvfb_pid=$pid
      export DISPLAY=:$display
      return 0
    fi
  done
  echo "xvfb: no free display" >&2
  return 1
}

tavik_xvfb_stop() {
  if [ -n "${tavik_xvfb_pid:-}" ]; then
    kill "$tavik_xvfb_pid" 2>/dev/null || true
    wait "$tavik_xvfb_pid" 2>/dev/null || true
    tavik_xvfb_pid=""
  fi
}
