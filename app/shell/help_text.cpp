/*
 * Builds the French help as one string, section by section, from top to bottom. Numbers reach the
 * text by three routes: the threshold function is sampled for the resistance formula, constants
 * give the automatic bounds, the journal's capacity and the base chart, and the location tables
 * give the D100 rows. The rest is fixed prose, so a rule changed elsewhere needs its sentence
 * edited here. Nothing is kept between calls: each call reads its sources again and returns a new
 * string.
 */
#include "app/shell/help_text.h"

#include "app/shell/session_journal.h"
#include "location/location_table.h"
#include "rules/percentile_rules.h"

namespace velmorade::app {

namespace {


// Looks a picture up by its name and returns the title to show for it, the first match winning.
// The result is a copy, so it does not depend on the caller's view staying alive.
std::string PictureTitle(std::string_view name) {
    for (const location::LocationPicture& p : location::LocationPictures)
        if (p.name == name) return std::string(p.title);
    // A name without a picture stands in for its own title, so the row still appears in the help.
    return std::string(name);
}

}  // namespace

// The rows keep the table's own order, as nothing is sorted here.
std::vector<HelpLocationRow> HelpLocationRows() {
    std::vector<HelpLocationRow> rows;
    for (const location::HitLocationRange& r : location::HitLocationTable) {
        std::string rolls = std::to_string(r.firstRoll);
        // A range of one roll is written as a single number: 6 to 9 gives "6 à 9", while 6 to 6
        // gives "6".
        if (r.lastRoll != r.firstRoll) rolls += " à " + std::to_string(r.lastRoll);
        rows.push_back({std::move(rolls), PictureTitle(r.picture)});
    }
    return rows;
}

std::string HelpText(const rules::NumberFormat& format) {
    // Holds `format` by reference, so it must not outlive this call.
    const auto Number = [&format](double value) { return rules::FormatNumber(value, format); };
    // The formula read off the rules themselves: the threshold of two equal
    // values is the table's base, and one point of difference its weight.
    const double base = rules::OpposedThreshold(0, 0);
    // Two samples describe the formula only while the threshold is linear between them. Were the
    // rules to give 50 and 55, the weight would be 5 and the line would read "50 + 5 × (...)".
    const double weight = rules::OpposedThreshold(1, 0) - base;
    // Unlike the base and the weight, these come from the header's constants, which must be kept
    // in step with the rules by hand.
    const std::string lower = Number(kHelpLowerBound), upper = Number(kHelpUpperBound);

    std::string t;
    t += "Saisie\n";
    t += "Un nombre décimal s'écrit avec une virgule ou un point : « 12,5 » ou « 12.5 ». Le "
         "programme écrit les siens avec « " + format.decimalSeparator +
         " », le séparateur des réglages régionaux. Une virgule ne sépare jamais les milliers : "
         "« 1,000 » vaut 1.\n";
    // From the second section on, a title starts with a line break, which makes the empty line
    // between sections.
    t += "\nJet de Résistance\n";
    t += "Seuil = " + Number(base) + " + " + Number(weight) +
         " × (caractéristique active − caractéristique passive).\n";
    // Both bounds belong to the die: with 5 and 95, a threshold of 4 fails outright, 5 and 95 are
    // rolled, and 96 succeeds outright.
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
    t += "Un seuil supérieur à " + upper +
         " s'affiche « Réussite » et « auto. » : ici, cela veut dire que la victime est "
         "assommée d'office, comme par un « Assomé ».\n";
    t += "\nTir en Rafales\n";
    // The points per bullet are the resistance table's weight, so changing that weight changes the
    // burst lines too.
    t += "Bonus de tir par balle : " + Number(weight) +
         " points par balle du total, sans dépasser la compétence.\n";
    // The bonus described is the smaller of the two values: with a weight of 5 and 4 bullets, a
    // skill of 40 gives 20 and a skill of 15 gives 15.
    t += "Une cible : si la compétence dépasse " + Number(weight) +
         " × le total des balles, le bonus est " + Number(weight) +
         " × le total ; sinon c'est la compétence. Un tirage de 1 au nombre de balles donne les "
         "balles au but (1 pour 0 balle) ; faire autant de tests pour toucher, au bonus.\n";
    t += "Plusieurs cibles séparées : bonus 0 ; un tirage par cible ; faire les tests à +0%.\n";
    t += "Plusieurs cibles groupées : le bonus comme pour une cible, sur le total de toutes "
         "les cibles ; un tirage par cible ; faire les tests au bonus.\n";
    t += "En « Une cible », « Calculer » reste caché tant que le nombre de balles n'a pas été "
         "choisi dans la liste, ou la liste laissée (Tab ou un clic ailleurs) après la saisie : "
         "c'est alors que le total est compté.\n";
    t += "Une compétence de 0 n'est pas tirée : le programme demande un pourcentage de "
         "compétence de tir.\n";
    t += "\nLocalisation\n";
    t += "Saisir le D100 lancé à la table, ou laisser 0 pour que le programme le tire, puis "
         "« Calcule ». « Annonce » revient au tableau des localisations.\n";
    t += "Le tableau des localisations, montré à l'ouverture et après « Annonce », partage la "
         "silhouette en sept zones par des pointillés. Dans chaque zone, en noir, les résultats "
         "d'un D20 qui la désignent ; en rouge, le pourcentage à appliquer pour viser cette zone. "
         "La droite et la gauche sont celles du personnage dessiné (« DROITE » et « GAUCHE » "
         "au-dessus de la tête) : son bras droit est du côté gauche de l'image. Le programme "
         "ne se sert pas de ces nombres.\n";
    // The first field is made a std::string because two C strings cannot be joined with +. The
    // head's line reads "tête : D20 20, -30%".
    for (const HelpChartZone& zone : kHelpChartZones)
        t += std::string(zone.zone) + " : D20 " + zone.range + ", " + zone.percentage + "\n";
    t += "Le D100 donne la localisation exacte :\n";
    for (const HelpLocationRow& row : HelpLocationRows())
        t += row.rolls + " : " + row.location + "\n";
    t += "\nJournal\n";
    t += "Chaque résolution y est notée, avec les valeurs, le seuil, chaque dé et le résultat. "
         "Il est conservé en mémoire seulement, jamais écrit sur le disque, et finit avec le "
         "programme ; au-delà de " +
         std::to_string(SessionJournal::kCapacity) +
         " entrées, les plus anciennes sont retirées.\n";
    t += "« Copier » met dans le presse-papiers les entrées choisies (clic, Ctrl+clic, Maj "
         "avec les flèches, Espace ; Ctrl avec les flèches se déplace sans choisir et Ctrl+Espace "
         "choisit ou retire), ou tout le journal si rien n'est choisi ; se déplacer avec les "
         "flèches ne choisit rien. Un journal vide ne touche pas au presse-papiers.\n";
    t += "« Effacer » vide le journal. « Annuler » (ou Ctrl+Z dans le journal) rétablit tout ce "
         "qui a été effacé, avant les entrées notées depuis, tant que le programme tourne, même "
         "après la fermeture du journal ; il se perd seulement quand le programme finit.\n";
    t += "\nTouches\n";
    // The keys are fixed text. Ctrl+Q, Ctrl+W and F1 are those InstallStandardKeys falls back on
    // where the platform gives none, so a change there must be repeated here.
    t += "Ctrl+J ou « Journal » : le journal ; F1, ou « Aide » dans le journal : cette aide ; "
         "Échap ferme le journal et l'aide ; Ctrl+W : fermer la fenêtre ; Ctrl+Q : quitter "
         "le programme. Dans le journal : Entrée appuie sur le bouton qui a le focus, Ctrl+C "
         "copie les entrées choisies (ou toutes), Ctrl+Z annule l'effacement. Fermer la fenêtre "
         "principale et celle des localisations termine le programme, journal et aide "
         "compris.\n";
    return t;
}

}  // namespace velmorade::app
