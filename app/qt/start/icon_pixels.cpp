// Build tool: writes the window icon's drawings as the pixels the toolkit
// takes, so that the program decodes nothing to show its icon.
//
//     velmorade_icon_pixels OUTPUT SIDE=PNG...
//
// OUTPUT gets one array of 32-bit ARGB words (QImage::Format_ARGB32, not
// premultiplied, written as numbers so that they read the same on any byte
// order) for each square PNG drawing, named kIconSideN, and kIconSides, the
// table of them, smallest first as given. Ends with 1 and a message on
// standard error when a drawing cannot be read or is not SIDE pixels square.
#include <QImage>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Side {
    int side;
    QImage image;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "velmorade_icon_pixels: %s\n", message.c_str());
    return false;
}

bool Read(const char* argument, Side& out) {
    const std::string given(argument);
    const std::size_t equals = given.find('=');
    if (equals == std::string::npos) return Fail("not SIDE=PNG: " + given);
    out.side = std::stoi(given.substr(0, equals));
    const std::string path = given.substr(equals + 1);
    QImage image(QString::fromStdString(path), "PNG");
    if (image.isNull()) return Fail("cannot read " + path);
    if (image.size() != QSize(out.side, out.side))
        return Fail(path + " is not " + std::to_string(out.side) + " pixels square");
    out.image = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmorade_icon_pixels OUTPUT SIDE=PNG...\n");
        return 2;
    }
    std::vector<Side> sides(argc - 2);
    for (int i = 2; i < argc; ++i)
        if (!Read(argv[i], sides[i - 2])) return 1;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return Fail(std::string("cannot write ") + argv[1]), 1;
    std::fprintf(out, "// Written by velmorade_icon_pixels from assets/icons: not to be edited.\n");
    for (const Side& s : sides) {
        std::fprintf(out, "constexpr std::uint32_t kIconSide%d[] = {", s.side);
        for (int y = 0; y < s.side; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(s.image.constScanLine(y));
            for (int x = 0; x < s.side; ++x)
                std::fprintf(out, "%s0x%08xu,", x % 8 == 0 ? "\n    " : " ",
                             static_cast<unsigned>(row[x]));
        }
        std::fprintf(out, "\n};\n");
    }
    std::fprintf(out, "constexpr IconSidePixels kIconSides[] = {\n");
    for (const Side& s : sides) std::fprintf(out, "    {%d, kIconSide%d},\n", s.side, s.side);
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : (Fail(std::string("cannot write ") + argv[1]), 1);
}
