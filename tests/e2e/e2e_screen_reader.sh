#!/usr/bin/env bash
# What a person hears from a real screen reader, by keyboard alone: Orca on
# the accessibility bus of the program's session, speaking through a speech
# server whose only output is the dummy module; what Orca says is read back
# from the speech server's log. Every press that resolves is heard with its
# die, a repeated press too, while the focus stays on the button; a refused
# press is heard (a warning box, or the burst-fire panel's error line), and
# the focus then waits in the field it names, its text selected; a button
# that hides itself leaves the focus in its own panel. The journal opens on
# its newest entry, and word navigation in a field answers.
#
# Orca is slow to start and to follow on a loaded machine: every wait polls
# with a generous deadline (E2E_SR_PATIENCE seconds), and nothing but the
# speech log decides. Orca started with --replace ends any other Orca of
# the same user, so this test runs alone (RUN_SERIAL).
# Usage: e2e_screen_reader.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
E2E_SR_PATIENCE=${E2E_SR_PATIENCE:-90}
# The windows' own waits, under the same load.
E2E_PATIENCE=$((E2E_PATIENCE > 30 ? E2E_PATIENCE : 30))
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
    # Polls `$2` every tenth of a second for at most $1 seconds.
    within() {
        local seconds=$1
        shift
        for _ in $(seq $((seconds * 10))); do
            "$@" && return 0
            sleep 0.1
        done
        "$@"
    }
    speech_up() { [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]; }
    orca_up() { grep -aq "Queueing message" "$SAID" 2>/dev/null; }

    said() {
        grep -a "Queueing message |" "$SAID" |
            sed -e 's/^.*Queueing message |//' -e 's/| with .*$//' -e 's/<[^>]*>//g' \
                -e "s/&apos;/'/g" -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
    }
    speech-dispatcher -s -t 0 -C "$SESSION/speech" >"$ARTEFACTS/speech.log" 2>&1 &
    E2E_PIDS+=($!)
    within "$E2E_SR_PATIENCE" speech_up || e2e_fail "no speech server within $E2E_SR_PATIENCE s"
    orca --replace --debug-file="$SPOKEN" >"$ARTEFACTS/orca.log" 2>&1 &
    E2E_PIDS+=($!)
    within "$E2E_SR_PATIENCE" orca_up ||
        e2e_fail "Orca did not start within $E2E_SR_PATIENCE s (orca.log: $(tail -c 300 "$ARTEFACTS/orca.log" | tr '\n' ' '))"
    # What is said from the program's start on: the reader may speak of the
    # window before the window is found.
    MARK=$(said | wc -l)
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$BINARY" >"$ARTEFACTS/app.log" 2>&1 &
    APP_PID=$!
    e2e_window Velmorade >/dev/null

    # Where the next expectation starts reading what was said.
    mark() { MARK=$(said | wc -l); }
    heard_now() { said | tail -n +"$((MARK + 1))" | grep -Eq -- "$1"; }
    # True once a message matching the extended regex $1 has been said since
    # the mark, within $2 seconds (E2E_SR_PATIENCE). The reader falls behind
    # when a panel shows many controls at once.
    listen() {
        within "${2:-$E2E_SR_PATIENCE}" heard_now "$1" && echo "ok: heard /$1/"
    }
    not_heard() {
        echo "--- said since the mark:" >&2
        said | tail -n +"$((MARK + 1))" >&2 || true
        import -window root "$ARTEFACTS/not-heard.png" 2>/dev/null || true
        e2e_fail "Orca did not say /$1/"
    }
    heard() { listen "$@" || not_heard "$1"; }
    # What a press says, whole: the words as one message, which Qt 6.4's
    # notification has the reader open with its role and close with a stop.
    said_whole() { heard "^(notification )?$1\.?\$"; }
    # A check run as a command (its last word names what was not heard).
    check() { "$@" || not_heard "${*: -1}"; }
    keys() { for k in "$@"; do e2e_key "$k"; done; }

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
    # Keys wait until the main window is active again; the field is read
    # with its whole text selected.
    heard "Velmorade"
    heard "^1O (selected|sélectionné)\.?$"
    # "Annonce" says the threshold, and says it again when pressed again on
    # the same values.
    e2e_type 12
    keys Tab Tab
    mark
    keys Return
    said_whole "Seuil : 60"
    mark
    keys Return
    said_whole "Seuil : 60"
    # "Calculer": the focus stays on the button, which now reads
    # "Réinitialise"; the die comes after the result.
    keys Tab
    mark
    keys Return
    said_whole "Seuil : 60, Résultat : (Réussite|Echec), jet ([1-9][0-9]?|100)"

    # "Réinitialise" hides itself: the focus goes to "Car. Active ?", not
    # to the next panel. 10 and 10 there give a threshold of 50.
    keys Return
    e2e_type 10
    keys Tab
    e2e_type 10
    keys Tab Tab
    mark
    keys Return
    said_whole "Seuil : 50, Résultat : (Réussite|Echec), jet ([1-9][0-9]?|100)"

    # The knock-out panel: from "Réinitialise", Tab reaches its "Annonce",
    # "Calculer", then the damage and the hit points; back to its "Calculer".
    keys Tab Tab Tab
    e2e_type 7
    keys Tab
    e2e_type 10
    mark
    keys shift+Tab shift+Tab Return
    said_whole "Seuil : 35, Résultat : (Assomé|Echec), Dommages : (2|7), jet ([1-9][0-9]?|100)"

    # Burst fire: Tab from the knock-out inputs to the first option button,
    # on to the third, and Right goes round to the first and selects it: one
    # target, whose list three Tabs then reach past the other two option
    # buttons (they would reach "Loc." had the arrow only moved the focus).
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
    said_whole "Balles au but cible 1 : [1-3], Bonus Tir par Balle : 15, Nbr\. Balles : 3, Consigne : Faire [1-3] Test\(s\) pour toucher à \+ 15% en tir"

    # Three separated targets, 1, 3 and 5: back from "Calculer" past the
    # skill and the list to the third option button, and Left selects the
    # second. The eight lists show; the reader takes its time over them.
    mark
    keys shift+Tab shift+Tab shift+Tab Left
    heard "Plus\. cibles séparées"
    mark
    keys Tab Tab
    heard "Nbr\. Balles \? cible 1"
    e2e_type 2
    mark
    keys Tab Tab
    heard "Nbr\. Balles \? cible 3"
    e2e_type 3
    mark
    keys Tab Tab
    heard "Nbr\. Balles \? cible 5"
    e2e_type 1
    mark
    keys Tab Tab Tab Tab
    heard "Compétence \?"
    e2e_type 40
    separated="Balles au but cible 1 : [12], Balles au but cible 3 : [1-3], Balles au but cible 5 : 1, Bonus Tir par Balle : 0, Nbr\. Balles : 6, Consigne : Faire les tests ci-dessus à \+0% en tir"
    mark
    keys Tab Return
    said_whole "$separated"
    # The same press again is a fresh roll of the same entries, heard anew.
    mark
    keys Return
    said_whole "$separated"

    # A burst error: "x" in target 4's list. "Calculer" says the error line,
    # and the focus goes back to the list, where 4 then replaces the "x".
    mark
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
    heard "Nbr\. Balles \? cible 4"
    e2e_type x
    mark
    keys Tab Tab Tab Tab Tab
    heard "Compétence \?"
    mark
    keys Tab Return
    said_whole "Cible 4.{1,2}:.{1,2}«.{1,2}x.{1,2}».n.est pas un nombre de balles\."
    heard "Nbr\. Balles \? cible 4"
    e2e_type 4

    # "Loc." opens the hit-location window, heard by its title; 55 typed in
    # "D 100 :" and "Calcule" say the picture it shows and the roll; 101,
    # which strikes no location, is said so, as the journal says it.
    mark
    keys Tab Tab Tab Tab Tab Tab Tab Tab
    heard "Loc\."
    mark
    keys Return
    heard "Localisation"
    e2e_window Localisation >/dev/null
    keys Tab Tab
    e2e_type 55
    mark
    keys shift+Tab Return
    said_whole "Abdos, jet 55 \(saisi\)"
    keys Tab
    e2e_type 101
    mark
    keys shift+Tab Return
    said_whole "Aucune localisation, jet 101 \(saisi\)"

    # Back in the main window, "Journal" opens the journal (Ctrl+J) on its
    # newest entry, the one just made, which the reader says.
    mark
    keys alt+F4
    e2e_no_window Localisation
    heard "Velmorade"
    mark
    keys ctrl+j
    e2e_window Journal >/dev/null
    check newest_entry_said
    keys alt+F4
    e2e_no_window Journal

    # Word navigation in a field: 12 typed in "Car. Active ?" (three Tabs
    # from "Loc." past "?" and "Journal"), then Ctrl+Left says the word, and
    # the program still answers: Tab is heard on "Car. Passive ?". Last, as a
    # hang stops the program for good.
    mark
    keys Tab Tab Tab
    heard "Car\. Active \?"
    e2e_type 12
    mark
    keys ctrl+Left
    check words_answer
}

# The journal's newest entry, the location struck by 101, said as it opens.
newest_entry_said() {
    listen "101.*aucune localisation|aucune localisation.*101" 30
}

# After Ctrl+Left: the word said, and the program answering the next key.
words_answer() {
    listen "^12$" 30 || return 1
    mark
    e2e_key Tab
    listen "Car\. Passive \?" 30
}
export HOME="$SESSION/home" XDG_RUNTIME_DIR="$SESSION/run" XDG_CONFIG_HOME="$SESSION/home/.config"
export XDG_DATA_HOME="$SESSION/home/.local/share" SESSION SPOKEN SAID BINARY ARTEFACTS
# The session's own programs end at once: a reader asked to stop may take its
# time saying goodbye.
stop_session() {
    for pid in ${APP_PID:-} "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}
export -f inside newest_entry_said words_answer stop_session e2e_fail e2e_key e2e_type e2e_window e2e_no_window e2e_dismiss
export E2E_PATIENCE E2E_PAUSE E2E_SR_PATIENCE
dbus-run-session -- bash -c 'set -euo pipefail; E2E_PIDS=(); APP_PID=""; trap stop_session EXIT; inside' ||
    e2e_fail "the screen reader's session failed"
echo "PASS: screen reader"
