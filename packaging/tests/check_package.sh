#!/usr/bin/env bash
# The program as users get it: installs the build into a scratch root and checks what lands
# where, builds the .deb and checks its dependencies and contents, unpacks it into another
# scratch root and starts the program from there, through its desktop entry, under Xvfb.
# Nothing is installed into the running system.
#   check_package.sh BUILD-FOLDER
set -euo pipefail
build=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
window_timeout=20 # seconds; a slow CI machine needs a few

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL $*" >&2
    exit 1
}

# app_id, executable, window_title, icon_sizes, web_page (empty in a build without it)
source "$build/packaging/package.env"
expected_files=(
    "usr/bin/$executable"
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
)
[ -z "$web_page" ] || expected_files+=("usr/$web_page")
for size in ${icon_sizes//;/ }; do
    expected_files+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done

# Every expected file in the root, and nothing else.
check_tree() { # root, what
    local root=$1 what=$2
    diff <(printf '%s\n' "${expected_files[@]}" | sort) \
        <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
        fail "$what: the installed files differ from the expected ones"
    echo "ok   $what: ${#expected_files[@]} files in place"
}

# 1. From source: cmake --install under a staging root.
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$work/installed" "cmake --install"
desktop-file-validate "$work/installed/usr/share/applications/$app_id.desktop"
appstreamcli validate-tree --no-net "$work/installed" >"$work/validate.log" 2>&1 ||
    { cat "$work/validate.log"; fail "appstreamcli validate-tree"; }
grep -E '^ *[EW]: ' "$work/validate.log" && fail "appstreamcli validate-tree reports problems"
echo "ok   the installed desktop entry, metainfo and icons validate"

# 2. The .deb.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
echo "     Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation qt6-translations-l10n; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the .deb does not depend on $needed"
done
# apt resolves the dependencies against the archive without installing anything.
apt-get install --simulate -q "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "the .deb's dependencies cannot be met"; }
echo "ok   the .deb's dependencies name the libraries, the platform plugin, the fonts and Qt's translations"

dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root" ".deb"
if [ -n "$web_page" ]; then
    # The packaged page is the built one, byte for byte, and carries its WebAssembly inside.
    cmp "$work/root/usr/$web_page" "$build/web/soravin.html" ||
        fail "the .deb's $web_page differs from the built page"
    grep -q 'data:application/octet-stream;base64,AGFzbQ' "$work/root/usr/$web_page" ||
        fail "the .deb's $web_page carries no WebAssembly"
    echo "ok   the .deb carries the web page $web_page"
fi
bash "$source_dir/packaging/tests/check_hardening.sh" "$work/root/usr/bin/$executable"
readelf -dW "$work/root/usr/bin/$executable" | grep -Eq 'RPATH|RUNPATH' &&
    fail "the packaged program searches its own library folders"

# 3. The installed program, started as the desktop would start it, under its own X server.
exec_line=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/$app_id.desktop")
[ "$exec_line" = "$executable" ] || fail "the desktop entry runs '$exec_line'"

exec 3>"$work/display"
# -noreset: the server would otherwise reset when its last client leaves.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"

env -u QT_QPA_PLATFORM PATH="$work/root/usr/bin:$PATH" "$exec_line" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
title=$window_title
window=
for _ in $(seq $((window_timeout * 10))); do
    kill -0 "$app" 2>/dev/null ||
        { cat "$work/app.log" "$work/xvfb.log"; fail "the program ended at start-up"; }
    window=$(xwininfo -root -tree | awk -v t="\"$title\":" 'index($0, t) && !w { w = $1 } END { print w }')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable' && break
    window=
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/app.log"; fail "no window '$title' within ${window_timeout}s"; }
echo "ok   the installed program shows its window '$title'"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' ||
    fail "the window carries no 32 x 32 icon"
echo "ok   the window carries its 32 x 32 icon"
