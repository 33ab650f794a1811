#include "panels/input_errors.h"

namespace velmorade::panels {

std::string ParseFailureMessage(std::string_view field, std::string_view text,
                                rules::ParseError error, std::string_view noun) {
    std::string m(field);
    m += " : « ";
    m += text;
    m += " » ";
    switch (error) {
    case rules::ParseError::OutOfRange:
        m += "est hors des limites du calcul.";
        break;
    case rules::ParseError::Empty:
    case rules::ParseError::NotANumber:
    case rules::ParseError::None:
        m += "n'est pas ";
        m += noun;
        m += ".";
        break;
    }
    return m;
}

}  // namespace velmorade::panels
