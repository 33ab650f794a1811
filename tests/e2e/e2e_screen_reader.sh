#!/usr/bin/env bash
# What a person hears from a real screen reader, by keyboard alone: Orca on
# the accessibility bus of the program's session, speaking through a speech
# server whose only output is the dummy module; what Orca says is read back
# from the speech server's log. After each "Calculer" the
# results are heard while the focus stays on the button; a warning is heard,
# and the focus then waits in the field it names, its text selected; a
# button that hides itself leaves the focus in its own panel.
# Usage: e2e_screen_reader.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_prepare "$@"

SPOKEN="$ARTEFACTS/orca-debug.log"
SAID="$ARTEFACTS/speech-dispatcher.log"
rm -f "$SPOKEN" "$SAID"
SESSION=$E2E_WORK
mkdir -p "$SESSION/home" "$SESSION/run" "$SESSION/speech"
# A speech server of the session's own that speaks to nothing: the dummy
# module through libao's null driver.
echo "default_driver=null" >"$SESSION/home/.libao"
cat >"$SESSION/speech/speechd.conf" <<EOF
LogLevel 5
LogDir "$ARTEFACTS"
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF

# The part run inside the session bus: the speech server, the reader, then
# the program, each started once the one before is up. What is said is read
# from the speech server's log, which is written as it goes (the reader's
# own debug log is buffered): each message it queues, its markup taken off.
inside() {
    speech-dispatcher -s -t 0 -C "$SESSION/speech" >"$ARTEFACTS/speech.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] || e2e_fail "no speech server"
    orca --replace --debug-file="$SPOKEN" >"$ARTEFACTS/orca.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        grep -aq "Queueing message" "$SAID" 2>/dev/null && break
        sleep 0.1
    done
    grep -aq "Queueing message" "$SAID" 2>/dev/null || e2e_fail "Orca did not start"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$BINARY" >"$ARTEFACTS/app.log" 2>&1 &
    APP_PID=$!
    e2e_window Velmorade >/dev/null

    said() {
        grep -a "Queueing message |" "$SAID" |
            sed -e 's/^.*Queueing message |//' -e 's/| with .*$//' -e 's/<[^>]*>//g' \
                -e "s/&apos;/'/g" -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
    }
    # Where the next expectation starts reading what was said.
    mark() { MARK=$(said | wc -l); }
    # Waits for a message matching the extended regex $1 said since the mark.
    # The reader falls behind when a panel shows many controls at once.
    heard() {
        for _ in $(seq $((E2E_PATIENCE * 30))); do
            said | tail -n +"$((MARK + 1))" | grep -Eq -- "$1" && {
                echo "ok: heard /$1/"
                return 0
            }
            sleep 0.1
        done
        echo "--- said since the mark:" >&2
        said | tail -n +"$((MARK + 1))" >&2 || true
        import -window root "$ARTEFACTS/not-heard.png" 2>/dev/null || true
        e2e_fail "Orca did not say /$1/"
    }
    keys() { for k in "$@"; do e2e_key "$k"; done; }

    mark
    heard "Car\. Active \? "

    # A warning, heard; after OK the focus is back in "Car. Active ?" with
    # its text selected, so 12 replaces "1O": Tab, Tab, Tab reach "Calculer".
    e2e_type 1O
    keys Tab
    e2e_type 10
    keys Tab Tab
    mark
    keys Return
    # The quotes hold no-break spaces: one or two bytes, by the locale.
    heard "Car\. Active.{1,2}\?.{1,2}:.{1,2}«.{1,2}1O.{1,2}».n.est pas un nombre"
    mark
    e2e_dismiss "Saisie incorrecte"
    # Keys wait until the main window is active again.
    heard "Velmorade"
    e2e_type 12
    keys Tab Tab Tab
    mark
    keys Return
    # The focus stays on the button, which now reads "Réinitialise".
    heard "Seuil : 60, Résultat : (Réussite|Echec)"

    # "Réinitialise" hides itself: the focus goes to "Car. Active ?", not
    # to the next panel. 10 and 10 there give a threshold of 50.
    keys Return
    e2e_type 10
    keys Tab
    e2e_type 10
    keys Tab Tab
    mark
    keys Return
    heard "Seuil : 50, Résultat : (Réussite|Echec)"

    # The knock-out panel: from "Réinitialise", Tab reaches its "Annonce",
    # "Calculer", then the damage and the hit points; back to its "Calculer".
    keys Tab Tab Tab
    e2e_type 7
    keys Tab
    e2e_type 10
    mark
    keys shift+Tab shift+Tab Return
    heard "Seuil : 35, Résultat : (Assomé|Echec), Dommages : (2|7)"

    # Burst fire: Tab from the knock-out inputs to the first option button,
    # on to the third, and Right goes round to the first and selects it: one
    # target, whose list three Tabs then reach past the other two option
    # buttons (they would reach "Loc." had the arrow only moved the focus). The other modes would show the eight
    # lists, whose flood of events holds the reader up for many seconds.
    # Three bullets, skill 40 (Tab selects the "0" each field holds, which
    # what is typed replaces), "Calculer".
    # Each field is typed into once the reader has said it has the focus.
    keys Tab Tab Tab Tab Tab
    mark
    keys Right
    heard "Une cible"
    mark
    keys Tab Tab Tab
    heard "Nbr\. Balles \? cible 1"
    e2e_type 3
    mark
    keys Tab
    heard "Compétence \?"
    e2e_type 40
    mark
    keys Tab Return
    heard "Balles au but cible 1 : [0-3], Bonus Tir par Balle : 15, Nbr\. Balles : 3, Consigne : Faire [0-3] Test\(s\) pour toucher à \+ 15% en tir"

    # "Loc." opens the hit-location window, heard by its title; 55 typed in
    # "D 100 :" and "Calcule" say the picture it shows.
    keys Tab Tab
    mark
    keys Return
    heard "Localisation"
    e2e_window Localisation >/dev/null
    keys Tab Tab
    e2e_type 55
    mark
    keys shift+Tab Return
    heard "Abdos"
}

export HOME="$SESSION/home" XDG_RUNTIME_DIR="$SESSION/run" XDG_CONFIG_HOME="$SESSION/home/.config"
export XDG_DATA_HOME="$SESSION/home/.local/share" SESSION SPOKEN SAID BINARY ARTEFACTS
# The session's own programs end at once: a reader asked to stop may take its
# time saying goodbye.
stop_session() {
    for pid in ${APP_PID:-} "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}
export -f inside stop_session e2e_fail e2e_key e2e_type e2e_window e2e_no_window e2e_dismiss
export E2E_PATIENCE E2E_PAUSE
dbus-run-session -- bash -c 'set -euo pipefail; E2E_PIDS=(); APP_PID=""; trap stop_session EXIT; inside' ||
    e2e_fail "the screen reader's session failed"
echo "PASS: screen reader"
