#!/bin/sh
# Installs a build into a scratch prefix and checks that the installed game is complete and
# that its binary reads the data installed beside it, not the data in the source tree.
set -eu
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
prefix=$(cd "$prefix" && pwd -P)

fail() { echo "install_test: $*" >&2; exit 1; }

desktop="$prefix/share/applications/io.github.korvun.Saga.desktop"
metainfo="$prefix/share/metainfo/io.github.korvun.Saga.metainfo.xml"
icon="$prefix/share/icons/hicolor/scalable/apps/io.github.korvun.Saga.svg"
data="$prefix/share/korvun"
for f in "$prefix/bin/korvun" "$desktop" "$metainfo" "$icon" \
         "$data/catalogues/areas.json" "$data/settings.json" "$data/i18n/en.json"; do
  [ -s "$f" ] || fail "$f is missing or empty"
done
[ -x "$prefix/bin/korvun" ] || fail "bin/korvun is not executable"
[ -s "$prefix/share/doc/korvun/CREDITS" ] || fail "the art's notices (CREDITS) are not installed"
# A build with the art installs the pictures it took beside the data.
if [ -f "$build/art/files.txt" ]; then
  [ -s "$data/art/files.txt" ] || fail "the build's art is not installed beside the data"
fi

# The three desktop files must name each other by the names they are installed under.
grep -qx 'Exec=korvun' "$desktop" || fail "the desktop entry does not start korvun"
grep -qx "Icon=$(basename "$icon" .svg)" "$desktop" || fail "the desktop entry's Icon= is not the installed icon"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo's launchable is not the installed desktop entry"
grep -q "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "the metainfo's id is not its file name"

# The installed data is valid...
"$prefix/bin/korvun" --check-data || fail "--check-data fails on the installed data"

# ...and it is the data the installed binary reads: break the installed copy and the
# check must fail, naming the installed file.
echo '{"areas": "broken"}' > "$data/catalogues/areas.json"
status=0
out=$("$prefix/bin/korvun" --check-data) || status=$?
[ "$status" -ne 0 ] || fail "--check-data passed with a broken installed areas.json, so it read other data: $out"
[ "$status" -eq 2 ] || fail "--check-data exits $status on broken data, not 2"
echo "$out" | grep -qF "$data/catalogues/areas.json" || fail "the error does not name the installed file: $out"
