#!/bin/sh
# Renders the web app's icons (192 and 512 px PNG) from packaging/korvun.svg with Debian's
# chromium. The PNGs are committed; run this again when the SVG changes.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
chromium=${CHROMIUM:-chromium}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 192 512; do
    # The SVG scaled to fill the whole page, on a transparent background.
    cat > "$work/icon.html" <<HTML
<!doctype html><html><head><style>html,body{margin:0;background:transparent}
img{display:block;width:${size}px;height:${size}px}</style></head>
<body><img src="file://$top/packaging/korvun.svg"></body></html>
HTML
    "$chromium" --headless=new --no-sandbox --disable-gpu --hide-scrollbars --allow-file-access-from-files \
        --default-background-color=00000000 --window-size="$size,$size" \
        --screenshot="$top/web/icons/icon-$size.png" "file://$work/icon.html" >/dev/null 2>&1
    test -s "$top/web/icons/icon-$size.png"
done
echo "wrote web/icons/icon-192.png and web/icons/icon-512.png"
