#!/usr/bin/env bash
# A person's keys reach the program exactly: digits typed in the middle of a
# text box land where the caret is, and a list changed with the arrow keys
# is counted from what it shows. What the screen shows is read by comparing
# it with the same text entered the plain way.
# Usage: e2e_input.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)

# The two crops of window $1 (x y w h each) hold the same pixels.
same_pixels() {
    local a="$ARTEFACTS/crop-a.png" b="$ARTEFACTS/crop-b.png"
    import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage "$a"
    import -window "$1" -crop "${8}x${9}+${6}+${7}" +repage "$b"
    [ "$(compare -metric AE "$a" "$b" null: 2>&1)" = "0" ]
}
crop() { import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage "$ARTEFACTS/$6.png"; }
same_file_pixels() { [ "$(compare -metric AE "$ARTEFACTS/$1.png" "$ARTEFACTS/$2.png" null: 2>&1)" = "0" ]; }

# Where field WINDOW [CONTAINER...] FIELD lies in its window: X Y W H.
where() { e2e_act where "$@"; }
resistance=(Velmorade "Jet de Résistance")
burst=(Velmorade "Tir en Rafales")

# "15", Home, Right, "23" in "Car. Active ?" must read "1235", as "1235"
# typed plainly into "Car. Passive ?" does; End in both, then Tab away, so
# that both show the same part of their text without a caret.
active=$(where "${resistance[@]}" "Car. Active ?")
passive=$(where "${resistance[@]}" "Car. Passive ?")
e2e_click_on "${resistance[@]}" "Car. Active ?"
e2e_type "15"
e2e_key Home
e2e_key Right
e2e_type "23"
e2e_key End
e2e_click_on "${resistance[@]}" "Car. Passive ?"
e2e_type "1235"
e2e_key End
e2e_key Tab
e2e_screenshot "$main" typed-in-the-middle
# shellcheck disable=SC2086 # each box is four words
e2e_has_ink "$main" $active || e2e_fail "Car. Active ? shows nothing"
# shellcheck disable=SC2086
same_pixels "$main" $active $passive || e2e_fail "Car. Active ? does not show 1235"

# "Une cible", the skill, target 1's list, "Calculer". The results are
# labels read by their place in the client area: the total Label41 at
# 100,170 (21 x 21) and the bonus Label40 at 80,240 (61 x 21).
e2e_click_on "${burst[@]}" "Une cible"
e2e_retype_in "${burst[@]}" "Compétence ?" 40
e2e_click_on "${burst[@]}" "Nbr. Balles ? cible 1"
e2e_key Down
e2e_key Down
e2e_key Down
e2e_click_on "${burst[@]}" Calculer
e2e_screenshot "$main" list-by-arrow-keys
crop "$main" 100 170 21 21 total-by-keys
crop "$main" 80 240 61 21 bonus-by-keys
e2e_has_ink "$main" 80 240 61 21 || e2e_fail "no bonus after Calculer"
# The same count typed into the list: "3", so a total of 3 and a bonus of 15.
e2e_click_on "${burst[@]}" "Nbr. Balles ? cible 1"
e2e_key ctrl+a
e2e_type 3
e2e_click_on "${burst[@]}" Calculer
crop "$main" 100 170 21 21 total-typed
crop "$main" 80 240 61 21 bonus-typed
same_file_pixels total-by-keys total-typed || e2e_fail "the total is not counted from the 3 the list showed"
same_file_pixels bonus-by-keys bonus-typed || e2e_fail "the bonus is not computed from the 3 the list showed"
# And a different count shows differently, so the comparison can fail.
e2e_click_on "${burst[@]}" "Nbr. Balles ? cible 1"
e2e_key ctrl+a
e2e_type 0
e2e_click_on "${burst[@]}" Calculer
crop "$main" 80 240 61 21 bonus-zero
same_file_pixels bonus-by-keys bonus-zero && e2e_fail "a bonus of 0 looks like the bonus of 3 bullets"

# The wheel over the list while "Calculer" holds the focus changes nothing:
# the list still shows "0", so the bonus is still that of 0 bullets.
list=$(e2e_act box "${burst[@]}" "Nbr. Balles ? cible 1")
read -r x y w h <<<"$list"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 5 click 5 click 4 click 5
sleep "$E2E_PAUSE"
e2e_click_on "${burst[@]}" Calculer
crop "$main" 80 240 61 21 bonus-after-wheel
same_file_pixels bonus-zero bonus-after-wheel || e2e_fail "the wheel over a list without the focus changed it"

e2e_close "$main"
e2e_expect_exit
echo "PASS: input"
