#include "app/qt/doors/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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
        if (argument == "-session" && i + 1 < arguments.size()) {
            ++i;  // the session's id, unread
            continue;
        }
        if (argument != "--help" && argument != "-h" && argument != "--version" &&
            argument != "-v") {
            outcome.run = false;
            outcome.status = 2;
            outcome.errors = "velmorade : argument inconnu « " + std::string(argument) +
                             " »\nEssayez « velmorade --help » pour en savoir plus.\n";
            return outcome;
        }
        options.push_back(argument);
    }
    if (options.empty()) return outcome;
    outcome.run = false;
    const std::string_view first = options.front();
    outcome.output = (first == "--help" || first == "-h") ? std::string(kUsage) : VersionLine();
    return outcome;
}

int WriteOutcome(const CommandLineOutcome& outcome, std::FILE* out, std::FILE* errors) {
    const bool written =
        std::fwrite(outcome.output.data(), 1, outcome.output.size(), out) == outcome.output.size() &&
        std::fflush(out) == 0 && !std::ferror(out);
    std::fputs(outcome.errors.c_str(), errors);
    if (written) return outcome.status;
    std::fputs("velmorade : impossible d'écrire sur la sortie standard.\n", errors);
    return 1;
}

std::optional<std::string> UnusableScaleFactor(const char* value) {
    if (!value) return std::nullopt;
    std::string_view text(value);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double factor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(factor) &&
        factor >= kMinScaleFactor && factor <= kMaxScaleFactor)
        return std::nullopt;
    std::string shown(value, std::min<std::size_t>(std::string_view(value).size(), 40));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "velmorade : QT_SCALE_FACTOR « " + shown +
           " » est ignoré (un facteur d'échelle de 0,25 à 8 est attendu) ; "
           "le programme s'affiche à l'échelle 1.\n";
}

int RunUnlessNoEntropy(const std::function<int()>& body, std::ostream& errors) {
    try {
        return body();
    } catch (const std::system_error&) {
        errors << kNoEntropyLine;
        return 1;
    }
}

}  // namespace velmorade::app
