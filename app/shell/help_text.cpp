/*
 * Writes the help as one French string, appended section by section in a fixed order. HelpText
 * first calls the threshold function on two small inputs to get the figures it quotes, then
 * formats them into the sentences. HelpLocationRows turns each range of the location table into a
 * roll text and a picture title, and HelpText prints those rows. No state is kept between calls,
 * so each call reads the tables afresh.
 */
#include "app/shell/help_text.h"

#include "app/shell/session_journal.h"
#include "location/location_table.h"
#include "rules/percentile_rules.h"

namespace velmorade::app {

namespace {

// The comma is fixed here and does not come from the format the Program holds, so the help reads
// the same whichever format that is.
std::string Number(double value) { return rules::FormatNumber(value, rules::NumberFormat{","}); }

// Linear search in which the first match wins. A name with no picture is returned as it is, so the
// row still shows what the table calls the place.
std::string PictureTitle(std::string_view name) {
    for (const location::LocationPicture& p : location::LocationPictures)
        if (p.name == name) return std::string(p.title);
    return std::string(name);
}

}  // namespace

std::vector<HelpLocationRow> HelpLocationRows() {
    std::vector<HelpLocationRow> rows;
    for (const location::HitLocationRange& r : location::HitLocationTable) {
        std::string rolls = std::to_string(r.firstRoll);
        // A range of one roll prints a single number: 6 to 9 gives "6 à 9", while 6 to 6 gives
        // "6".
        if (r.lastRoll != r.firstRoll) rolls += " à " + std::to_string(r.lastRoll);
        rows.push_back({std::move(rolls), PictureTitle(r.picture)});
    }
    return rows;
}

std::string HelpText() {
    // The formula read off the rules themselves: the threshold of two equal
    // values is the table's base, and one point of difference its weight.
    const double base = rules::OpposedThreshold(0, 0);
    // Active 1 against passive 0 gives the base plus one weight, so the base is taken off: results
    // of 50 and 55 would give 5. The sentence built from it holds only while the threshold is
    // linear in the difference.
    const double weight = rules::OpposedThreshold(1, 0) - base;
    const std::string lower = Number(kHelpLowerBound), upper = Number(kHelpUpperBound);

    std::string t;
    t += "Jet de Résistance\n";
    t += "Seuil = " + Number(base) + " + " + Number(weight) +
         " × (caractéristique active − caractéristique passive).\n";
    // The chain is evaluated from the left, so each + has a std::string on one side; a + between
    // two bare literals would not compile.
    t += "Un seuil inférieur à " + lower + " est un échec automatique (« Echec », « auto. ») ; " +
         "un seuil supérieur à " + upper +
         " est une réussite automatique (« Réussite », « auto. ») ; " + "de " + lower + " à " +
         upper + " inclus, le dé décide.\n";
    t += "« Calculer » lance un D100 (1 à 100) : le jet réussit s'il est inférieur ou égal au "
         "seuil. Le dé est lancé même quand le verdict est automatique.\n";
    t += "« Annonce » montre le seuil sans lancer le dé ; « Réinitialise » efface les résultats.\n";
    t += "\nAssomer\n";
    t += "La même table, avec les dommages du coup comme valeur active et les P.D.V. de la "
         "victime comme valeur passive.\n";
    t += "Jet réussi : la victime est assommée (« Assomé ») et subit le tiers des dommages, "
         "arrondi à l'entier inférieur. Jet raté : « Echec » et les dommages tels que saisis.\n";
    t += "\nTir en Rafales\n";
    t += "Bonus de tir par balle : " + Number(weight) +
         " points par balle du total, sans dépasser la compétence.\n";
    t += "Une cible : si la compétence dépasse " + Number(weight) +
         " × le total des balles, le bonus est " + Number(weight) +
         " × le total ; sinon c'est la compétence. Un tirage de 1 au nombre de balles donne les "
         "balles au but (1 pour 0 balle) ; faire autant de tests pour toucher, au bonus.\n";
    t += "Plusieurs cibles séparées : bonus 0 ; un tirage par cible ; faire les tests à +0%.\n";
    t += "Plusieurs cibles groupées : le bonus comme pour une cible, sur le total de toutes "
         "les cibles ; un tirage par cible ; faire les tests au bonus.\n";
    t += "Une compétence de 0 n'est pas tirée : le programme demande un pourcentage de "
         "compétence de tir.\n";
    t += "\nLocalisation\n";
    t += "Saisir le D100 lancé à la table, ou laisser 0 pour que le programme le tire, puis "
         "« Calcule ». « Annonce » revient au tableau des localisations.\n";
    for (const HelpLocationRow& row : HelpLocationRows())
        t += row.rolls + " : " + row.location + "\n";
    t += "\nJournal\n";
    t += "Chaque résolution y est notée, avec les valeurs, le seuil, chaque dé et le résultat. "
         "Il est conservé en mémoire seulement, jamais écrit sur le disque, et finit avec le "
         "programme ; au-delà de " +
         std::to_string(SessionJournal::kCapacity) +
         " entrées, les plus anciennes sont retirées.\n";
    t += "\nTouches\n";
    t += "Ctrl+J : journal ; F1 : cette aide ; Ctrl+W : fermer la fenêtre ; Ctrl+Q : quitter "
         "le programme. Dans le journal : Ctrl+C copie les entrées choisies (ou toutes), "
         "Ctrl+Z annule l'effacement.\n";
    return t;
}

}  // namespace velmorade::app
