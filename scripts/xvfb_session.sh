# Sourced by the window scripts: starts a private Xvfb on $display (no window
# manager), exports DISPLAY and waits until the server answers. On exit it
# stops the program whose pid is in $app and the server; a script that has
# more to clean up defines cleanup_extra.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  if declare -F cleanup_extra >/dev/null; then cleanup_extra; fi
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
