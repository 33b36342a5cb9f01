#!/usr/bin/env bash
# The lab's report page in a real browser: a small lab is played, its report.html opened in headless
# Chromium, and every chart must show all of its points inside its picture (the page notes what the
# browser laid out). Skipped (77) where Chromium is not installed.
#   report_page_test.sh VANTOR
set -euo pipefail
vantor="$1"
browser="$(command -v chromium || command -v chromium-browser || true)"
if [ -z "$browser" ]; then echo "skipped: no chromium on PATH (Debian package chromium)"; exit 77; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$vantor" lab --cohorts control,variant_b --profiles skilled --levels 2 --sessions 2 --seed 2 --jobs 2 \
  --out "$work/lab" >/dev/null 2>"$work/lab.err" || { cat "$work/lab.err"; exit 1; }
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile" --virtual-time-budget=2000)
# Chromium will not start as root without it; the players of this tool are not root.
if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
"$browser" "${flags[@]}" --dump-dom "file://$work/lab/report.html" >"$work/dom.html" 2>"$work/browser.err" ||
  { tail -5 "$work/browser.err"; exit 1; }
charts="$(grep -o '<figure class="chart"[^>]*>' "$work/dom.html" || true)"
count="$(printf '%s\n' "$charts" | grep -c 'data-figure' || true)"
if [ "$count" -ne 9 ]; then echo "expected 9 charts, the browser shows $count"; exit 1; fi
status=0
while IFS= read -r chart; do
  name="$(sed -E 's/.*data-figure="([^"]*)".*/\1/' <<<"$chart")"
  shown="$(sed -nE 's/.*data-rendered-points="([0-9]+)".*/\1/p' <<<"$chart")"
  points="$(sed -nE 's/.*data-points="([0-9]+)".*/\1/p' <<<"$chart")"
  if [ -z "$shown" ] || [ -z "$points" ] || [ "$points" -eq 0 ] || [ "$shown" -ne "$points" ]; then
    echo "chart $name: ${shown:-no} of ${points:-no} points rendered"
    status=1
  fi
done <<<"$charts"
[ "$status" -eq 0 ] && echo "9 charts, every point rendered"
exit "$status"
