#!/usr/bin/env bash
# Checks the Russian texts: every source text of the application (qsTr, tr,
# QT_TRANSLATE_NOOP in app/) has a finished translation in app/l10n/app_ru.ts,
# and the .ts file is what lupdate makes of the current sources (no text
# missing, none left over). lupdate runs on a temporary copy; the file itself
# is left alone.
#
# Usage: scripts/check-translations.sh            check (exit 1 with the list of problems)
#        scripts/check-translations.sh --update   refresh app_ru.ts from the sources in place
set -euo pipefail
cd "$(dirname "$0")/.."

ts=app/l10n/app_ru.ts
# The same options for checking and updating, so that an updated file passes.
lupdate_options=(-locations none -no-obsolete -silent)

find_lupdate() {
  local bins
  for bins in "$(qtpaths6 --query QT_HOST_BINS 2>/dev/null)" \
    "$(qmake6 -query QT_HOST_BINS 2>/dev/null)" /usr/lib/qt6/bin; do
    if [ -n "$bins" ] && [ -x "$bins/lupdate" ]; then
      echo "$bins/lupdate"
      return 0
    fi
  done
  return 1
}

lupdate=$(find_lupdate) || {
  echo "check-translations: Qt 6 lupdate not found (package qt6-l10n-tools)" >&2
  exit 2
}

if [ "${1:-}" = "--update" ]; then
  "$lupdate" "${lupdate_options[@]}" app -ts "$ts"
  echo "Updated $ts; translate every message marked unfinished."
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/app_ru.ts"
if ! "$lupdate" "${lupdate_options[@]}" app -ts "$work/app_ru.ts" >"$work/lupdate.log" 2>&1; then
  cat "$work/lupdate.log" >&2
  echo "check-translations: lupdate failed" >&2
  exit 2
fi

# Lists "context: source" of the messages that are not finished, of a .ts
# file; a source text over several lines is shown on one line.
unfinished() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as tree
for context in tree.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name", "")
    for message in context.iter("message"):
        translation = message.find("translation")
        kind = translation.get("type", "") if translation is not None else "missing"
        text = (translation.text or "") if translation is not None else ""
        if kind or not text.strip():
            source = (message.findtext("source", "") or "").replace("\n", "\\n")
            print(f"  {name}: {source}")
PY
}

status=0
missing=$(unfinished "$work/app_ru.ts")
if [ -n "$missing" ]; then
  echo "check-translations: source texts without a finished Russian translation:" >&2
  echo "$missing" >&2
  status=1
fi
if ! cmp -s "$ts" "$work/app_ru.ts"; then
  echo "check-translations: $ts is older than the sources (lupdate changes it):" >&2
  diff -u "$ts" "$work/app_ru.ts" | sed -n '3,$p' >&2 || true
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "Run scripts/check-translations.sh --update, then translate the texts in $ts." >&2
  exit "$status"
fi
echo "check-translations: every source text has a Russian translation."
