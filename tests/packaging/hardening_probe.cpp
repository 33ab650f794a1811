// Built with the program's options, like every target of the project: it
// shows whether those options fortify a copy whose destination size the
// compiler knows. It copies its argument into an eight-byte buffer; with
// _FORTIFY_SOURCE the copy is checked and an argument that does not fit ends
// the process before it writes past the buffer.
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    char buffer[8];
    std::strcpy(buffer, argv[1]);
    std::puts(buffer);
    return 0;
}
