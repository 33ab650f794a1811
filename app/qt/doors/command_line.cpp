/*
 * Settles whether the program may run and which display settings it has to drop. ParseCommandLine
 * fills a CommandLineOutcome that WriteOutcome prints; UnusableDisplaySettings and RefusedPlatform
 * judge environment values and give back French lines, leaving the removal and the printing to the
 * caller. The parsers for factors and resolutions share one pattern: trim, read with from_chars,
 * demand that the whole text was used, check the bounds, and give an empty optional on failure.
 * Text from outside passes through Quoted before it enters a message.
 */
#include "app/qt/doors/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>
#include <system_error>

#ifndef VELMORADE_VERSION
#error "VELMORADE_VERSION comes from the project's version in CMake"
#endif

namespace velmorade::app {

namespace {

constexpr std::string_view kUsage =
    "Usage : velmorade [--help | --version]\n"
    "\n"
    "Aide de jeu pour le meneur d'un jeu de rôle aux dés de pourcentage :\n"
    "jet de résistance, assommer, tir en rafales et localisation des coups.\n"
    "Sans argument, la fenêtre principale s'ouvre.\n"
    "\n"
    "Options :\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "  -v, --version  affiche la version et quitte\n";

}  // namespace

std::string VersionLine() { return std::string("velmorade ") + VELMORADE_VERSION + "\n"; }

CommandLineOutcome ParseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLineOutcome outcome;
    if (arguments.empty()) return outcome;
    std::vector<std::string_view> options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The argument after -session is skipped whatever it holds, so "-session --help" opens the
        // windows. As the last argument, -session fails the size test and is refused by the check
        // below.
        if (argument == "-session" && i + 1 < arguments.size()) {
            ++i;  // the session's id, unread
            continue;
        }
        if (argument != "--help" && argument != "-h" && argument != "--version" &&
            argument != "-v") {
            outcome.run = false;
            outcome.status = 2;
            outcome.errors = "velmorade : argument inconnu « " + Quoted(argument) +
                             " »\nEssayez « velmorade --help » pour en savoir plus.\n";
            return outcome;
        }
        options.push_back(argument);
    }
    // Only session pairs were given; run is still true, so the windows open.
    if (options.empty()) return outcome;
    outcome.run = false;
    const std::string_view first = options.front();
    outcome.output = (first == "--help" || first == "-h") ? std::string(kUsage) : VersionLine();
    return outcome;
}

int WriteOutcome(const CommandLineOutcome& outcome, std::FILE* out, std::FILE* errors) {
    // fwrite may do no more than fill the stream's buffer, so a full device can show up only at
    // fflush; without the flush a lost text would end with status 0. An empty output counts as
    // written, which lets a refused argument keep its status 2.
    const bool written =
        std::fwrite(outcome.output.data(), 1, outcome.output.size(), out) == outcome.output.size() &&
        std::fflush(out) == 0 && !std::ferror(out);
    std::fputs(outcome.errors.c_str(), errors);
    if (written) return outcome.status;
    std::fputs("velmorade : impossible d'écrire sur la sortie standard.\n", errors);
    return 1;
}

std::string Quoted(std::string_view text, std::size_t room) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string shown;
    std::size_t characters = 0;
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        // The count is tested only while text remains, so a text of exactly room characters comes
        // out whole and one more brings the ellipsis. A symbol or a replacement counts as one
        // character.
        if (characters++ == room) return shown + "…";
        const unsigned char lead = byte(i);
        if (lead < 0x20 || lead == 0x7f) {
            // U+2400 plus the control's code; U+2421 for DELETE.
            const unsigned symbol = lead == 0x7f ? 0x21 : lead;
            // The three UTF-8 bytes of U+2400 plus symbol: an escape, 0x1b, gives E2 90 9B, which
            // is U+241B, and DELETE gives E2 90 A1.
            shown += '\xE2';
            shown += static_cast<char>(0x90 + (symbol >> 6));
            shown += static_cast<char>(0x80 + (symbol & 0x3f));
            ++i;
            continue;
        }
        // The length of the sequence, told by its lead byte. 0 marks a byte that cannot start one:
        // 0x80 to 0xbf continue a sequence, 0xc0 and 0xc1 could only start overlong forms, and
        // 0xf5 upward lies past U+10FFFF.
        const std::size_t length = lead < 0x80                  ? 1
                                   : lead >= 0xc2 && lead < 0xe0 ? 2
                                   : lead >= 0xe0 && lead < 0xf0 ? 3
                                   : lead >= 0xf0 && lead < 0xf5 ? 4
                                                                 : 0;
        // The size is tested before the continuation bytes are read, so a sequence cut off by the
        // end of the text is invalid and nothing past the end is touched.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) valid = (byte(i + k) & 0xc0) == 0x80;
        // Overlong forms, surrogates, code points past U+10FFFF, and the C1
        // controls (U+0080 to U+009F), which some terminals obey too.
        if (valid && length == 2) valid = !(lead == 0xc2 && byte(i + 1) < 0xa0);
        // The second byte is enough to tell: E0 80 AF would be an overlong slash, and ED A0 80 the
        // surrogate U+D800.
        if (valid && length == 3)
            valid = !(lead == 0xe0 && byte(i + 1) < 0xa0) && !(lead == 0xed && byte(i + 1) >= 0xa0);
        if (valid && length == 4)
            valid = !(lead == 0xf0 && byte(i + 1) < 0x90) && !(lead == 0xf4 && byte(i + 1) >= 0x90);
        if (valid) {
            shown.append(text.substr(i, length));
            i += length;
        } else {
            // Other failures move on by a single byte, so that a good character after a broken
            // lead is kept: E2 41 gives U+FFFD, then "A".
            shown += kReplacement;
            // A C1 control is one character of two bytes.
            i += length == 2 && lead == 0xc2 && i + 1 < text.size() && (byte(i + 1) & 0xc0) == 0x80 ? 2 : 1;
        }
    }
    return shown;
}

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal number as the toolkit reads one, within the scale factors'
// bounds.
std::optional<double> Factor(std::string_view text) {
    text = Trimmed(text);
    double factor = 0;
    // from_chars ignores the locale and stops at the first character it cannot use, so "1,5" ends
    // at the comma and is refused. It also reads "nan", which would pass both bound comparisons
    // below; isfinite catches it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(factor) || factor < kMinScaleFactor || factor > kMaxScaleFactor)
        return std::nullopt;
    return factor;
}

// QT_SCREEN_SCALE_FACTORS: factors or NAME=factor, separated by ";" as the
// toolkit reads them; the largest one.
std::optional<double> LargestScreenFactor(std::string_view text) {
    double largest = 0;
    bool any = false;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank entries are passed over, so "1.5;;2" gives 2. A text of separators alone leaves
        // any false and is refused at the end.
        if (Trimmed(entry).empty()) continue;
        const std::size_t equals = entry.rfind('=');
        // The factor starts after the last equals sign, so a screen's name may contain one.
        if (equals != std::string_view::npos) entry.remove_prefix(equals + 1);
        const std::optional<double> factor = Factor(entry);
        // One bad entry refuses the whole list, even when the others are usable.
        if (!factor) return std::nullopt;
        largest = std::max(largest, *factor);
        any = true;
    }
    if (!any) return std::nullopt;
    return largest;
}

std::optional<int> Dpi(std::string_view text) {
    text = Trimmed(text);
    int dpi = 0;
    // "96.5" stops at the point and a number too large for int sets error, so both are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        dpi < kMinFontDpi || dpi > kMaxFontDpi)
        return std::nullopt;
    return dpi;
}

std::string Ignored(const char* name, const char* value, std::string_view expected) {
    return "velmorade : " + std::string(name) + " « " + Quoted(value) + " » est ignoré (" +
           std::string(expected) + ").\n";
}

}  // namespace

std::optional<std::string> UnusableScaleFactor(const char* value) {
    if (!value || Trimmed(value).empty() || Factor(value)) return std::nullopt;
    return "velmorade : QT_SCALE_FACTOR « " + Quoted(value) +
           " » est ignoré (un facteur d'échelle de 0,25 à 8 est attendu) ; "
           "le programme s'affiche à l'échelle 1.\n";
}

std::vector<IgnoredSetting> UnusableDisplaySettings(
    const std::function<const char*(const char*)>& value) {
    std::vector<IgnoredSetting> ignored;
    // Gives null for a blank value as for an unset one. The pointers obtained from value are used
    // until the last check of this function, so their texts must stay valid across the later
    // calls.
    const auto set = [&](const char* name) -> const char* {
        const char* v = value(name);
        return v && !Trimmed(v).empty() ? v : nullptr;
    };
    const auto ignore = [&](const char* name, std::string line) {
        ignored.push_back({name, std::move(line)});
    };
    double scale = 1;
    if (const char* v = set("QT_SCALE_FACTOR")) {
        // set has ruled out null and blank values, so no complaint means that Factor can read v,
        // and the dereference below holds.
        if (const auto complaint = UnusableScaleFactor(v))
            ignore("QT_SCALE_FACTOR", *complaint);
        else
            scale = *Factor(v);
    }
    const char* screens = set("QT_SCREEN_SCALE_FACTORS");
    double screenScale = 1;
    if (screens) {
        if (const auto largest = LargestScreenFactor(screens)) {
            screenScale = *largest;
        } else {
            ignore("QT_SCREEN_SCALE_FACTORS",
                   Ignored("QT_SCREEN_SCALE_FACTORS", screens,
                           "des facteurs d'échelle de 0,25 à 8 sont attendus, séparés par « ; »"));
            // Keeps the check of the product below from naming the variable a second time;
            // screenScale stays 1.
            screens = nullptr;
        }
    }
    const char* fontDpi = set("QT_FONT_DPI");
    double dpiScale = 1;
    if (fontDpi) {
        if (const auto dpi = Dpi(fontDpi)) {
            dpiScale = *dpi / 96.0;
        } else {
            ignore("QT_FONT_DPI",
                   Ignored("QT_FONT_DPI", fontDpi, "une résolution de 24 à 768 points par pouce est attendue"));
            fontDpi = nullptr;
        }
    }
    // This resolution is judged alone and takes no part in the product below.
    if (const char* v = set("QT_WAYLAND_FORCE_DPI"); v && Trimmed(v) != "physical" && !Dpi(v))
        ignore("QT_WAYLAND_FORCE_DPI",
               Ignored("QT_WAYLAND_FORCE_DPI", v,
                       "une résolution de 24 à 768 points par pouce, ou « physical », est attendue"));
    for (const char* name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
                             "QT_WIDGETS_HIGHDPI_DOWNSCALE"}) {
        const char* v = set(name);
        if (v && Trimmed(v) != "0" && Trimmed(v) != "1") ignore(name, Ignored(name, v, "0 ou 1 est attendu"));
    }
    struct Choice {
        const char* name;
        std::vector<std::string_view> names;
        const char* expected;
    };
    const Choice choices[] = {
        {"QT_SCALE_FACTOR_ROUNDING_POLICY",
         {"Round", "Ceil", "Floor", "RoundPreferFloor", "PassThrough"},
         "Round, Ceil, Floor, RoundPreferFloor ou PassThrough est attendu"},
        {"QT_DPI_ADJUSTMENT_POLICY", {"Enabled", "Disabled", "UpOnly"},
         "Enabled, Disabled ou UpOnly est attendu"},
    };
    for (const Choice& choice : choices) {
        const char* v = set(choice.name);
        // The names are compared exactly, capitals included: "round" is reported, "Round" is not.
        if (v && std::find(choice.names.begin(), choice.names.end(), Trimmed(v)) == choice.names.end())
            ignore(choice.name, Ignored(choice.name, v, choice.expected));
    }
    // Each within its bounds, they may still multiply past them.
    if (scale * screenScale * dpiScale > kMaxScaleFactor) {
        const char* together = "avec les autres réglages d'échelle, les fenêtres seraient agrandies plus de 8 fois";
        if (screens) ignore("QT_SCREEN_SCALE_FACTORS", Ignored("QT_SCREEN_SCALE_FACTORS", screens, together));
        if (fontDpi) ignore("QT_FONT_DPI", Ignored("QT_FONT_DPI", fontDpi, together));
    }
    return ignored;
}

std::optional<std::string> RefusedPlatform(const char* qpaPlatform, bool anyPlatform) {
    if (!qpaPlatform || anyPlatform) return std::nullopt;
    std::string_view text(qpaPlatform);
    if (Trimmed(text).empty()) return std::nullopt;
    bool usable = true;
    // Each entry of the list has to pass, since the toolkit may fall back to a later one:
    // "wayland;offscreen" is refused. So is "xcb;", whose last entry has no name.
    while (usable) {
        const std::size_t end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        // What follows the colon is the plug-in's options and plays no part in the choice.
        const std::string_view name = Trimmed(entry.substr(0, entry.find(':')));
        usable = name == "xcb" || name.substr(0, 7) == "wayland";
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (usable) return std::nullopt;
    return "velmorade : la plateforme d'affichage « " + Quoted(qpaPlatform) +
           " » (QT_QPA_PLATFORM) est refusée : le programme ne s'ouvre que sur l'écran "
           "(xcb ou wayland).\n";
}

// Any std::system_error that leaves body is reported as missing entropy, derived types included,
// so body has to handle those with another cause itself.
int RunUnlessNoEntropy(const std::function<int()>& body, std::ostream& errors) {
    try {
        return body();
    } catch (const std::system_error&) {
        errors << kNoEntropyLine;
        return 1;
    }
}

}  // namespace velmorade::app
