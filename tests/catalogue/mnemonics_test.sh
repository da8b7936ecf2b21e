#!/usr/bin/env bash
# The mnemonic check: refuses a catalogue whose letters clash within a menu bar,
# a menu or a dialog of the sources, or between a frame's menu bar and a page or
# panel under it, and passes the project's catalogue.
# Usage: mnemonics_test.sh SOURCE_ROOT
set -u
root=$1
check=$root/scripts/check-mnemonics
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# and "&&" is a plain ampersand, not a mnemonic
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "&Printer"\nmsgstr "Yazıcı && Dosya"\n' \
  >"$work/ampersand.po"

# no translation: the English letters stand, "Always Searc&h Indicators" under "&Help" too
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n' >"$work/english.po"
# a translated title against a page label left in English
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "&Help"\nmsgstr "&Hakkında"\n' \
  >"$work/half.po"

# CATALOGUE | expected status | text the refusal must name (empty: no output)
cases=(
  "$root/po/tr.po|0|"
  "$work/ampersand.po|0|"
  "$work/english.po|0|"
  "$work/half.po|1|DalmoraView menu bar and IndikatorAramaSayfasi [tr]: \"&Hakkında\" and \"Always Searc&h Indicators\" both use Alt+H"
  "$root/tests/data/catalogue/menubar-clash-tr.po|1|DalmoraView menu bar and VeritabaniFunc [tr]: \"&Dosya\" and \"Kodları &Düzenle...\" both use Alt+D"
  "$root/tests/data/catalogue/menubar-clash-tr.po|1|DalmoraView menu bar and FisSablonuSayfasi [tr]: \"&Yardım\" and \"Deneme Fişi &Yazdır\" both use Alt+Y"
  "$root/tests/data/catalogue/menubar-clash-tr.po|1|VintesaView menu bar and Tarti1View [tr]: \"Ya&zıcı\" and \"Fişsi&z\" both use Alt+Z"
  "$root/tests/data/catalogue/menubar-clash-tr.po|1|QuenbarView menu bar and GenelFunc [tr]: \"&Dosya\" and \"İkinci Tartı &Durum Raporu...\" both use Alt+D"
  "$root/tests/data/catalogue/clashing-tr.po|1|\"&Yazıcı\" and \"&Yardım\" both use Alt+Y"
  "$root/tests/data/catalogue/clashing-tr.po|1|and \"İndikatör &Seç\tF8\" both use Alt+S"
  "$root/tests/data/catalogue/clashing-tr.po|1|\"&Değiştir...\" and \"&Düzenle...\" both use Alt+D"
  "$root/tests/data/catalogue/clashing-tr.po|1|ImportDatabaseFunc [tr]: \"&Plakalar\" and \"İ&ptal\" both use Alt+P"
)
for c in "${cases[@]}"; do
  IFS='|' read -r po want text <<<"$c"
  text=${text//\\t/$'\t'}
  "$check" "$root" "$po" >"$work/out" 2>"$work/err"
  got=$?
  if [[ $got != "$want" ]]; then
    echo "FAIL [$po]: status $got, expected $want"; cat "$work/err"; failed=1
  fi
  if [[ -n $text ]] && ! grep -qF -- "$text" "$work/err"; then
    echo "FAIL [$po]: the refusal does not name: $text"; cat "$work/err"; failed=1
  fi
  if [[ -z $text && -s $work/err ]]; then
    echo "FAIL [$po]: unexpected output"; cat "$work/err"; failed=1
  fi
done
[[ $failed == 0 ]] && echo "mnemonic check: all cases passed"
exit $failed
