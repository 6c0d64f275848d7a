#!/usr/bin/env bash
# The install tree, as a package or a user gets it: `cmake --install` into a
# staging folder, then every file checked in place (the package's documents
# are checked with the package, by package.sh), the desktop entry and the
# metainfo validated, and the installed program started under an Xvfb of its
# own until its window shows, with the icon installed as its window's icon.
#   PYTHONPATH=tests install_tree.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

# On a desktop of its own (tests/kit: a fresh X display and session bus, both
# ended after the script).
if [ -z "${KIT_DESKTOP:-}" ]; then
  exec /usr/bin/python3 -m kit.run -- "$0" "$@"
fi

build=$1 id=$2 version=$3
exe=sottrazione

fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$(mktemp -d "${TMPDIR:-/tmp}/install-tree.XXXXXX")
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  rm -rf "$stage"
}
trap cleanup EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

# Every file where a desktop looks for it.
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
icon16=$root/share/icons/hicolor/16x16/apps/$id.png
icon32=$root/share/icons/hicolor/32x32/apps/$id.png
doc=$root/share/doc/$exe
manual=$root/share/man/man1/$exe.1.gz
[ -x "$root/bin/$exe" ] || fail "no executable bin/$exe"
for f in "$desktop" "$metainfo" "$icon16" "$icon32" "$doc/copyright" "$doc/changelog.gz" "$manual"; do
  [ -s "$f" ] || fail "missing ${f#"$stage"}"
done
[ "$(find "$stage" -type f | wc -l)" -eq 11 ] || fail "unexpected files: $(find "$stage" -type f)"

# The names that tie them together: the entry starts the installed program
# and names the installed icon; the metainfo names the entry and the program.
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = "$exe" ] || fail "Exec=$(key Exec)"
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon)"
[ "$(key StartupWMClass)" = "$exe" ] || fail "StartupWMClass=$(key StartupWMClass)"
grep -q "^Categories=Education;Math;$" "$desktop" || fail "Categories"
for lang in "" "[it]" "[fr]" "[es]"; do
  for k in Name Comment; do
    awk -F= -v k="$k$lang" '$1 == k && $2 != "" { found = 1 } END { exit !found }' "$desktop" \
      || fail "no $k$lang"
  done
done
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q "<binary>$exe</binary>" "$metainfo" || fail "provided binary"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest release $newest, the build is $version"

# No way in for tests: the installed program has no test hook (tests/views
# drive a test build of it), reads no variable of its own from the
# environment, and calls no getenv at all.
nm -C "$root/bin/$exe" | grep -q TestHook && fail "bin/$exe has the test hook: $(nm -C "$root/bin/$exe" | grep TestHook | head -3)"
strings "$root/bin/$exe" | grep -q -e SOTTRAZIONE_ -e TEST_HOOK && fail "bin/$exe names a variable: $(strings "$root/bin/$exe" | grep -e SOTTRAZIONE_ -e TEST_HOOK | head -3)"
reads_env() { nm -D -C --undefined-only "$root/bin/$exe" | grep -E 'getenv|qEnvironmentVariable'; }
reads_env >/dev/null && fail "bin/$exe reads the environment: $(reads_env | head -3)"

# The validators, on the installed files and the tree as a whole.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 \
  || fail "appstreamcli validate: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
appstreamcli validate-tree --no-net "$stage" >/dev/null 2>&1 \
  || fail "appstreamcli validate-tree: $(appstreamcli validate-tree --no-net "$stage" 2>&1)"

for size in 16 32 64 128 256; do
  f=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(identify -format '%m %wx%h' "$f")" = "PNG ${size}x${size}" ] || fail "$f is $(identify "$f")"
  # The larger sizes are the 32-pixel icon with each pixel a whole square.
  if [ "$size" -gt 32 ]; then
    convert "$icon32" -scale "${size}x${size}" "$stage/scaled.png"
    differ=$(compare -metric AE "$stage/scaled.png" "$f" null: 2>&1 || true)
    rm "$stage/scaled.png"
    [ "$differ" = 0 ] || fail "${size}x${size} is not the 32-pixel icon scaled by whole pixels ($differ pixels differ)"
  fi
done

# The installed program, on the desktop's display and bus, until its window shows.
"$root/bin/$exe" >"$stage/app.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 600); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$stage/app.log")"
  window=$(xdotool search --onlyvisible --pid "$app_pid" --classname "^$exe\$" 2>/dev/null | head -1 || true)
  [ -z "$window" ] || break
  sleep 0.05
done
[ -n "$window" ] || fail "no window within 30 s: $(cat "$stage/app.log")"
[ "$(readlink "/proc/$app_pid/exe")" = "$root/bin/$exe" ] || fail "not the installed program"
title=$(xdotool getwindowname "$window")
[ "$title" = " Progetto Selvanto 'Cirimbo'  SOTTRAZIONE " ] || fail "window title '$title'"

# The window's icon, as the window manager reads it, is the installed icon
# pixel for pixel. Each picture becomes one line: width, height, ARGB words.
pictures() { # a stream of width, height, ARGB words, ...
  awk '!left { w = $1; getline h; left = w * h; printf "%s %s", w, h; next }
       { printf " %s", $1; if (!--left) print "" }' | sort
}
png() { # the words of one PNG file, as the property holds them
  echo "$1"; echo "$1"
  convert "$2" -depth 8 rgba:- | od -An -v -tu1 -w4 \
    | awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}
shown=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON \
  | sed 's/^_NET_WM_ICON=//' | tr -d ' ' | tr ',' '\n' | pictures)
installed=$({ png 32 "$icon32"; png 16 "$icon16"; } | pictures)
[ "$shown" = "$installed" ] || fail "the window's icon differs from the installed PNG files"

echo "install tree: 11 files, no test hook, validators clean, window $window with the installed icon"
